#pragma once
// A paint bucket: a painter (tagged "Player" or "Worker") that walks into it gets its paint and
// the bucket is gone (a bucket from the object pool goes back to it, and comes out again as a
// new one). Through its trigger the painter gets a share of its own tank (a full
// bucket refills 0.36 of it); through a solid collision it gets the bucket's paint as an
// amount, with the "bucket taken" effect. A bucket gives paint once.
//
// The bucket's first child is the paint inside it and its second child its body: the colour
// pass gives the body the bucket material and the paint inside the flowing paint of the colour.

#include <string_view>

#include <glm/vec3.hpp>

#include "game/painting/PaintColor.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Painter;

class CollectiblePaint : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CollectiblePaint";
    static void Describe(platform::TypeBuilder<CollectiblePaint>& type);

    // The pooled effect played when a bucket is taken by a collision.
    static constexpr int kTakenEffect = 1;

    float amount = 1.0f;  // paint of a full bucket, in tank units
    PaintColor paintColor = PaintColor::RED;

    // The paint the bucket holds now.
    virtual float GetFillAmount() const { return amount; }
    // Colours the body and the paint inside; without a paint bank nothing changes.
    void SetColor(PaintColor color);
    bool used() const { return used_; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    // Back to the bucket as it was made, for a pooled bucket that comes out again.
    virtual void Renew();
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionStart(platform::Collider& other) override;

private:
    // The painter of a contact that may take the bucket, or null.
    Painter* TakerOf(platform::Collider& other) const;
    // The share of a full bucket this one holds (0 for a bucket of no paint at all).
    float FillRatio() const;
    void UseUp();

    bool used_ = false;
    glm::vec3 madeScale_{1.0f};
};

}  // namespace game
