#pragma once
// Widths of text in the fonts the renderer will use, so that templates can fit captions to their boxes.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace kvres
{

class TextMetrics
{
public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    // Sum of the glyph advances of UTF-8 text at `size` pixels to the em, in the face that
    // fontconfig picks for the family and weight. Safe to call from several threads.
    double width(const std::string& text, double size, bool bold, const std::string& family);

private:
    struct Face;
    Face& face(bool bold, const std::string& family);

    std::mutex mutex_;
    void* library_ = nullptr;
    std::map<std::pair<bool, std::string>, std::unique_ptr<Face>> faces_;
    std::map<std::tuple<std::string, bool, std::string>, double> cache_; // width at one pixel to the em
};

} // namespace kvres

#include <filesystem>
#include <vector>

namespace kvres
{

// The characters of `wanted` that the font file has no glyph for.
std::vector<char32_t> missingCharacters(const std::filesystem::path& font, const std::vector<char32_t>& wanted);

} // namespace kvres
