#pragma once
// Reads what a frame draws out of the world: mesh renderers (one item per material), the
// particles of particle systems, and line renderers as camera-facing ribbons. It holds no GPU
// state, so it runs (and is tested) without a window.

#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Object.h"
#include "platform/gfx/CharacterPose.h"
#include "platform/gfx/DrawBatches.h"

namespace platform {
class Animator;
class LineRenderer;
class Material;
class MeshRenderer;
class ParticleSystem;
class SceneObject;
class World;
}  // namespace platform

namespace platform::gfx {

struct ParticleInstance {
    glm::vec4 positionSize{0.0f};  // world position, size
    glm::vec4 color{1.0f};
};

struct RibbonVertex {
    glm::vec3 position{0.0f};
    float across = 0.0f;  // -1 at one edge of the ribbon, +1 at the other
    glm::vec4 color{1.0f};
};

class SceneGather {
public:
    // `deltaTime` (scaled) advances the characters' walk cycles.
    void Collect(const World& world, const glm::vec3& cameraPosition, float deltaTime);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<ParticleInstance>& particles() const { return particles_; }
    // Two triangles per line segment.
    const std::vector<RibbonVertex>& ribbons() const { return ribbons_; }
    // Texture names that materials asked for; a DrawItem's texture n is textureNames()[n - 1].
    const std::vector<std::string>& textureNames() const { return textureNames_; }

private:
    struct PosedCharacter {
        const SceneObject* root;
        glm::mat4 change;  // from the root's drawn frame back to the world
    };
    struct PoserState {
        Handle<Animator> animator;
        CharacterPoser poser;
        bool seen = false;
    };

    void CollectPoses(const World& world, float deltaTime);
    const glm::mat4* PoseFor(const SceneObject& object) const;
    void AddMesh(const SceneObject& object, const MeshRenderer& renderer, const glm::mat4& model,
                 const glm::vec3& cameraPosition);
    void AddParticles(const ParticleSystem& system);
    void AddLine(const SceneObject& object, const LineRenderer& line, const glm::vec3& cameraPosition);
    int TextureSlot(const std::string& name);
    ShaderKind ShaderOf(const Material& material);
    void WarnOnce(const std::string& key, const std::string& text);

    std::vector<DrawItem> items_;
    std::vector<ParticleInstance> particles_;
    std::vector<RibbonVertex> ribbons_;
    std::vector<glm::vec3> linePoints_;
    std::vector<std::string> textureNames_;
    std::vector<PosedCharacter> posed_;
    std::vector<PoserState> posers_;
    std::unordered_set<std::string> warned_;
};

// "Root/Child/Object", for messages.
std::string ObjectPath(const SceneObject& object);

}  // namespace platform::gfx
