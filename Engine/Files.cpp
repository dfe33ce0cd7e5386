/*
 * Turns names of packaged resources and of the app's own files into full paths, and reads or
 * writes those files whole. A refused name becomes an empty path, which the named readers turn
 * into nullopt and the named writer into false. The path-taking readWhole() and writeWhole() do
 * the disk work and check no name.
 */
#include "Engine/Files.h"

#include "Engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ke
{

namespace fs = std::filesystem;

Files::Files(fs::path resourceRoot, fs::path writableDir)
    : resourceRoot_(std::move(resourceRoot)), writableDir_(std::move(writableDir))
{
}

namespace
{
// Names come from the game and from data; none may leave its folder.
bool isSafeName(std::string_view name)
{
    // Joining with an absolute path would drop the folder on the left, so a leading slash is
    // refused.
    if (name.empty() || name.front() == '/')
        return false;
    // Whole path parts are compared: "a/../b" is refused, "a..b" passes.
    for (const auto& part : fs::path(name))
        if (part == "..")
            return false;
    return true;
}
} // namespace

fs::path Files::resourcePath(std::string_view name) const
{
    if (!isSafeName(name))
        return {};
    fs::path full = resourceRoot_ / name;
    std::error_code error;
    // With the error code, a missing file or a failed lookup gives an empty path instead of an
    // exception.
    return fs::is_regular_file(full, error) ? full : fs::path{};
}

fs::path Files::writablePath(std::string_view name) const
{
    return isSafeName(name) ? writableDir_ / name : fs::path{};
}

bool Files::resourceExists(std::string_view name) const
{
    return !resourcePath(name).empty();
}

std::optional<std::string> Files::readResource(std::string_view name) const
{
    const fs::path path = resourcePath(name);
    return path.empty() ? std::nullopt : readWhole(path);
}

std::optional<std::string> Files::readWritable(std::string_view name) const
{
    const fs::path path = writablePath(name);
    return path.empty() ? std::nullopt : readWhole(path);
}

bool Files::writeWritable(std::string_view name, std::string_view contents) const
{
    const fs::path path = writablePath(name);
    return !path.empty() && writeWhole(path, contents);
}

std::optional<std::string> Files::readWhole(const fs::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string contents;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, got);
    // fread returns 0 both at the end and on an error; a partly read file is dropped. An empty
    // file gives an empty string, not nullopt.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return contents;
}

bool Files::writeWhole(const fs::path& path, std::string_view contents)
{
    std::error_code error;
    // The error is not looked at here: without the folder, the open below fails and reports it.
    fs::create_directories(path.parent_path(), error);
    // The same folder keeps the rename within one file system, which rename needs.
    const fs::path temporary = path.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        logError("cannot write {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    // The system's reason for the first step that failed; a write that stops short without one means a full disk.
    int failure = 0;
    size_t written = 0;
    while (written < contents.size() && !failure)
    {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n <= 0)
            failure = n < 0 ? errno : ENOSPC;
        else
            written += static_cast<size_t>(n);
    }
    // The contents must reach the disk before the rename makes them the current file.
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && std::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure)
    {
        ::unlink(temporary.c_str());
        logError("cannot write {}: {}", path.string(), std::strerror(failure));
        return false;
    }
    return true;
}

} // namespace ke
