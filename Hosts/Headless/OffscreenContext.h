#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ke::headless
{

// An OpenGL ES 2 context that draws into an off-screen framebuffer of a fixed size. It needs no window system:
// it asks EGL for its surfaceless platform first, then for the default display.
class OffscreenContext
{
public:
    // Null, with the reason in `error`, when no such context can be made here.
    static std::unique_ptr<OffscreenContext> create(int width, int height, std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool makeCurrent();
    // Throws away the context with everything uploaded to it and makes a fresh one current, as a phone does
    // when the app comes back from the background.
    bool recreate(std::string* error = nullptr);

    // The framebuffer as RGBA, top row first.
    std::vector<uint8_t> readPixels() const;

private:
    struct Egl;
    struct Key
    {
    };

public:
    OffscreenContext(Key, int width, int height);

private:
    bool makeSurfaceAndContext(std::string* error);
    void destroySurfaceAndContext();

    int width_;
    int height_;
    std::unique_ptr<Egl> egl_;
};

// Writes RGBA pixels, top row first, as a PNG file (replaced whole).
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace ke::headless
