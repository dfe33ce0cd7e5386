/*
 * Turns PNG and JPEG data or raw RGBA pixels into GL textures and restores them after a lost
 * context. TextureCache::get reads, decodes and keeps a picture by name, while fromPixels makes
 * one that the name map does not hold. Both also note the texture in made_ through a weak pointer,
 * so reloadAll and residentBytes reach textures that live on outside the cache without keeping
 * them alive. Uploads and deletions need a current GL context.
 */
#include "Engine/Texture.h"

#include "Engine/Files.h"
#include "Engine/Log.h"

#include <GLES2/gl2.h>
#include <atomic>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace ke
{
namespace
{
std::atomic<uint64_t> uploads{0};
}

Texture::Texture(int width, int height, std::string source) : width_(width), height_(height), source_(std::move(source))
{
}

Texture::~Texture()
{
    // The name is 0 before the first upload and after forget(), so a name from a lost context is
    // not deleted in a new one, where it may belong to another texture.
    if (name_)
        glDeleteTextures(1, &name_);
}

uint64_t Texture::uploadCount()
{
    return uploads.load();
}

void Texture::upload(const uint8_t* rgba)
{
    if (!name_)
        glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter expects mipmaps, and none are made here. OpenGL ES 2 also
    // samples a picture whose sides are not powers of two only when it is clamped to the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    ++uploads;
}

void Texture::uploadRegion(int x, int y, int w, int h, const uint8_t* rgba)
{
    // Without a GL name there is no storage to write into; upload must come first. The kept pixels
    // are not touched here, so a change survives a reload only if the caller writes it there too.
    if (!name_)
        return;
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    ++uploads;
}

bool decodeImage(const std::string& encoded, Image& out)
{
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder deliver RGBA whatever the file holds, so the buffer is w * h *
    // 4 bytes: a 10 by 5 picture gives 200.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded.data()),
                                            static_cast<int>(encoded.size()), &w, &h, &channels, 4);
    if (!pixels)
        return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

TextureCache::TextureCache(const Files& files) : files_(files) {}

TexturePtr TextureCache::find(const std::string& name) const
{
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

TexturePtr TextureCache::get(const std::string& name)
{
    if (auto found = find(name))
        return found;
    auto encoded = files_.readResource(name);
    Image image;
    // A failure is not remembered, so the next call for this name reads the file again.
    if (!encoded || !decodeImage(*encoded, image))
        return nullptr;
    auto texture = std::make_shared<Texture>(image.width, image.height, name);
    texture->upload(image.rgba.data());
    byName_[name] = texture;
    // Dropping the dead entries before each addition keeps the list from growing with textures
    // long gone.
    std::erase_if(made_, [](const auto& weak) { return weak.expired(); });
    made_.push_back(texture);
    return texture;
}

TexturePtr TextureCache::fromPixels(int width, int height, std::vector<uint8_t> rgba, std::string source)
{
    auto texture = std::make_shared<Texture>(width, height, std::move(source));
    texture->upload(rgba.data());
    texture->keepPixels(std::move(rgba));
    std::erase_if(made_, [](const auto& weak) { return weak.expired(); });
    made_.push_back(texture);
    return texture;
}

TexturePtr TextureCache::white()
{
    if (!white_)
        white_ = fromPixels(2, 2, std::vector<uint8_t>(16, 255), "white");
    return white_;
}

void TextureCache::remove(const std::string& name)
{
    byName_.erase(name);
}

void TextureCache::removeUnused()
{
    // A count of 1 means that only the map holds the texture; dropping the entry then destroys it.
    std::erase_if(byName_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

bool TextureCache::reload(Texture& texture)
{
    // Clearing the old name makes upload ask the new context for a fresh one.
    texture.forget();
    if (!texture.keptPixels().empty())
    {
        texture.upload(texture.keptPixels().data());
        return true;
    }
    auto encoded = files_.readResource(texture.source());
    Image image;
    // The size of a Texture is fixed, and upload reads width * height * 4 bytes by it, so a
    // picture of another size is refused.
    if (!encoded || !decodeImage(*encoded, image) || image.width != texture.width() || image.height != texture.height())
        return false;
    texture.upload(image.rgba.data());
    return true;
}

void TextureCache::reloadAll()
{
    // Sprites keep their textures after the cache let go of them, so every texture alive is reloaded.
    for (auto& weak : made_)
        if (auto texture = weak.lock(); texture && !reload(*texture))
            logError("cannot reload the picture {}", texture->source());
}

size_t TextureCache::residentBytes() const
{
    size_t total = 0;
    for (const auto& weak : made_)
        if (auto texture = weak.lock())
            total += texture->bytes();
    return total;
}

std::vector<std::string> TextureCache::loadedNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, texture] : byName_)
        names.push_back(name);
    return names;
}

} // namespace ke
