#pragma once
// PNG files of RGBA pixels, rows from the top.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::gfx {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
};

// False with the reason in `error` when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Image& image, std::string* error);
// nullopt with the reason in `error` when the file is missing or not an image.
std::optional<Image> ReadPng(const std::filesystem::path& file, std::string* error);

}  // namespace platform::gfx
