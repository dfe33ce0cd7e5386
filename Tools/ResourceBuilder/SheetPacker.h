#pragma once
// Packs frames into one texture, tallest first, with a gap between neighbours.

#include <string>
#include <vector>

namespace kvres
{

struct PackedFrame
{
    std::string name;
    int width = 0, height = 0;
    int x = 0, y = 0; // from the texture's top-left corner
};

struct PackResult
{
    int width = 0, height = 0;
    bool grown = false; // the texture had to be larger than asked
};

// Places every frame (order kept in `frames`) inside a width x height texture; when they do not fit,
// the texture grows to the next power of two, the height first.
PackResult packFrames(std::vector<PackedFrame>& frames, int width, int height, int gap = 2);

// The sheet description the engine reads.
std::string sheetXml(const std::string& texture, const PackResult& size, const std::vector<PackedFrame>& frames);

} // namespace kvres
