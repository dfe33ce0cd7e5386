/* The JPEG encoder of stb, compiled once here. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

int kvres_write_jpeg(const char* file, int width, int height, const unsigned char* rgb, int quality)
{
    return stbi_write_jpg(file, width, height, 3, rgb, quality);
}
