#include "Classes/Bridge/GuestKey.h"

#include "Engine/Log.h"

#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvadore
{
namespace
{
constexpr std::size_t kGuestKeyLength = 32;

}

std::string RandomHex(std::size_t digits)
{
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    while (text.size() < digits)
    {
        unsigned bits = device();
        for (int i = 0; i < 8 && text.size() < digits; ++i, bits >>= 4)
            text += kDigits[bits & 0xF];
    }
    return text;
}

namespace
{
bool isGuestKey(std::string_view key)
{
    return key.size() == kGuestKeyLength && key.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string readKey(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string key;
    std::getline(in, key);
    return key;
}

// Written beside, flushed and renamed, so that a failure never leaves half a key; never readable by others.
bool writeKey(const std::filesystem::path& path, const std::string& key)
{
    const std::filesystem::path beside = path.string() + ".new";
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string line = key + "\n";
    const bool written = ::fchmod(fd, 0600) == 0 &&
                         ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(beside.c_str(), path.c_str()) != 0)
    {
        ::unlink(beside.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string KeptGuestKey(const std::filesystem::path& dataDir)
{
    const std::filesystem::path path = dataDir / kGuestKeyFile;
    std::string key = readKey(path);
    if (isGuestKey(key))
    {
        // An older copy may have been readable by others.
        ::chmod(path.c_str(), 0600);
        return key;
    }
    key = RandomHex(kGuestKeyLength);
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (!writeKey(path, key))
        ke::logError("the guest key could not be kept in {}", dataDir.string());
    return key;
}

} // namespace kelvadore
