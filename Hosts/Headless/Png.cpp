/*
 * Encodes pixels as PNG in memory with stb_image_write and leaves the writing of the file to the
 * engine's Files, so an encoding failure never touches the path.
 */
#include "Engine/Files.h"
#include "Hosts/Headless/OffscreenContext.h"

// Static: the resource builder has its own copy, and the tests link both.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ke::headless
{

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // The encoder gets only a bare pointer, so the buffer must hold exactly 4 bytes a pixel.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    std::string encoded;
    // May be called several times, so it appends each piece.
    auto append = [](void* context, void* data, int size)
    { static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size)); };
    if (!stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4))
        return false;
    return Files::writeWhole(path, encoded);
}

} // namespace ke::headless
