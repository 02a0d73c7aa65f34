#pragma once
// Draws every active canvas of the world over the 3D picture: the window build calls Draw after
// its 3D pass, with its OpenGL 3.3 context current, into the framebuffer it will show. Shapes,
// sprites and text go through Dear ImGui's draw lists and its OpenGL 3 backend as a 2D batcher
// (in a context of its own, so developer panels may use another one).
//
// Text is set in Quicksand (the fonts-quicksand package), Medium for plain and Bold for <b>;
// sprites are the PNGs under content/sprites, by file name without ".png", plus built-in vector
// icons (see Image::sprite).

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class World;
struct Screen;

struct UiRendererOptions {
    std::filesystem::path contentDir;  // sprites are read from contentDir/sprites
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/quicksand";
};

struct UiDrawStats {
    int drawCalls = 0;
    int vertices = 0;
};

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // With the GL context current. False, saying why, when a font is missing or the GL backend
    // cannot start: a start-up failure for the window build.
    bool Init(const UiRendererOptions& options, std::string* error);
    // One frame of the interface for a framebuffer of the screen's size in pixels.
    void Draw(World& world, const Screen& screen);
    // With the GL context still current, before it goes.
    void Shutdown();

    const UiDrawStats& lastFrame() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
