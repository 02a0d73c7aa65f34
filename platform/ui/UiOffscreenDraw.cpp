/*
 * Renders the world's canvases into a framebuffer and reads them back as an RGBA picture, which
 * can be saved as a PNG. Open builds a chain in which each step needs the one before: SDL video,
 * hidden window, GL context, entry points, framebuffer, renderer. UiOffscreenDrawer::State owns
 * that chain and takes it down in reverse. Draw and Read need a successful Open and work on
 * whichever context and framebuffer are current, so neither may be switched away before them.
 * DrawUiOffscreen runs the whole sequence for a single picture.
 */
#include "platform/ui/UiOffscreen.h"

#include <stb_image_write.h>

#include "platform/core/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/window/SdlLibrary.h"

namespace platform {

namespace {

// The few GL entry points a framebuffer and a read-back need, looked up through SDL.
struct Gl {
    void (*GenFramebuffers)(int, unsigned*) = nullptr;
    void (*DeleteFramebuffers)(int, const unsigned*) = nullptr;
    void (*BindFramebuffer)(unsigned, unsigned) = nullptr;
    void (*GenRenderbuffers)(int, unsigned*) = nullptr;
    void (*DeleteRenderbuffers)(int, const unsigned*) = nullptr;
    void (*BindRenderbuffer)(unsigned, unsigned) = nullptr;
    void (*RenderbufferStorage)(unsigned, unsigned, int, int) = nullptr;
    void (*FramebufferRenderbuffer)(unsigned, unsigned, unsigned, unsigned) = nullptr;
    unsigned (*CheckFramebufferStatus)(unsigned) = nullptr;
    void (*Viewport)(int, int, int, int) = nullptr;
    void (*ClearColor)(float, float, float, float) = nullptr;
    void (*Clear)(unsigned) = nullptr;
    void (*ReadPixels)(int, int, int, int, unsigned, unsigned, void*) = nullptr;
    void (*Finish)() = nullptr;

