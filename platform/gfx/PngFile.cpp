/*
 * Converts between Image and PNG files through the stb libraries, with four 8-bit channels to a
 * pixel in memory. Both functions report failure by their return value and fill `error` only when
 * the caller passed one.
 */
#include "platform/gfx/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace platform::gfx {

bool WritePng(const std::filesystem::path& file, const Image& image, std::string* error) {
    const std::size_t expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // The signs need their own check: -2 by -2 multiplies to 4, so a 16-byte buffer would pass the
    // size test alone.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        if (error)
            *error = "the image has no pixels or the wrong number of them";
        return false;
    }
    // A failure to make the folder is dropped here because the write below then fails and reports
    // it.
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error)
            *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::optional<Image> ReadPng(const std::filesystem::path& file, std::string* error) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand grey or RGB files to RGBA; `channels` receives the file's own
    // count and is not used.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        if (error)
            *error = std::string(stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels,
                      pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace platform::gfx
