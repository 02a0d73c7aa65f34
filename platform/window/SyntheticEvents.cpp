#include "platform/window/SyntheticEvents.h"

#include <SDL.h>

#include <cstring>

#include "platform/window/Window.h"

namespace platform::synthetic {

void Push(const SyntheticEvent& event) {
    SDL_Event queued;
    std::memcpy(&queued, event.data(), sizeof queued);
    SDL_PushEvent(&queued);
}

void CloseRequest(const Window& window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.nativeWindow()));
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

void Focus(const Window& window, bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.nativeWindow()));
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
}

}  // namespace platform::synthetic
