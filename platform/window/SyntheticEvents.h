#pragma once
// Events made up in code and queued as if the desktop had sent them, so automation and tests
// can drive the whole path from the window through the devices into game input. They take
// effect at the next Window::PollEvents. The events themselves are the devices' (KeyEvent,
// MouseButtonEvent, ... in platform/devices/SyntheticEvents.h).

#include "platform/devices/SyntheticEvents.h"

namespace platform {

class Window;

namespace synthetic {

// Queues one event for the window.
void Push(const SyntheticEvent& event);
// The window manager's close button.
void CloseRequest(const Window& window);
// The desktop taking the keyboard focus away from the window, or giving it back.
void Focus(const Window& window, bool gained);

}  // namespace synthetic
}  // namespace platform
