#pragma once
// Events made up in code and queued as if the desktop had sent them, for automation and tests
// of the window's input path. They take effect at the next Window::PollEvents.

#include <string>

#include <glm/vec2.hpp>

namespace platform {

class Window;

namespace synthetic {

// A key by its name as Input reports it ("Space", "A", "Left", "F11"). False for an unknown name.
bool Key(const std::string& name, bool down);
// The left mouse button at a point in window points (y down from the top edge, as the desktop counts).
void MouseButton(const Window& window, glm::vec2 point, bool down);
void MouseMove(const Window& window, glm::vec2 point);
// The window manager's close button.
void CloseRequest(const Window& window);

}  // namespace synthetic
}  // namespace platform
