/*
 * Lets a tagged painter take a bucket's paint once, through a trigger or a collision, and then
 * sends the bucket to the pool or destroys it. Both contact handlers ask TakerOf who may take it,
 * hand over the paint and call UseUp. The used_ flag ties this together: UseUp sets it, TakerOf
 * refuses while it is set, and OnEnabled clears it through Renew when the bucket is switched on
 * again.
 */
#include "game/supply/CollectiblePaint.h"

#include "game/painting/PaintMaterialBank.h"
#include "game/painting/Painter.h"
#include "game/services/ParticleManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

namespace {
constexpr std::size_t kPaintChild = 0;
constexpr std::size_t kBodyChild = 1;

void SetMaterialOfChild(platform::SceneObject& bucket, std::size_t child,
                        const platform::MaterialPtr& material) {
    if (child >= bucket.children().size() || !material)
        return;
    if (auto* renderer = bucket.children()[child]->GetComponentInChildren<platform::Renderer>(true))
        renderer->SetSharedMaterial(material);
}
}  // namespace

void CollectiblePaint::Describe(platform::TypeBuilder<CollectiblePaint>& type) {
    type.Field("amount", &CollectiblePaint::amount, 0.0f, 1000000.0f)
        .Field("paintColor", &CollectiblePaint::paintColor)
        .Operation("SetColor", &CollectiblePaint::SetColor);
}

void CollectiblePaint::SetColor(PaintColor color) {
    const PaintMaterialBank* bank = PaintMaterialBank::instance.get();
    if (!bank)
        return;
    paintColor = color;
    SetMaterialOfChild(object(), kBodyChild, bank->GetBucketMaterial(color));
    SetMaterialOfChild(object(), kPaintChild, bank->GetFlowMaterial(color));
}

Painter* CollectiblePaint::TakerOf(platform::Collider& other) const {
    if (used_)
        return nullptr;
    platform::SceneObject& taker = other.object();
    if (!taker.CompareTag("Player") && !taker.CompareTag("Worker"))
        return nullptr;
    return taker.GetComponent<Painter>();
}

float CollectiblePaint::FillRatio() const {
    // An amount of 2 with 1 left gives 0.5; the test keeps an amount of 0 from dividing by zero.
    return amount > 0.0f ? GetFillAmount() / amount : 0.0f;
}

void CollectiblePaint::OnCreated() {
    madeScale_ = object().localScale();
}

void CollectiblePaint::OnEnabled() {
    // A bucket that was never taken keeps its state when it is switched on.
    if (used_)
        Renew();
}

void CollectiblePaint::Renew() {
    used_ = false;
    // The filler shrinks a new bucket for its pop, so one taken while still growing could
    // otherwise come back small.
    object().SetLocalScale(madeScale_);
}

void CollectiblePaint::UseUp() {
    // Set before the recycle, so a second contact in the same step finds no taker.
    used_ = true;
    if (!engine().pool().Recycle(object()))
        world().Destroy(&object());
}

void CollectiblePaint::OnTriggerEnter(platform::Collider& other) {
    Painter* painter = TakerOf(other);
    if (!painter)
        return;
    painter->AddPaintByRatio(FillRatio());
    UseUp();
}

void CollectiblePaint::OnCollisionStart(platform::Collider& other) {
    Painter* painter = TakerOf(other);
    if (!painter)
        return;
    painter->AddPaint(GetFillAmount());
    UseUp();
    if (ParticleManager* effects = ParticleManager::Instance.get())
        effects->CallEffect(kTakenEffect, object().position(), paintColor);
}

}  // namespace game
