// Helper for the store's crash test: counts frames into a store until it is killed.
// Each frame sets "a", "note" and "b" in one commit, then reports the frame number on stdout
// (8 raw bytes) so the test knows which frames are on disk when it kills this process.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/store/PersistentStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAVE_FILE\n", argv[0]);
        return 2;
    }
    std::string error;
    auto store = platform::PersistentStore::Open(argv[1], &error);
    if (store == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (std::int64_t frame = store->GetInt("a") + 1;; ++frame) {
        store->SetInt("a", frame);
        store->SetString("note", "frame " + std::to_string(frame));
        store->SetInt("b", frame);
        if (!store->CommitPending())
            return 1;
        if (write(STDOUT_FILENO, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame))
            return 1;
    }
}
