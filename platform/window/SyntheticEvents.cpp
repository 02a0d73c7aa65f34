#include "platform/window/SyntheticEvents.h"

#include <SDL.h>

#include "platform/window/Window.h"

namespace platform::synthetic {
namespace {

Uint32 WindowId(const Window& window) {
    return SDL_GetWindowID(static_cast<SDL_Window*>(window.nativeWindow()));
}

}  // namespace

bool Key(const std::string& name, bool down) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN)
        return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return SDL_PushEvent(&event) == 1;
}

void MouseButton(const Window& window, glm::vec2 point, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(point.x);
    event.button.y = static_cast<Sint32>(point.y);
    SDL_PushEvent(&event);
}

void MouseMove(const Window& window, glm::vec2 point) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId(window);
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = static_cast<Sint32>(point.x);
    event.motion.y = static_cast<Sint32>(point.y);
    SDL_PushEvent(&event);
}

void CloseRequest(const Window& window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId(window);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

}  // namespace platform::synthetic
