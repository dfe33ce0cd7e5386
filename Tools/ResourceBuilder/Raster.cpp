/*
 * Renders SVG text into Cairo pictures, sharpens and combines them, and writes them out as PNG or
 * JPEG; plain text and data take the same way to disk. All pictures are 32-bit ARGB with colours
 * premultiplied by alpha, and the pixel code here relies on that. Each writer fills a .part file
 * beside its target and renames it when complete, so a failed write leaves an earlier target as it
 * was. Failures are thrown as std::runtime_error.
 */
#include "Tools/ResourceBuilder/Raster.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

// Defined in a C file with no shared header, so the signature must be kept in step by hand.
// Returns 0 on failure.
extern "C" int kvres_write_jpeg(const char* file, int width, int height, const unsigned char* rgb, int quality);

namespace kvres
{

void SurfaceDeleter::operator()(cairo_surface_t* surface) const
{
    cairo_surface_destroy(surface);
}

// The new picture starts fully transparent. Cairo does not return null on failure but a surface in
// an error state, for a negative size for instance, so the status has to be asked.
Surface makeSurface(int width, int height)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(fmt::format("cannot make a {}x{} picture", width, height));
    return surface;
}

int surfaceWidth(const Surface& surface)
{
    return cairo_image_surface_get_width(surface.get());
}
int surfaceHeight(const Surface& surface)
{
    return cairo_image_surface_get_height(surface.get());
}

// The flush finishes pending drawing before the memory is read directly. The stride is in bytes
// and may be more than width * 4. The pointer belongs to the surface and is not to be freed.
const std::uint32_t* surfacePixels(const Surface& surface, int& stride)
{
    cairo_surface_flush(surface.get());
    stride = cairo_image_surface_get_stride(surface.get());
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
}

namespace
{

// A handle is a reference-counted GObject, so it is given up with g_object_unref and not deleted.
struct HandleDeleter
{
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct ContextDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Copies the message and frees the error, so the caller must not use the pointer afterwards.
std::string takeMessage(GError* error)
{
    std::string message = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return message;
}

// Staying in the target's own folder keeps the later rename within one file system, where it
// replaces the old file in one step. Hero.png is written as Hero.png.part. Missing folders are
// made here.
std::filesystem::path besideTarget(const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    return file.string() + ".part";
}

} // namespace

Surface renderSvg(const std::string& svg, int width, int height, const std::string& what)
{
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (!handle)
        throw std::runtime_error(fmt::format("{}: the expanded SVG does not load: {}", what, takeMessage(error)));
    // Fixes the size of physical units: at 96 dots to the inch, 12pt is 16 pixels. It must be set
    // before rendering.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    Surface surface = makeSurface(width, height);
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    // The document is scaled to this box, so the size in pixels comes from the caller and not from
    // the SVG.
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
        throw std::runtime_error(fmt::format("{}: rendering failed: {}", what, takeMessage(error)));
    cairo_surface_flush(surface.get());
    return surface;
}

// Adds to each colour its difference from the mean of its surroundings, times amount. Even areas
// and an amount of 0 change nothing, and alpha is kept.
void sharpen(Surface& surface, double amount)
{
    const int width = surfaceWidth(surface), height = surfaceHeight(surface);
    int stride = 0;
    const std::uint32_t* data = surfacePixels(surface, stride);
    // Row length in pixels instead of bytes, padding included, to index the 32-bit values.
    const int pitch = stride / 4;
    // Works from a copy: the picture is overwritten as the loop goes, and later pixels need their
    // neighbours as they were.
    const std::vector<std::uint32_t> source(data, data + static_cast<std::ptrdiff_t>(pitch) * height);
    auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
    auto channel = [&](int x, int y, int shift)
    {
        // Beyond the border the nearest edge pixel is repeated, so edges do not blend with
        // emptiness.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return static_cast<int>((source[static_cast<std::size_t>(y) * pitch + x] >> shift) & 0xff);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t pixel = source[static_cast<std::size_t>(y) * pitch + x];
            const int alpha = static_cast<int>(pixel >> 24);
            std::uint32_t result = pixel & 0xff000000u;
            // Shifts 0, 8 and 16 are blue, green and red.
            for (int shift = 0; shift < 24; shift += 8)
            {
                // The 3 x 3 binomial mean, weights 1 2 1 / 2 4 2 / 1 2 1.
                const int sum = channel(x - 1, y - 1, shift) + 2 * channel(x, y - 1, shift) +
                                channel(x + 1, y - 1, shift) + 2 * channel(x - 1, y, shift) + 4 * channel(x, y, shift) +
                                2 * channel(x + 1, y, shift) + channel(x - 1, y + 1, shift) +
                                2 * channel(x, y + 1, shift) + channel(x + 1, y + 1, shift);
                const double own = channel(x, y, shift);
                // The weights add up to 16. With own 100, a mean of 90 and amount 0.5 this gives
                // 105; if the pixel's alpha is 102, the clamp below makes it 102.
                const double sharp = own + amount * (own - sum / 16.0);
                // Premultiplied: no channel may pass its pixel's alpha.
                const int value = std::clamp(static_cast<int>(std::lround(sharp)), 0, alpha);
                result |= static_cast<std::uint32_t>(value) << shift;
            }
            out[static_cast<std::size_t>(y) * pitch + x] = result;
        }
    // Cairo has to be told that the pixels were changed without it, or it may go on using what it
    // had cached.
    cairo_surface_mark_dirty(surface.get());
}

void blit(const Surface& from, Surface& into, int x, int y)
{
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(into.get()));
    // Replaces the target's pixels, alpha included. The default operator would blend, and whatever
    // lay below would show through transparent parts.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), from.get(), x, y);
    // Limits the copy to the picture's own area, so the rest of the target stays untouched. The
    // offset matches that of the source, which puts its top left corner at x, y.
    cairo_rectangle(cr.get(), x, y, surfaceWidth(from), surfaceHeight(from));
    cairo_fill(cr.get());
    cairo_surface_flush(into.get());
}

