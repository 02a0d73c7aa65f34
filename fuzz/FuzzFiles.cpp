/*
 * Works out one folder per process on the first call and returns that same path afterwards;
 * writing takes a full path and does not depend on it.
 */
#include "fuzz/FuzzFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        // With an error_code, a missing /dev/shm gives false instead of throwing.
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("paintcrew-fuzz-" + std::to_string(getpid()));
        // Process ids get reused, so leftovers of an earlier process with this id go first.
        std::filesystem::remove_all(made, ec);
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    // An ofstream creates no folders, so a nested path needs its parents made first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
