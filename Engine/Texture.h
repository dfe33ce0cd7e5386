#pragma once

#include "Engine/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ke
{

class Files;

// A picture on the GPU. A texture made from pixels keeps them, so that it can be uploaded again after the GL
// context was lost; one loaded from a file is read again instead.
class Texture
{
public:
    Texture(int width, int height, std::string source);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& source() const { return source_; }
    unsigned glName() const { return name_; }
    size_t bytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

    // RGBA, top row first.
    void upload(const uint8_t* rgba);
    void uploadRegion(int x, int y, int w, int h, const uint8_t* rgba);
    void keepPixels(std::vector<uint8_t> rgba) { kept_ = std::move(rgba); }
    std::vector<uint8_t>& keptPixels() { return kept_; }
    const std::vector<uint8_t>& keptPixels() const { return kept_; }
    // Forgets the GL name without deleting it: the context that owned it is gone.
    void forget() { name_ = 0; }

    static uint64_t uploadCount();

private:
    int width_;
    int height_;
    std::string source_;
    unsigned name_ = 0;
    std::vector<uint8_t> kept_;
};

using TexturePtr = std::shared_ptr<Texture>;

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes a PNG or JPEG held in memory.
bool decodeImage(const std::string& encoded, Image& out);

class TextureCache
{
public:
    explicit TextureCache(const Files& files);

    // The texture of a packaged picture, loaded once; null when it cannot be read.
    TexturePtr get(const std::string& name);
    TexturePtr find(const std::string& name) const;
    TexturePtr fromPixels(int width, int height, std::vector<uint8_t> rgba, std::string source);
    TexturePtr white();

    void remove(const std::string& name);
    void removeUnused();
    // After a lost context: every texture still in use is uploaded again.
    void reloadAll();
    size_t residentBytes() const;
    // The packaged pictures that are loaded now.
    std::vector<std::string> loadedNames() const;

private:
    bool reload(Texture& texture);

    const Files& files_;
    std::map<std::string, TexturePtr> byName_;
    // Every texture made, from a file or from pixels, for reloading and for counting.
    std::vector<std::weak_ptr<Texture>> made_;
    TexturePtr white_;
};

} // namespace ke
