#pragma once
// What the pipe's pour and the decorative pour share: a column of paint that grows from closed
// to its authored length along its own local y axis (its up axis points the way the paint
// falls), ends on whatever it meets, and shows a splash where it lands. Each physics step the
// column grows, the subclass looks at what lies under the spout (CheckObjects), and the
// length is clamped to end there.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class FallingPaint : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FallingPaint";
    static void Describe(platform::TypeBuilder<FallingPaint>& type);

    // Rays look this far along the pour.
    static constexpr float kReach = 5.0f;

    float closedScaleY = 0.01f;  // length of the closed column
    bool flowInBegin = false;
    float flowSpeed = 2.0f;        // growth of the length per second
    platform::LayerMask fillMask;  // what the pour can land on
    float fillSpeed = 1.0f;
    platform::Handle<platform::SceneObject> hitParticle;  // the splash

    float scaleY() const { return scaleY_; }
    float fullScaleY() const { return scaleY0_; }
    // The ground point under the spout, measured when the column started.
    const glm::vec3& groundPos() const { return groundPos_; }

protected:
    void OnPhysicsStep() override;

    // Records the full length, closes the column and measures the ground under the spout on
    // the given layers.
    void InitAndClose(platform::LayerMask groundMask);
    // The pour's look at what lies under the spout, once per physics step.
    virtual void CheckObjects() = 0;
    // The ray along the pour against fillMask.
    bool CastPour(platform::RayHit& hit) const;
    // The drop from the spout to a height.
    float DropTo(float y) const;
    void MoveParticle(float hitY);
    void ParticleSwitch(bool tankBelow);
    void ShowSplash(bool on);
    void LandOn(float y) { YDif = DropTo(y); }
    void LandOnGround();
    bool IsFullyOpen() const { return scaleY_ >= scaleY0_; }

private:
    float GetCurrentMaxScale() const;

    float scaleY_ = 0.0f;
    float scaleY0_ = 1.0f;
    float beginYDif = 1.0f;
    float YDif = 1.0f;
    glm::vec3 startPos{0.0f};
    glm::vec3 groundPos_{0.0f};
};

}  // namespace game
