/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into window state and
 * calls to hooks and a sink. Open works in a fixed order: library, video system, driver check, GL
 * attributes, window, context, swap interval. Once a Window object exists, its Native part owns
 * what was made so far, so an early return releases it. PollEvents then changes the close and
 * focus flags that callers read between frames.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/QuietStderr.h"
#include "platform/window/AppIcon.h"
#include "platform/window/SdlLibrary.h"

namespace platform {

// Owns the window, its context and one count of SDL's video subsystem. The context goes before the
// window it was made for, and the subsystem last. Either handle may still be null when Open gave
// up halfway.
struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Native() {
        if (context)
            Sdl().GL_DeleteContext(context);
        if (window)
            Sdl().DestroyWindow(window);
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        // The last SDL user also ends SDL's own services (its session bus connection).
        if (Sdl().WasInit(SDL_INIT_EVERYTHING) == 0)
            Sdl().Quit();
    }
};

namespace {

void SetIcon(SDL_Window* window) {
    gfx::Image icon = DrawAppIcon(64);
    // The surface borrows the icon's pixels instead of copying them, so the image has to stay
    // alive until the surface is freed. The pitch is four bytes a pixel: 256 for a row of 64.
    SDL_Surface* surface = Sdl().CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    Sdl().SetWindowIcon(window, surface);
    Sdl().FreeSurface(surface);
}

}  // namespace

bool Window::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

std::string Window::DisplayName() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Wayland is named first when both variables are set.
    if (wayland && *wayland)
        return std::string("WAYLAND_DISPLAY=") + wayland;
    return std::string("DISPLAY=") + (x11 ? x11 : "");
}

Window::Window() : native_(std::make_unique<Native>()) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error)
            *error = what + ": " + Sdl().GetError();
        return nullptr;
    };
    std::string why;
    // Must come before any call through Sdl(), which asserts that the library was found. The fail
    // helper cannot serve here either, since it asks SDL for the error text.
    if (!LoadSdl(&why)) {
        if (error)
            *error = "cannot load SDL2, which the window needs: " + why;
        return nullptr;
    }
    // SIGINT and SIGTERM are the runner's: they end the run after the frame, not as a quit event.
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool started = false;
    {
        QuietStderr quiet;  // SDL's probes print their own complaints; the error says it once
        started = Sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) {
        if (error)
            *error = std::string("cannot start the video system: ") + Sdl().GetError();
        return nullptr;
    }
    // SDL falls back to an invisible offscreen driver when the named display cannot be reached;
    // a player would get a window nobody sees and a run that never ends.
    const char* driver = Sdl().GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::string_view current = driver ? driver : "";
    // A driver named in SDL_VIDEODRIVER is accepted as it is, so an offscreen run remains possible
    // when asked for.
    if (!(asked && *asked) && current != "x11" && current != "wayland") {
        // No Native exists yet to give the subsystem back, so it is done by hand.
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        if (error)
            *error = "cannot reach the display " + DisplayName() + " (SDL found only its '" +
                     std::string(current) + "' video driver)";
        return nullptr;
    }
    // From here on Native's destructor undoes the video start. The fail helper builds its message
    // before the window is destroyed, so SDL's error is read while it still describes the failed
    // step.
    std::unique_ptr<Window> window(new Window());
    Native& native = *window->native_;

    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before both.
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D pass draws into its own multisampled target; the window only shows the result.
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    int width = std::max(options.width, 1);
    int height = std::max(options.height, 1);
    SDL_Rect usable;
    // The smaller ratio wins and 1.0 keeps the window from growing. With 540x960 asked and
    // 1440x810 usable, the height gives 0.95 * 810 / 960 = 0.80, so the window becomes 432x769. If
    // the bounds cannot be read, the requested size stands.
    if (Sdl().GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // A portrait window taller than the screen is shrunk to fit, keeping its shape.
        const double fit = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    native.window = Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, flags);
    if (!native.window)
        return fail("cannot open the window");
    SetIcon(native.window);
    native.context = Sdl().GL_CreateContext(native.window);
    if (!native.context)
        return fail("cannot make an OpenGL 3.3 core context");
    if (Sdl().GL_MakeCurrent(native.window, native.context) != 0)
        return fail("cannot make the OpenGL context current");
    // True only if vsync was wanted and the driver accepted it; WindowLoop paces itself by the
    // clock otherwise.
    window->vsync_ = options.vsync && Sdl().GL_SetSwapInterval(1) == 0;
    if (!options.vsync)
        Sdl().GL_SetSwapInterval(0);

    const PixelSize drawable = window->drawableSize();
    Log::Info("[window] " + std::to_string(width) + "x" + std::to_string(height) + " window, drawable " +
              std::to_string(drawable.width) + "x" + std::to_string(drawable.height) + " pixels, vsync " +
              (window->vsync_ ? "on" : "off"));
    return window;
}

PixelSize Window::drawableSize() const {
    PixelSize size;
    Sdl().GL_GetDrawableSize(native_->window, &size.width, &size.height);
    return size;
}

float Window::pixelsPerPoint() const {
    int points = 0, unused = 0;
    Sdl().GetWindowSize(native_->window, &points, &unused);
    // A drawable 1080 pixels wide in a window of 540 points gives 2. A width of zero gives 1
    // instead of a division by zero.
    return points > 0 ? static_cast<float>(drawableSize().width) / static_cast<float>(points) : 1.0f;
}

bool Window::fullscreen() const {
    // The desktop fullscreen mask includes SDL's plain fullscreen bit, so either mode counts.
    return (Sdl().GetWindowFlags(native_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
    if (Sdl().SetWindowFullscreen(native_->window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("[window] cannot switch fullscreen: ") + Sdl().GetError());
}

void Window::SetSize(int width, int height) {
    Sdl().SetWindowSize(native_->window, std::max(width, 1), std::max(height, 1));
}

void Window::Swap() {
    Sdl().GL_SwapWindow(native_->window);
}

void Window::PollEvents() {
    SDL_Event event;
    while (Sdl().PollEvent(&event)) {
        // Close requests are taken out before the hooks, so neither a hook nor the sink can see or
        // hold them back.
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            closeRequested_ = true;
            continue;
        }
        // Only this window's focus counts: a window closed a moment ago may still have events queued.
        const bool mine =
            event.type == SDL_WINDOWEVENT && event.window.windowID == Sdl().GetWindowID(native_->window);
        if (mine && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            focused_ = false;
        if (mine && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            focused_ = true;
        bool kept = false;
        // The hook is called on the left of the ||, so each hook sees the event even after an
        // earlier one has kept it.
        for (const EventHook& hook : hooks_)
            kept = hook(event) || kept;
        if (kept)
            continue;
        // Key repeats are excluded, or holding F11 would flip the mode again and again; they go on
        // to the sink.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            ToggleFullscreen();
            continue;
        }
        if (sink_)
            sink_(event);
    }
}

void* Window::nativeWindow() const {
    return native_->window;
}

void* Window::glContext() const {
    return native_->context;
}

}  // namespace platform
