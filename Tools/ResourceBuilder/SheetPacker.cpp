/*
 * Finds a place for each frame in a texture and writes the result out as XML. packFrames settles
 * the placing order and the texture's size, calling tryPack until an attempt succeeds; tryPack
 * starts from an empty texture each time and stores positions straight in the frames. sheetXml
 * does no layout of its own and copies whatever the frames and the result hold, so packing has to
 * come first.
 */
#include "Tools/ResourceBuilder/SheetPacker.h"

#include <pugixml.hpp>

#include <algorithm>
#include <limits>
#include <numeric>
#include <sstream>

namespace kvres
{

namespace
{

// Rounds up, leaving exact powers alone: 256 stays 256 and 257 gives 512. That is why growing a
// side passes its current size plus one.
int nextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}

// Bottom-left skyline packing: each frame goes where its bottom edge ends highest, then leftmost.
// Every frame is padded by the gap on its right and bottom, and the texture by as much, so that
// frames may touch the texture's edges but never each other.
bool tryPack(std::vector<PackedFrame>& frames, const std::vector<std::size_t>& order, int width, int height, int gap)
{
    struct Segment
    {
        int x, y, w;
    };
    // Segments run left to right and cover the padded width without holes; y is the first free row
    // under what has been placed there.
    std::vector<Segment> skyline{{0, 0, width + gap}};
    for (std::size_t index : order)
    {
        PackedFrame& f = frames[index];
        const int fw = f.width + gap, fh = f.height + gap;
        int bestTop = std::numeric_limits<int>::max(), bestX = 0, bestY = 0;
        std::size_t bestAt = skyline.size();
        for (std::size_t i = 0; i < skyline.size(); ++i)
        {
            const int x = skyline[i].x;
            // Later segments start further right, so none of them has room either.
            if (x + fw > width + gap)
                break;
            int y = 0;
            for (std::size_t j = i; j < skyline.size() && skyline[j].x < x + fw; ++j)
                y = std::max(y, skyline[j].y);
            if (y + fh > height + gap)
                continue;
            // The strict comparison keeps the leftmost of equally good places.
            if (y + fh < bestTop)
            {
                bestTop = y + fh;
                bestX = x;
                bestY = y;
                bestAt = i;
            }
        }
        // Frames placed before the failure keep positions from this attempt until the next one
        // overwrites them.
        if (bestAt == skyline.size())
            return false;
        f.x = bestX;
        f.y = bestY;
        // Raise the skyline under the frame.
        std::vector<Segment> next(skyline.begin(), skyline.begin() + static_cast<std::ptrdiff_t>(bestAt));
        // With width 100 and gap 2, a first frame of 30x20 turns {0,0,102} into {0,22,32} and
        // {32,0,70}. Segments wholly under the frame are dropped, and one that sticks out on the
        // right keeps its remainder.
        next.push_back({bestX, bestY + fh, fw});
        for (std::size_t j = bestAt; j < skyline.size(); ++j)
        {
            const int end = skyline[j].x + skyline[j].w;
            if (end <= bestX + fw)
                continue;
            const int start = std::max(skyline[j].x, bestX + fw);
            next.push_back({start, skyline[j].y, end - start});
        }
        skyline.clear();
        for (const Segment& s : next)
            if (!skyline.empty() && skyline.back().y == s.y)
                skyline.back().w += s.w;
            else
                skyline.push_back(s);
    }
    return true;
}

} // namespace

PackResult packFrames(std::vector<PackedFrame>& frames, int width, int height, int gap)
{
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices leaves the frames in the caller's order. The stable sort keeps equal sizes
    // in input order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     {
                         if (frames[a].height != frames[b].height)
                             return frames[a].height > frames[b].height;
                         return frames[a].width > frames[b].width;
                     });
    PackResult result{width, height, false};
    while (!tryPack(frames, order, result.width, result.height, gap))
    {
        result.grown = true;
        const int widest = frames.empty()
                               ? 1
                               : std::max_element(frames.begin(), frames.end(),
                                                  [](const auto& a, const auto& b) { return a.width < b.width; })
                                     ->width;
        // Extra height cannot help a frame wider than the texture, so the width jumps first in
        // that case. Otherwise the sides take turns: 256x256, 256x512, 512x512, 512x1024.
        if (widest > result.width)
            result.width = nextPowerOfTwo(widest);
        else if (result.height <= result.width)
            result.height = nextPowerOfTwo(result.height + 1);
        else
            result.width = nextPowerOfTwo(result.width + 1);
    }
    return result;
}

std::string sheetXml(const std::string& texture, const PackResult& size, const std::vector<PackedFrame>& frames)
{
    pugi::xml_document doc;
    pugi::xml_node sheet = doc.append_child("sheet");
    sheet.append_attribute("texture") = texture.c_str();
    sheet.append_attribute("width") = size.width;
    sheet.append_attribute("height") = size.height;
    for (const PackedFrame& f : frames)
    {
        pugi::xml_node frame = sheet.append_child("frame");
        frame.append_attribute("name") = f.name.c_str();
        frame.append_attribute("x") = f.x;
        frame.append_attribute("y") = f.y;
        frame.append_attribute("w") = f.width;
        frame.append_attribute("h") = f.height;
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace kvres
