#pragma once
// The interface drawn alone into a picture, without a display: for tests of the drawing and for
// looking at a layout. It makes its own hidden OpenGL context (SDL's offscreen video driver when
// no video driver is running yet), so it is not for a frame of the windowed game.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/ui/UiRenderer.h"

namespace platform {

class World;
struct Screen;

struct UiPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
    // The colour at a screen point in pixels, y growing upwards as everywhere in the interface.
    glm::vec4 At(int x, int y) const;
};

// A hidden context with a framebuffer of one size and a renderer, for drawing many pictures.
class UiOffscreenDrawer {
public:
    UiOffscreenDrawer();
    ~UiOffscreenDrawer();
    UiOffscreenDrawer(const UiOffscreenDrawer&) = delete;
    UiOffscreenDrawer& operator=(const UiOffscreenDrawer&) = delete;

    // False, saying why, when there is no GL or the renderer cannot start.
    bool Open(const Screen& screen, const UiRendererOptions& options, std::string* error);
    // Clears to `background` and draws the world's canvases; Read takes the picture.
    void Draw(World& world, glm::vec4 background);
    UiPicture Read();
    const UiRenderer& renderer() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One picture of the world's canvases over `background`; nullopt, saying why, when there is no GL.
std::optional<UiPicture> DrawUiOffscreen(World& world, const Screen& screen, const UiRendererOptions& options,
                                         glm::vec4 background, std::string* error);
bool WritePng(const UiPicture& picture, const std::filesystem::path& file);

}  // namespace platform