void writePng(const Surface& surface, const std::filesystem::path& file)
{
    const std::filesystem::path part = besideTarget(file);
    if (cairo_surface_write_to_png(surface.get(), part.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(fmt::format("{}: cannot write", file.string()));
    std::filesystem::rename(part, file);
}

void writeJpeg(const Surface& surface, const std::filesystem::path& file, int quality)
{
    const int width = surfaceWidth(surface), height = surfaceHeight(surface);
    int stride = 0;
    const std::uint32_t* pixels = surfacePixels(surface, stride);
    // A JPEG has no transparency: what is not opaque is laid on black.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
    {
        // Steps by the stride in bytes, while the rgb buffer has no gaps between rows, as the
        // encoder expects.
        const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
        {
            // Colours are already multiplied by alpha, which is just what laying them on black
            // gives, so dropping alpha is enough: 0x80402010 becomes 0x40, 0x20, 0x10.
            const std::uint32_t p = row[x];
            unsigned char* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
        }
    }
    const std::filesystem::path part = besideTarget(file);
    if (!kvres_write_jpeg(part.c_str(), width, height, rgb.data(), quality))
        throw std::runtime_error(fmt::format("{}: cannot write", file.string()));
    std::filesystem::rename(part, file);
}

void writeFile(const std::filesystem::path& file, const std::string& content)
{
    const std::filesystem::path part = besideTarget(file);
    {
        // The inner block closes the stream before the rename. Binary mode keeps the content byte
        // for byte.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << content;
        // Pushes buffered bytes out now, so that a full disk shows in the check below and not
        // unnoticed on closing.
        out.flush();
        if (!out)
            throw std::runtime_error(fmt::format("{}: cannot write", file.string()));
    }
    std::filesystem::rename(part, file);
}

} // namespace kvres
