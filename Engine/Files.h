#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ke
{

// The packaged resources (read only) and the app's writable folder.
class Files
{
public:
    Files(std::filesystem::path resourceRoot, std::filesystem::path writableDir);

    const std::filesystem::path& resourceRoot() const { return resourceRoot_; }
    const std::filesystem::path& writableDir() const { return writableDir_; }

    // The full path of a packaged resource; empty when it does not exist.
    std::filesystem::path resourcePath(std::string_view name) const;
    std::filesystem::path writablePath(std::string_view name) const;
    bool resourceExists(std::string_view name) const;

    std::optional<std::string> readResource(std::string_view name) const;
    std::optional<std::string> readWritable(std::string_view name) const;

    // Replaces the file whole or not at all: written beside, flushed, then renamed over the old one.
    bool writeWritable(std::string_view name, std::string_view contents) const;

    static std::optional<std::string> readWhole(const std::filesystem::path& path);
    static bool writeWhole(const std::filesystem::path& path, std::string_view contents);

private:
    std::filesystem::path resourceRoot_;
    std::filesystem::path writableDir_;
};

} // namespace ke
