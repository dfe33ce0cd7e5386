#include "Classes/Bridge/GuestKey.h"

#include "Engine/Log.h"

#include <cerrno>
#include <cstring>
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
// The system's reason when it fails, else 0.
int writeKey(const std::filesystem::path& path, const std::string& key)
{
    const std::filesystem::path beside = path.string() + ".new";
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const std::string line = key + "\n";
    const ssize_t wrote = ::fchmod(fd, 0600) == 0 ? ::write(fd, line.data(), line.size()) : -1;
    // A short write sets no reason of its own: the disk is full.
    int failure = wrote < 0 ? errno : wrote != static_cast<ssize_t>(line.size()) ? ENOSPC : 0;
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && ::rename(beside.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure)
        ::unlink(beside.c_str());
    return failure;
}

} // namespace

std::string KeptGuestKey(const std::filesystem::path& dataDir, std::string* problem)
{
    if (problem)
        problem->clear();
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
    if (const int failure = writeKey(path, key))
    {
        const std::string why = "the guest key cannot be kept in " + dataDir.string() + ": " + std::strerror(failure);
        ke::logError("{}", why);
        if (problem)
            *problem = why;
    }
    return key;
}

} // namespace kelvadore
