#include "Classes/Bridge/GuestKey.h"

#include "Engine/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string_view>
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
// More than any key file holds; a larger file is not a key.
constexpr std::size_t kLongestKeyFile = 256;

// The key a file holds, as the server knows it (lower-case digits), or empty. An editor may have added a byte-order
// mark, a Windows line ending, blanks or capitals around the 32 digits: those still name the same player.
std::string readKey(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(kLongestKeyFile + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLongestKeyFile)
        return {};
    std::string_view view = text;
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t first = view.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    view = view.substr(first, view.find_last_not_of(kBlanks) - first + 1);
    if (view.size() != kGuestKeyLength)
        return {};
    std::string key;
    for (const char c : view)
    {
        const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
        if (!((lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'f')))
            return {};
        key += lower;
    }
    return key;
}

// Moves a key file that holds no readable key out of the way under a name of its own, so that whatever it held can
// still be recovered by hand. The system's reason when it fails, else 0.
int keepUnreadable(const std::filesystem::path& path)
{
    for (int n = 1; n < 1000; ++n)
    {
        std::filesystem::path aside = path;
        aside += n == 1 ? ".unreadable" : ".unreadable." + std::to_string(n);
        // A link does not replace what an earlier start already kept.
        if (::link(path.c_str(), aside.c_str()) == 0)
        {
            ::unlink(path.c_str());
            ke::logError("the guest key file {} holds no readable key: kept as {}", path.string(), aside.string());
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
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
    if (!key.empty())
    {
        // An older copy may have been readable by others.
        ::chmod(path.c_str(), 0600);
        return key;
    }
    key = RandomHex(kGuestKeyLength);
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    int failure = present ? keepUnreadable(path) : 0;
    if (!failure)
        failure = writeKey(path, key);
    if (failure)
    {
        const std::string why = "the guest key cannot be kept in " + dataDir.string() + ": " + std::strerror(failure);
        ke::logError("{}", why);
        if (problem)
            *problem = why;
    }
    return key;
}

} // namespace kelvadore
