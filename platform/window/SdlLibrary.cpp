/*
 * Looks up the SDL entry points by name on first use and keeps the table, with its outcome and
 * failure text, for the rest of the process. LoadSdl and Sdl read that one stored result, so a
 * failed load is not tried again.
 */
#include "platform/window/SdlLibrary.h"

#include "platform/core/Assert.h"
#include "platform/core/RuntimeLibrary.h"

namespace platform {
namespace {

struct Loaded {
    SdlCalls calls;
    bool found = false;
    std::string failure;
};

Loaded LoadOnce() {
    Loaded loaded;
    RuntimeLibrary library;
    bool found = library.Open(kSdlLibrary);
// The short circuit stops the lookups at the first failure, leaving the remaining pointers null.
#define PAINTCREW_SDL_TAKE(name) found = found && library.Take(loaded.calls.name, "SDL_" #name);
    PAINTCREW_SDL_CALLS(PAINTCREW_SDL_TAKE)
#undef PAINTCREW_SDL_TAKE
    loaded.found = found;
    loaded.failure = library.failure();
    return loaded;
}

const Loaded& Library() {
    static const Loaded loaded = LoadOnce();  // thread-safe, once
    return loaded;
}

}  // namespace

const SdlCalls* LoadSdl(std::string* why) {
    const Loaded& loaded = Library();
    if (!loaded.found && why)
        *why = loaded.failure;
    return loaded.found ? &loaded.calls : nullptr;
}

const SdlCalls& Sdl() {
    const Loaded& loaded = Library();
    PC_ASSERT(loaded.found,
              "install SDL2 (" + loaded.failure +
                  "), or check LoadSdl before the first SDL call on a path that may run without it");
    return loaded.calls;
}

}  // namespace platform
