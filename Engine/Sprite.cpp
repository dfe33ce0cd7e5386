/*
 * Turns sheet descriptions and textures into named frames and draws them as textured quads.
 * FrameCache parses a sheet, stores its frames by name and notes which names the sheet listed, so
 * that they can be dropped together. The sprite factories fetch a texture or frame from the
 * running stage's caches, so creating a sprite by name needs a Stage. A texture that is found goes
 * through setTexture, which also sizes the node; draw later stretches the source rectangle over
 * that size.
 */
#include "Engine/Sprite.h"

#include "Engine/Files.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <pugixml.hpp>

#include <algorithm>

namespace ke
{

FrameCache::FrameCache(const Files& files, TextureCache& textures) : files_(files), textures_(textures) {}

bool FrameCache::addSheet(const std::string& sheetName)
{
    // A sheet whose frames a purge of unused frames took away is read again.
    if (auto loaded = sheets_.find(sheetName); loaded != sheets_.end())
    {
        // The check goes by name alone. A sheet that listed no frames passes it too and is not
        // read again.
        if (std::all_of(loaded->second.begin(), loaded->second.end(),
                        [this](const std::string& name) { return frames_.contains(name); }))
            return true;
        sheets_.erase(loaded);
    }
    auto description = files_.readResource(sheetName);
    pugi::xml_document document;
    if (!description || !document.load_buffer(description->data(), description->size()))
        return false;
    const pugi::xml_node sheet = document.child("sheet");
    const std::string folder = std::filesystem::path(sheetName).parent_path().string();
    // The texture's path is taken relative to the sheet: "ui/icons.xml" naming "icons.png" loads
    // "ui/icons.png", while a sheet without a folder uses the name as it stands.
    const std::string textureName = (folder.empty() ? "" : folder + "/") + sheet.attribute("texture").as_string();
    TexturePtr texture = textures_.get(textureName);
    if (!texture)
        return false;
    // The sheet is recorded only now that its description and texture have both loaded, so a
    // failed load leaves no entry and the next call tries again.
    std::vector<std::string>& names = sheets_[sheetName];
    for (const pugi::xml_node frame : sheet.children("frame"))
    {
        const Rect rect(frame.attribute("x").as_float(), frame.attribute("y").as_float(),
                        frame.attribute("w").as_float(), frame.attribute("h").as_float());
        std::string name = frame.attribute("name").as_string();
        // A frame already cached under this name is replaced; whoever holds the old one keeps it.
        frames_[name] = std::make_shared<SpriteFrame>(texture, rect, name);
        names.push_back(std::move(name));
    }
    return true;
}

void FrameCache::removeSheet(const std::string& sheetName)
{
    auto sheet = sheets_.find(sheetName);
    if (sheet == sheets_.end())
        return;
    // This drops only the cache's own reference. A sprite showing one of these frames keeps the
    // frame and its texture alive.
    for (const std::string& name : sheet->second)
        frames_.erase(name);
    sheets_.erase(sheet);
}

void FrameCache::removeUnused()
{
    // A count of 1 means the map is the last owner. The names stay listed in sheets_, which is how
    // addSheet notices that the sheet must be read again.
    std::erase_if(frames_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

FramePtr FrameCache::find(std::string_view frameName) const
{
    auto found = frames_.find(frameName);
    return found == frames_.end() ? nullptr : found->second;
}

void FrameCache::add(FramePtr frame)
{
    // The frame must not be null, as its name is read at once. It is not listed under a sheet, so
    // removeSheet leaves it alone unless a sheet has the same name.
    std::string name = frame->name();
    frames_[name] = std::move(frame);
}

Sprite::Sprite()
{
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::create(std::string_view pictureName, std::source_location where)
{
    auto sprite = make<Sprite>();
    // Set before the lookup, so that picture() still tells the name when the texture is missing.
    sprite->pictureName_ = pictureName;
    if (TexturePtr texture = stage().textures().get(std::string(pictureName)))
        sprite->setTexture(texture,
                           Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
    else
        assertionFailed(where);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithFrame(std::string_view frameName, std::source_location where)
{
    FramePtr frame = stage().frames().find(frameName);
    if (!frame)
    {
        assertionFailed(where);
        auto sprite = make<Sprite>();
        sprite->pictureName_ = frameName;
        return sprite;
    }
    return createWithFrame(std::move(frame));
}

std::shared_ptr<Sprite> Sprite::createWithFrame(FramePtr frame)
{
    auto sprite = make<Sprite>();
    if (frame)
        sprite->setFrame(std::move(frame));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture)
{
    auto sprite = make<Sprite>();
    if (texture)
    {
        const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        sprite->setTexture(std::move(texture), whole);
    }
    return sprite;
}

void Sprite::setFrame(FramePtr frame)
{
    // A null frame leaves the present picture in place.
    if (!frame)
        return;
    // From here on the frame is read through frame_, since the parameter is empty after the move.
    frame_ = std::move(frame);
    pictureName_ = frame_->name();
    setTexture(frame_->texture(), frame_->rect());
}

void Sprite::setTexture(TexturePtr texture, Rect rect)
{
    texture_ = std::move(texture);
    setTextureRect(rect);
}

void Sprite::setTextureRect(Rect rect)
{
    rect_ = rect;
    // One texture pixel becomes one node unit: a 64 by 32 rectangle gives a 64 by 32 node.
    setContentSize(rect.size);
}

void Sprite::setFlip(bool x, bool y)
{
    flipX_ = x;
    flipY_ = y;
}

std::string Sprite::picture() const
{
    return pictureName_;
}

void Sprite::drawPart(Renderer& renderer, const Transform& world, Rect local, Rect source) const
{
    if (!texture_ || opacity() == 0)
        return;
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    // Pixels become fractions of the texture: 32 to 64 in a texture 128 wide gives 0.25 to 0.5.
    float u0 = source.minX() / tw, u1 = source.maxX() / tw;
    // Texture rows run from the top; node y runs up.
    float vTop = source.minY() / th, vBottom = source.maxY() / th;
    // Flipping swaps texture coordinates and not corners, so the quad covers the same area.
    if (flipX_)
        std::swap(u0, u1);
    if (flipY_)
        std::swap(vTop, vBottom);
    const Color3 c = color();
    const uint8_t a = opacity();
    // Each corner is transformed by itself, so a rotated node gives a rotated quad.
    const Vec2 bl = world.apply({local.minX(), local.minY()});
    const Vec2 br = world.apply({local.maxX(), local.minY()});
    const Vec2 tl = world.apply({local.minX(), local.maxY()});
    const Vec2 tr = world.apply({local.maxX(), local.maxY()});
    const Vertex quad[4] = {
        {tl.x, tl.y, u0, vTop, c.r, c.g, c.b, a},
        {tr.x, tr.y, u1, vTop, c.r, c.g, c.b, a},
        {bl.x, bl.y, u0, vBottom, c.r, c.g, c.b, a},
        {br.x, br.y, u1, vBottom, c.r, c.g, c.b, a},
    };
    renderer.drawQuad(*texture_, quad, blend_);
}

void Sprite::draw(Renderer& renderer, const Transform& world)
{
    const Size size = contentSize();
    // If the content size was changed after the texture rectangle was set, the same pixels are
    // stretched to fit it.
    drawPart(renderer, world, Rect(0, 0, size.width, size.height), rect_);
}

} // namespace ke
