#pragma once
// The game-icons figures, read from the icon set's JSON: every figure is one path in a 512 x 512 box.

#include <filesystem>
#include <string>
#include <unordered_map>

namespace kvres
{

class IconSet
{
public:
    explicit IconSet(const std::filesystem::path& file);
    // The path data of a figure; throws naming the figure when the set has none of that name.
    const std::string& path(const std::string& name) const;
    std::size_t size() const { return paths_.size(); }

private:
    std::unordered_map<std::string, std::string> paths_;
    std::unordered_map<std::string, std::string> aliases_;
};

} // namespace kvres
