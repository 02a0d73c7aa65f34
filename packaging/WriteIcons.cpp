// Writes the game's icon as PNGs in the desktop's icon sizes: paintcrew-icons DIR SIZE...
// gives DIR/SIZExSIZE/apps/paintcrew.png for each size.

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>

#include "platform/gfx/PngFile.h"
#include "platform/window/AppIcon.h"

// Returns 2 for bad arguments, 1 for a failed write and 0 on success. Sizes are handled in order,
// so a bad one leaves the icons before it on disk.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: paintcrew-icons DIR SIZE...\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), size);
        // The parse stops at the first character that is no digit, so "48px" yields 48 but fails
        // the end test.
        if (failure != std::errc() || end != text.data() + text.size() || size <= 0 || size > 1024) {
            std::cerr << "paintcrew-icons: not an icon size: " << text << '\n';
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = root / name / "apps";
        std::error_code ec;
        // With an error code passed in, a directory that already exists is no error.
        std::filesystem::create_directories(dir, ec);
        std::string error;
        // The icon is drawn and written only if the directory step succeeded, so ec also decides
        // which message is printed.
        if (ec || !platform::gfx::WritePng(dir / "paintcrew.png", platform::DrawAppIcon(size), &error)) {
            std::cerr << "paintcrew-icons: cannot write " << (dir / "paintcrew.png").string() << ": "
                      << (ec ? ec.message() : error) << '\n';
            return 1;
        }
    }
    return 0;
}
