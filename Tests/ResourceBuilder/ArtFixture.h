/*
 * Loads packaged sheets and pictures and checks their frames and sizes for the art tests. A suite
 * first calls loadSheets, which parses each plist into a Sheet kept in a static map; expectFrame
 * and frame then look up sheets there by the same plist path. Pictures come back as a surface plus
 * a box, so a frame of a sheet and a whole file are read through the same pixel calls. Paths are
 * relative to the packaged resource folder.
 */
#pragma once

// What the tests of the packaged art read: sheets and their frames, pictures as premultiplied pixels, and the base
// data, all from the packaged resources.

#include "Tools/ResourceBuilder/Raster.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

namespace kvres
{
namespace fs = std::filesystem;

inline const fs::path kResources = KELVADORE_TEST_RESOURCES;

struct Box
{
    int x = 0, y = 0, w = 0, h = 0;
};

// A picture on its own or a frame of a sheet, read as premultiplied pixels.
struct Picture
{
    Surface surface;
    Box box;

    // Coordinates count from the corner of the box and are not range checked. The stride is in
    // bytes and a pixel takes four: with a stride of 256 and a box at 10,20, pixel 1,2 is entry 22
    // * 64 + 11 = 1419.
    std::uint32_t at(int x, int y) const
    {
        int stride = 0;
        const std::uint32_t* pixels = surfacePixels(surface, stride);
        return pixels[(box.y + y) * (stride / 4) + box.x + x];
    }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
    void forEach(const std::function<void(int, int, int)>& check) const
    {
        for (int y = 0; y < box.h; ++y)
            for (int x = 0; x < box.w; ++x)
                check(x, y, alpha(x, y));
    }
};

inline Surface readPng(const fs::path& file)
{
    Surface surface(cairo_image_surface_create_from_png(file.c_str()));
    EXPECT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS) << file;
    return surface;
}

struct Sheet
{
    int width = 0, height = 0;
    std::map<std::string, Box> frames;
    fs::path texture;
};

inline Sheet readSheet(const std::string& plist)
{
    Sheet sheet;
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_file((kResources / plist).c_str())) << plist;
    const pugi::xml_node root = xml.child("sheet");
    sheet.width = root.attribute("width").as_int();
    sheet.height = root.attribute("height").as_int();
    sheet.texture = (kResources / plist).parent_path() / root.attribute("texture").value();
    // A missing attribute reads as 0, and a repeated frame name keeps the last box.
    for (const pugi::xml_node frame : root.children("frame"))
        sheet.frames[frame.attribute("name").value()] = {frame.attribute("x").as_int(), frame.attribute("y").as_int(),
                                                         frame.attribute("w").as_int(), frame.attribute("h").as_int()};
    return sheet;
}

inline rapidjson::Document readJson(const std::string& relative)
{
    std::ifstream in(kResources / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    // Parse copies the strings it keeps, so the document stays valid after the stream is gone.
    document.Parse(text.str().c_str());
    EXPECT_TRUE(document.IsObject()) << relative;
    return document;
}

// A suite that reads the sheets it names once, before its first test.
class ArtTest : public testing::Test
{
protected:
    static void loadSheets(std::initializer_list<const char*> plists)
    {
        for (const char* plist : plists)
            sheets_[plist] = readSheet(plist);
    }

    static void expectFrame(const std::string& plist, const std::string& name, int w, int h)
    {
        const auto& frames = sheets_.at(plist).frames;
        const auto it = frames.find(name);
        if (it == frames.end())
        {
            ADD_FAILURE() << plist << " has no frame " << name;
            return;
        }
        EXPECT_EQ(it->second.w, w) << name;
        EXPECT_EQ(it->second.h, h) << name;
    }

    static void expectFile(const std::string& relative, int w, int h)
    {
        // Checked first, so that an absent file is reported as missing and not as a cairo error.
        if (!fs::exists(kResources / relative))
        {
            ADD_FAILURE() << relative << " is missing";
            return;
        }
        const Surface picture = readPng(kResources / relative);
        EXPECT_EQ(surfaceWidth(picture), w) << relative;
        EXPECT_EQ(surfaceHeight(picture), h) << relative;
    }

    // Each call decodes the whole texture again, and the Picture owns the result. The sheet must
    // have been loaded and must hold the frame, or the lookup throws.
    static Picture frame(const std::string& plist, const std::string& name)
    {
        const Sheet& sheet = sheets_.at(plist);
        return {readPng(sheet.texture), sheet.frames.at(name)};
    }

    static Picture file(const std::string& relative)
    {
        Surface surface = readPng(kResources / relative);
        // The size has to be taken before the surface is moved into the Picture.
        const Box box{0, 0, surfaceWidth(surface), surfaceHeight(surface)};
        return {std::move(surface), box};
    }

    // Shared by every suite derived from ArtTest in the same program; loading a plist again
    // replaces its entry.
    static inline std::map<std::string, Sheet> sheets_;
};

} // namespace kvres
