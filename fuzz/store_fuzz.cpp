// The save store opening an arbitrary file: whatever the bytes, it opens (reading what it can,
// moving a damaged file aside) and then reads, writes and commits as the game does.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/store/PersistentStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetConsoleLevel(platform::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::filesystem::path folder = fuzz::ScratchFolder() / "store";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const std::filesystem::path file = folder / "save.db";
    fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    {
        std::string error;
        std::unique_ptr<platform::PersistentStore> store = platform::PersistentStore::Open(file, &error);
        if (!store) {  // a file in our own folder must always give a working store
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        std::int64_t sum = 0;
        for (const auto& [key, value] : store->All()) {
            sum += store->GetInt32(key, 0);
            sum += static_cast<std::int64_t>(store->GetString(key).size());
        }
        store->SetInt("level", sum);
        store->SetString("note", "fuzz");
        store->CommitPending();
        store->DeleteKey("note");
        store->Save();
    }
    std::string error;
    std::unique_ptr<platform::PersistentStore> reopened = platform::PersistentStore::Open(file, &error);
    if (!reopened || !reopened->HasKey("level") || reopened->HasKey("note")) {
        std::fprintf(stderr, "what was saved does not read back: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
