#pragma once
// Draws a World through its main camera with OpenGL 3.3: a sun with a soft shadow map, sky and
// ground behind everything, instanced meshes, ribbons for lines and soft particles. It needs a
// current GL context (the window's) for its whole life.

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/RenderLook.h"

namespace platform {
class World;
}

namespace platform::gfx {

struct RendererOptions {
    // Unset: 4 on a GPU; a software rasteriser smooths edges after the frame instead (0), as
    // multisampling costs it about double. 0 or 1: no multisampling.
    std::optional<int> msaaSamples;
    int shadowMapSize = 2048;  // a software rasteriser uses at most 1024
    RenderLook look;
};

// What the last frame cost the GPU, in calls and things drawn.
struct RenderStats {
    int drawCalls = 0;
    int batches = 0;    // instanced mesh draws of the main pass
    int instances = 0;  // meshes drawn (one per renderer and material)
    int particles = 0;
    int ribbonSegments = 0;
};

class WorldRenderer {
public:
    // Compiles the shaders and makes the GPU resources. nullptr with the reason in `error`.
    static std::unique_ptr<WorldRenderer> Create(const RendererOptions& options, std::string* error);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Draws the world into the window's framebuffer of width x height pixels. `deltaTime` is the
    // frame's scaled time (it moves the characters' walk cycles).
    void Render(const World& world, int width, int height, float deltaTime);
    const RenderStats& lastFrame() const { return stats_; }

private:
    struct Gpu;
    explicit WorldRenderer(const RendererOptions& options);
    std::unique_ptr<Gpu> gpu_;
    RenderStats stats_;
};

}  // namespace platform::gfx
