/*
 * Builds SDL events and puts them on SDL's own queue, so they wait there with real ones until the
 * window next polls.
 */
#include "platform/window/SyntheticEvents.h"

#include <cstring>

#include "platform/window/SdlLibrary.h"
#include "platform/window/Window.h"

namespace platform::synthetic {

void Push(const SyntheticEvent& event) {
    SDL_Event queued;
    // Copies a whole SDL_Event's worth of bytes, so the source must hold at least that many; the
    // copy also avoids reading the byte storage through another type.
    std::memcpy(&queued, event.data(), sizeof queued);
    Sdl().PushEvent(&queued);
}

void CloseRequest(const Window& window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = Sdl().GetWindowID(static_cast<SDL_Window*>(window.nativeWindow()));
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Sdl().PushEvent(&event);
}

void Focus(const Window& window, bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = Sdl().GetWindowID(static_cast<SDL_Window*>(window.nativeWindow()));
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Sdl().PushEvent(&event);
}

}  // namespace platform::synthetic
