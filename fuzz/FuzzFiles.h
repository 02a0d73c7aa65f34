#pragma once
// Scratch files for the fuzz targets: a folder of the process's own under /dev/shm (or the
// temporary folder), so that inputs written as files cost no disk writes.

#include <filesystem>
#include <string_view>

namespace fuzz {

// The process's scratch folder, made on first use and removed at exit.
const std::filesystem::path& ScratchFolder();
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace fuzz
