#pragma once

#include "Engine/Node.h"
#include "Engine/Renderer.h"
#include "Engine/Texture.h"

#include <map>
#include <source_location>
#include <string>
#include <string_view>

namespace ke
{

class Files;

// A named rectangle of a texture, in pixels from the texture's top-left corner.
class SpriteFrame
{
public:
    SpriteFrame(TexturePtr texture, Rect rect, std::string name)
        : texture_(std::move(texture)), rect_(rect), name_(std::move(name))
    {
    }
    const TexturePtr& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    const std::string& name() const { return name_; }

private:
    TexturePtr texture_;
    Rect rect_;
    std::string name_;
};

using FramePtr = std::shared_ptr<SpriteFrame>;

// The frames of every loaded sheet, by frame name. A sheet is described by a small XML file beside its texture.
class FrameCache
{
public:
    FrameCache(const Files& files, TextureCache& textures);

    // Loads a sheet once; later calls only count it, unless a purge of unused frames took some of its frames. False
    // when the description or texture cannot be read.
    bool addSheet(const std::string& sheetName);
    void removeSheet(const std::string& sheetName);
    void removeUnused();
    FramePtr find(std::string_view frameName) const;
    void add(FramePtr frame);

private:
    const Files& files_;
    TextureCache& textures_;
    std::map<std::string, FramePtr, std::less<>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;
};

class Sprite : public Node
{
public:
    Sprite();

    // A missing picture or frame logs an assertion line and gives an empty sprite, so play goes on.
    static std::shared_ptr<Sprite> create(std::string_view pictureName,
                                          std::source_location where = std::source_location::current());
    static std::shared_ptr<Sprite> createWithFrame(std::string_view frameName,
                                                   std::source_location where = std::source_location::current());
    static std::shared_ptr<Sprite> createWithFrame(FramePtr frame);
    static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);
    bool empty() const { return !texture_; }

    void setFrame(FramePtr frame);
    const FramePtr& frame() const { return frame_; }
    void setTexture(TexturePtr texture, Rect rect);
    const TexturePtr& texture() const { return texture_; }
    Rect textureRect() const { return rect_; }
    void setTextureRect(Rect rect);
    void setFlip(bool x, bool y);
    void setBlend(Blend blend) { blend_ = blend; }

    void draw(Renderer& renderer, const Transform& world) override;
    const char* kind() const override { return "sprite"; }
    std::string picture() const override;

protected:
    // Draws a sub-rectangle of the frame into a rectangle of the node (both in node units), as nine-slice
    // pictures and clipped bars need.
    void drawPart(Renderer& renderer, const Transform& world, Rect local, Rect source) const;

private:
    TexturePtr texture_;
    FramePtr frame_;
    Rect rect_;
    std::string pictureName_;
    bool flipX_ = false;
    bool flipY_ = false;
    Blend blend_ = Blend::Alpha;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace ke
