#pragma once
// The game's window with its OpenGL 3.3 core context (SDL2). Sizes are in pixels of the
// drawable (on a high-DPI screen that is more than the window's size in points). F11 switches
// fullscreen. SDL stays inside platform/window's sources; the raw handles are offered as opaque
// pointers for the devices and the interface toolkit's backend.

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {

struct WindowOptions {
    std::string title = "Paint Crew";
    int width = 540;  // points; shrunk to fit a smaller screen, keeping the shape
    int height = 960;
    bool resizable = true;
    bool vsync = true;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class Window {
public:
    // True when an X11 or Wayland display is named in the environment.
    static bool DisplayAvailable();
    // "DISPLAY=:0" or "WAYLAND_DISPLAY=wayland-0", for messages.
    static std::string DisplayName();
    // Opens the window and makes its context current. nullptr with the reason in `error`.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    PixelSize drawableSize() const;
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    float pixelsPerPoint() const;
    bool vsync() const { return vsync_; }
    bool fullscreen() const;
    void ToggleFullscreen();
    // A new size in points, as the player could drag it to.
    void SetSize(int width, int height);
    void Swap();

    // Sees every event first (a developer panel); returns true to keep it from the window and
    // the game.
    using EventHook = std::function<bool(const SDL_Event&)>;
    void AddEventHook(EventHook hook) { hooks_.push_back(std::move(hook)); }
    using EventSink = std::function<void(const SDL_Event&)>;
    // Gets the events the window does not keep for itself (the devices, which make game input).
    void SetInputSink(EventSink sink) { sink_ = std::move(sink); }

    // Handles every waiting event: closing, the hooks, then F11, then the input sink.
    void PollEvents();
    bool closeRequested() const { return closeRequested_; }
    // False from the moment the desktop takes the keyboard focus away until it gives it back.
    bool focused() const { return focused_; }

    void* nativeWindow() const;  // SDL_Window*
    void* glContext() const;     // SDL_GLContext

private:
    struct Native;
    Window();
    std::unique_ptr<Native> native_;
    std::vector<EventHook> hooks_;
    EventSink sink_;
    bool vsync_ = false;
    bool closeRequested_ = false;
    bool focused_ = true;
};

}  // namespace platform
