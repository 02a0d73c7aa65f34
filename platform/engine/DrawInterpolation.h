#pragma once
// Smooth drawing of a fixed physics step. The game moves its bodies in 0.02 s steps, so at 60
// frames a second about one frame in six would show no movement at all. The window's renderer
// instead draws each moved object between its poses before and after the last step, by the part
// of the next step that has already passed. Only the drawing changes: game logic, headless runs
// and the store are exactly as without it.

#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

class SceneObject;
class World;

class DrawInterpolation {
public:
    // Off until a renderer asks for it: a run that draws nothing pays nothing.
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Around every physics step: the poses of every top-level object before and after it.
    void BeforeStep(const World& world);
    void AfterStep(const World& world);
    // Once the frame's steps are done: `fraction` (0 to 1) of the next step has passed.
    void EndFrame(const World& world, float fraction);
    // A scene load: nothing is drawn between poses of different scenes.
    void Clear();

    // The world-space correction that moves `object` (or the top-level object it hangs from)
    // from where it is to where it is drawn; nullptr where it is drawn as it is.
    const glm::mat4* CorrectionFor(const SceneObject& object) const;

    // A jump longer than this in one step is a teleport: drawn at once, not slid.
    static constexpr float kTeleportDistance = 3.0f;

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Track {
        Pose before, after;
        bool stepped = false;  // has both poses of its last step
    };

    // Both sorted by object, rebuilt in place: after the first steps a step allocates nothing.
    using Tracked = std::pair<const SceneObject*, Track>;
    using Corrected = std::pair<const SceneObject*, glm::mat4>;
    Track* FindTrack(const SceneObject* object);

    bool enabled_ = false;
    std::vector<Tracked> tracks_;
    std::vector<Corrected> corrections_;
};

}  // namespace platform
