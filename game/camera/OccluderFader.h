#pragma once
// Sits on the main camera and fades what stands between it and the painter it follows: walls,
// corners, fences and trees (colliders on the occluder layers) that reach into the view from the
// camera to any part of the painter, legs to level label, let the painter and the paint on the
// wall it works at show through, and come back once the painter is clear of them. Trim without
// a collider of its own beside a faded piece (a roof rim beside a wall) fades with it when it too
// is in the way. The fade is the renderers' own (`Renderer::fade`): materials stay shared, and
// physics and navigation are untouched.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class OccluderFader : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "OccluderFader";
    static void Describe(platform::TypeBuilder<OccluderFader>& type);

    // Room kept for this many faded objects, so a steady walk allocates nothing.
    static constexpr std::size_t kReservedOccluders = 32;

    // What is kept in sight; none: the follow camera's target on this object, read every frame,
    // so a zoom onto an upgrade station clears the view to the station instead.
    platform::Handle<platform::SceneObject> target;
    platform::LayerMask occluderMask;  // the layers that fade; walls and scenery, not characters
    float sightBottom = 0.3f;          // the view to keep clear: from this height above the target's feet
    float sightTop = 2.5f;             // to this one (the level label)
    float sightHalfWidth = 0.4f;       // and this far to either side of its middle
    float sightSpacing = 0.4f;         // between the sight lines checked from bottom to top
    float fadeAmount = 0.7f;           // share of a faded object's pixels left out
    float fadeSeconds = 0.15f;         // time to fade fully in or out

    // The object currently in the way of the view (its renderers fade towards fadeAmount).
    bool IsClearing(const platform::SceneObject& object) const;
    // How far the object is faded now, 0 when it is not faded at all.
    float FadeOf(const platform::SceneObject& object) const;
    std::size_t fadedCount() const { return occluders_.size(); }

protected:
    void OnFirstActive() override;
    void OnAfterFrame() override;
    void OnDisabled() override;

private:
    struct Occluder {
        platform::Handle<platform::SceneObject> object;
        float fade = 0.0f;
        bool inTheWay = false;
    };

    // The view to keep clear: lines from points above one another on the target to the eye.
    struct Sight {
        glm::vec3 eye{0.0f};
        glm::vec3 bottom{0.0f};  // the target's middle at sightBottom
        float rise = 0.0f;       // from one line's start to the next
        int lines = 1;
        glm::vec3 margin{0.0f};           // what a box grows by: the width, half the spacing of the lines
        glm::vec3 low{0.0f}, high{0.0f};  // the box around every line
    };

    // What a nearby piece may block, kept while none of it moved (most of a job site stands
    // still): its collider's box grown by what it and those below it draw, and the drawn trim
    // beside it.
    struct Trim {
        platform::SceneObject* object = nullptr;
        platform::Collider::Bounds box;
    };
    struct Piece {
        platform::Handle<platform::Collider> collider;
        std::uint64_t boxAt = 0;  // the world's change clock when the box was worked out
        platform::Collider::Bounds box;
        std::uint64_t trimAt = 0;  // and the trim; 0 while not yet
        std::size_t siblings = 0;
        std::vector<Trim> trim;
    };

    platform::SceneObject* Followed() const;
    void MarkInTheWay(const platform::SceneObject& followed);
    Piece& PieceOf(platform::Collider& collider);
    static void FindTrim(Piece& known, const platform::SceneObject& piece);
    void MarkTrimBeside(Piece& known, const platform::SceneObject& piece, const Sight& sight);
    static bool InTheWay(const Sight& sight, platform::Collider::Bounds box);
    void Mark(platform::SceneObject& object);
    static void Apply(platform::SceneObject& object, float fade);

    std::vector<Occluder> occluders_;
    std::vector<platform::Collider*> nearby_;
    std::unordered_map<const platform::Collider*, Piece> pieces_;
};

}  // namespace game
