#pragma once
// SVG to pixels, and pixels to PNG and JPEG files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace kvres
{

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const;
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface makeSurface(int width, int height);
int surfaceWidth(const Surface& surface);
int surfaceHeight(const Surface& surface);
// Premultiplied ARGB, one uint32 a pixel, `stride` bytes a row.
const std::uint32_t* surfacePixels(const Surface& surface, int& stride);

// Renders a whole SVG document into a width x height surface; `what` names it in errors.
Surface renderSvg(const std::string& svg, int width, int height, const std::string& what);

// Unsharp masking: each pixel moves away from the mean of its neighbours by `amount` times the difference.
// A picture that the game shows enlarged is drawn so, so that its edges stay crisp after the enlargement.
void sharpen(Surface& surface, double amount);

// Copies `from` into `into` with its top-left corner at (x, y).
void blit(const Surface& from, Surface& into, int x, int y);

// Both write beside the target and rename, so a half-written file never stands in its place.
void writePng(const Surface& surface, const std::filesystem::path& file);
void writeJpeg(const Surface& surface, const std::filesystem::path& file, int quality);

// Writes text the same way.
void writeFile(const std::filesystem::path& file, const std::string& content);

} // namespace kvres