    // Needs a current context, so it runs after HiddenContext::Open. It stops at the first name
    // that is not found and leaves the later pointers null.
    bool Load() {
        auto get = [](auto& function, const char* name) {
            // The cast takes its type from the member being filled. Nothing checks that signature
            // against the real GL function, so the declarations above must match it.
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(Sdl().GL_GetProcAddress(name));
            return function != nullptr;
        };
        return get(GenFramebuffers, "glGenFramebuffers") && get(DeleteFramebuffers, "glDeleteFramebuffers") &&
               get(BindFramebuffer, "glBindFramebuffer") && get(GenRenderbuffers, "glGenRenderbuffers") &&
               get(DeleteRenderbuffers, "glDeleteRenderbuffers") &&
               get(BindRenderbuffer, "glBindRenderbuffer") &&
               get(RenderbufferStorage, "glRenderbufferStorage") &&
               get(FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               get(CheckFramebufferStatus, "glCheckFramebufferStatus") && get(Viewport, "glViewport") &&
               get(ClearColor, "glClearColor") && get(Clear, "glClear") && get(ReadPixels, "glReadPixels") &&
               get(Finish, "glFinish");
    }
};

// GL's own enum values under local names, to go with the entry points declared by hand.
constexpr unsigned kFramebuffer = 0x8D40;
constexpr unsigned kRenderbuffer = 0x8D41;
constexpr unsigned kRgba8 = 0x8058;
constexpr unsigned kColorAttachment0 = 0x8CE0;
constexpr unsigned kFramebufferComplete = 0x8CD5;
constexpr unsigned kColorBufferBit = 0x4000;
constexpr unsigned kRgba = 0x1908;
constexpr unsigned kUnsignedByte = 0x1401;

// Owns SDL's video, a hidden window and its context for one drawing.
class HiddenContext {
public:
    // Goes in reverse order of creation and tests each part, so it also cleans up after an Open
    // that stopped halfway. Video that was already running before Open is left running.
    ~HiddenContext() {
        if (context_)
            Sdl().GL_DeleteContext(context_);
        if (window_)
            Sdl().DestroyWindow(window_);
        if (startedVideo_)
            Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(std::string* error) {
        std::string why;
        if (!LoadSdl(&why)) {
            if (error)
                *error = "cannot load SDL2: " + why;
            return false;
        }
        if (!Sdl().WasInit(SDL_INIT_VIDEO)) {
            // The driver is chosen when video starts, so the hint has to come first. When video is
            // already running, its driver is used as it is.
            Sdl().SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
                return Fail(error, "no video driver");
            // Set only after a successful start, so the destructor does not quit a subsystem this
            // object never started.
            startedVideo_ = true;
        }
        // SDL reads these attributes when it creates the window and context, so they must be set
        // before both.
        Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // The window exists only to carry the context. Its 16 by 16 size does not limit the
        // picture, which goes into a framebuffer of its own.
        window_ = Sdl().CreateWindow("interface", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_)
            return Fail(error, "no hidden window");
        context_ = Sdl().GL_CreateContext(window_);
        if (!context_ || Sdl().GL_MakeCurrent(window_, context_) != 0)
            return Fail(error, "no OpenGL 3.3 context");
        return true;
    }

private:
    static bool Fail(std::string* error, const std::string& what) {
        if (error)
            *error = what + ": " + Sdl().GetError();
        return false;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool startedVideo_ = false;
};

}  // namespace

glm::vec4 UiPicture::At(int x, int y) const {
    // A point outside the picture reads as transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return glm::vec4(0.0f);
    // Flips y, as the rows are stored from the top: in a picture 100 high, y = 0 is row 99.
    // Widening first keeps the product out of int range limits.
    const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return glm::vec4(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
}

// The order of the members matters: `context` comes first and so is destroyed last, after the
// renderer and after the GL calls in the destructor's body.
struct UiOffscreenDrawer::State {
    HiddenContext context;
    Gl gl;
    Screen screen;
    unsigned framebuffer = 0;
    unsigned colour = 0;
    UiRenderer renderer;
    bool rendererStarted = false;

    ~State() {
        // Shutdown needs the context still current and is skipped when Init failed or was never
        // reached.
        if (rendererStarted)
            renderer.Shutdown();
        // A framebuffer name exists only once Load has succeeded, so this test also guarantees
        // that the function pointers below are set.
        if (framebuffer) {
            gl.BindFramebuffer(kFramebuffer, 0);
            gl.DeleteRenderbuffers(1, &colour);
            gl.DeleteFramebuffers(1, &framebuffer);
        }
    }
};

UiOffscreenDrawer::UiOffscreenDrawer() = default;
// Defaulted here, not in the header, because destroying the unique_ptr needs the complete State.
UiOffscreenDrawer::~UiOffscreenDrawer() = default;

bool UiOffscreenDrawer::Open(const Screen& screen, const UiRendererOptions& options, std::string* error) {
    // Opening again first closes the previous context and frees what it held.
    state_.reset();
    // Built in a local, so each early return tears down what was made so far and leaves `state_`
    // null, which is what Draw and Read assert on.
    auto state = std::make_unique<State>();
    state->screen = screen;
    if (!state->context.Open(error))
        return false;
    Gl& gl = state->gl;
    if (!gl.Load()) {
        if (error)
            *error = "the OpenGL context lacks framebuffer objects";
        return false;
    }
    gl.GenFramebuffers(1, &state->framebuffer);
    gl.BindFramebuffer(kFramebuffer, state->framebuffer);
    gl.GenRenderbuffers(1, &state->colour);
    gl.BindRenderbuffer(kRenderbuffer, state->colour);
    // Sets the storage of the renderbuffer bound just above. Its four 8-bit channels match the
    // four bytes per pixel that Read asks for.
    gl.RenderbufferStorage(kRenderbuffer, kRgba8, screen.width, screen.height);
    gl.FramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, state->colour);
    if (gl.CheckFramebufferStatus(kFramebuffer) != kFramebufferComplete) {
        if (error)
            *error = "the offscreen framebuffer is incomplete";
        return false;
    }
    // Comes after the framebuffer, with the context current, as the renderer requires.
    if (!state->renderer.Init(options, error))
        return false;
    state->rendererStarted = true;
    state_ = std::move(state);
    return true;
}

void UiOffscreenDrawer::Draw(World& world, glm::vec4 background) {
    PC_ASSERT(state_ != nullptr, "Open the offscreen drawer (and check that it opened) before drawing.");
    Gl& gl = state_->gl;
    // A new context's viewport follows its window, which is 16 by 16 here, so it is set to the
    // picture's size.
    gl.Viewport(0, 0, state_->screen.width, state_->screen.height);
    gl.ClearColor(background.x, background.y, background.z, background.w);
    gl.Clear(kColorBufferBit);
    state_->renderer.Draw(world, state_->screen);
    // Waits until GL has carried out the drawing, so the work is complete when Draw returns.
    gl.Finish();
}

UiPicture UiOffscreenDrawer::Read() {
    PC_ASSERT(state_ != nullptr, "Open the offscreen drawer (and check that it opened) before reading.");
    const Screen& screen = state_->screen;
    UiPicture picture;
    picture.width = screen.width;
    picture.height = screen.height;
    // Rows are packed without gaps: at four bytes per pixel each one is already a multiple of GL's
    // default 4-byte row alignment.
    picture.rgba.resize(static_cast<std::size_t>(screen.width) * screen.height * 4);
    state_->gl.ReadPixels(0, 0, screen.width, screen.height, kRgba, kUnsignedByte, picture.rgba.data());
    // GL reads from the bottom row up.
    const std::size_t row = static_cast<std::size_t>(screen.width) * 4;
    // Swaps rows from both ends towards the middle. With a height of 5 it swaps 0 with 4 and 1
    // with 3, and row 2 stays where it is.
    for (std::size_t y = 0; y < static_cast<std::size_t>(screen.height / 2); ++y) {
        const auto top = picture.rgba.begin() + static_cast<std::ptrdiff_t>(y * row);
        const auto bottom =
            picture.rgba.begin() +
            static_cast<std::ptrdiff_t>((static_cast<std::size_t>(screen.height) - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
    return picture;
}

const UiRenderer& UiOffscreenDrawer::renderer() const {
    PC_ASSERT(state_ != nullptr, "Open the offscreen drawer before asking for its renderer.");
    return state_->renderer;
}

// The picture holds its own copy of the pixels, so it outlives the drawer, which closes the
// context on return.
std::optional<UiPicture> DrawUiOffscreen(World& world, const Screen& screen, const UiRendererOptions& options,
                                         glm::vec4 background, std::string* error) {
    UiOffscreenDrawer drawer;
    if (!drawer.Open(screen, options, error))
        return std::nullopt;
    drawer.Draw(world, background);
    return drawer.Read();
}

bool WritePng(const UiPicture& picture, const std::filesystem::path& file) {
    // The last argument is the length of a row in bytes. stb returns 0 on failure, which becomes
    // false here.
    return stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                          picture.width * 4) != 0;
}

}  // namespace platform
