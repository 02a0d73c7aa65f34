/*
 * Runs the pour that fills buckets one after another under a pipe. Each physics step CheckObjects
 * casts the pour, sets where the column lands and hands bucket work to FillBuckets, a small state
 * machine over busy_, busyCounter, afterComplete and currentBucket_. With no bucket it waits,
 * creates one, fills it over many steps and releases it to the stack or to the side, which starts
 * the next wait. A colour change reaches the stream and the splash at once, but a bucket only when
 * it is created.
 */
#include "game/supply/DroppingFillerLiquid.h"

#include <algorithm>

#include "game/painting/PaintMaterialBank.h"
#include "game/painting/Painter.h"
#include "game/supply/BucketStack.h"
#include "game/supply/FillableCollectiblePaint.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

namespace {
constexpr float kPopScale = 0.2f;
constexpr float kPopSeconds = 0.2f;
constexpr float kPushMin = 1.0f;
constexpr float kPushMax = 2.0f;
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void DroppingFillerLiquid::Describe(platform::TypeBuilder<DroppingFillerLiquid>& type) {
    type.Inherit<FallingPaint>()
        .Field("bucketTemplate", &DroppingFillerLiquid::bucketTemplate)
        .Field("bucketFillPeriod", &DroppingFillerLiquid::bucketFillPeriod, 0.0f, 3600.0f)
        .Field("bucketStack", &DroppingFillerLiquid::bucketStack)
        .Field("paintColor", &DroppingFillerLiquid::paintColor)
        .Operation("SetColor", &DroppingFillerLiquid::SetColor)
        .Operation("FindAndSetColor", &DroppingFillerLiquid::FindAndSetColor);
}

void DroppingFillerLiquid::OnFirstActive() {
    busyCounter = kFilledBusyPeriod;
    // A period of 2 seconds gives 0.5 of a bucket per second; a period of 0 falls back to 1
    // instead of dividing by zero.
    bucketFillFrequency = bucketFillPeriod > 0.0f ? 1.0f / bucketFillPeriod : 1.0f;
    bucketLayer_ = engine().content().layers().IndexOf("Bucket");
    const int ground = engine().content().layers().IndexOf("Ground");
    InitAndClose(ground >= 0 ? platform::LayerMask::Of({ground}) : platform::LayerMask{0});
    PreloadBuckets();
}

// As many buckets as the stack holds, and the one under the pour, are made now: play then only
// takes them out of the pool and puts them back.
void DroppingFillerLiquid::PreloadBuckets() {
    if (!bucketTemplate)
        return;
    const BucketStack* stack = bucketStack.get();
    // A stack of 3 rows and 3 columns gives 1 + 9 = 10 buckets. Adding the number already waiting
    // lets pipes that share a template each ask for their own.
    const int held = 1 + (stack ? std::max(stack->rows, 0) * std::max(stack->columns, 0) : 0);
    platform::ObjectPool& pool = engine().pool();
    pool.Preload(bucketTemplate, static_cast<int>(pool.WaitingCount(bucketTemplate)) + held);
}

FillableCollectiblePaint* DroppingFillerLiquid::currentBucket() const {
    FillableCollectiblePaint* bucket = currentBucket_.get();
    // A bucket taken this frame is still there until the frame ends, but is no longer ours.
    return bucket && !bucket->used() ? bucket : nullptr;
}

void DroppingFillerLiquid::CheckObjects() {
    platform::RayHit hit;
    if (!CastPour(hit)) {
        LandOnGround();
        MoveParticle(groundPos().y);
        ParticleSwitch(false);
        FillBuckets(false);
        return;
    }
    LandOn(hit.point.y);
    if (hit.object->layer() == bucketLayer_) {
        FillBuckets(true);
        return;
    }
    // Buckets wait while something else stands under the pour.
    if (Painter* painter = hit.object->GetComponentInParent<Painter>()) {
        // The ratios passed here add up to 1 over a second, which is the ratio a full bucket
        // passes through its trigger. FillBuckets is not called on this path, so busyCounter
        // stands still too.
        painter->AddPaintByRatio(time().DeltaTime());
        MoveParticle(hit.point.y);
        ShowSplash(true);
    }
}

// Does one thing per call: counts down a wait, fills, creates a bucket or starts a wait. The call
// that ends a wait does nothing more, so the next action comes one physics step later.
void DroppingFillerLiquid::FillBuckets(bool hitBucket) {
    if (busy_) {
        busyCounter -= time().DeltaTime();
        if (busyCounter <= 0.0f) {
            busy_ = false;
            busyCounter = kUnfilledBusyPeriod;
        }
        return;
    }
    // A bucket cuts the column short of its full length, so a hit on one has to count by itself.
    // With nothing hit, the paint must first reach the ground.
    if (!hitBucket && !IsFullyOpen())
        return;
    if (currentBucket()) {
        FillCurrentBucket();
        return;
    }
    if (afterComplete) {
        CreateNewBucket();
        // Cleared even when no bucket could be made, so a missing template is tried and logged
        // again after another wait, not on each step.
        afterComplete = false;
        return;
    }
    // Reached when a bucket was taken before it was released, or at the very start. After a
    // release afterComplete is already true, so the wait is not served twice.
    busy_ = true;
    busyCounter = kUnfilledBusyPeriod;
    afterComplete = true;
}

void DroppingFillerLiquid::FillCurrentBucket() {
    // Fill keeps returning true for a full bucket, which is how a bucket that found no free slot
    // gets its release tried again.
    if (currentBucket()->Fill(bucketFillFrequency * time().DeltaTime()))
        ReleaseFullBucket();
}

void DroppingFillerLiquid::ReleaseFullBucket() {
    platform::SceneObject& bucket = currentBucket()->object();
    if (BucketStack* stack = bucketStack.get()) {
        if (!stack->CheckAvailable()) {
            // The full bucket waits under the pour; the release is tried after every wait.
            busy_ = true;
            busyCounter = kFilledBusyPeriod;
            return;
        }
        stack->AddObject(&bucket);
    } else {
        const glm::quat turn =
            platform::math::AngleAxis(platform::Random::Range(0.0f, 360.0f), platform::math::kUp);
        // Turning the forward vector about the up axis keeps the push level, 1 to 2 units long in
        // a random direction. The slide lasts as long as the wait that follows.
        const glm::vec3 aside =
            turn * glm::vec3(0.0f, 0.0f, 1.0f) * platform::Random::Range(kPushMin, kPushMax);
        engine().tweens().MoveTo(bucket, bucket.position() + aside, kFilledBusyPeriod);
    }
    currentBucket_ = nullptr;
    busyCounter = kFilledBusyPeriod;
    busy_ = true;
    afterComplete = true;
}

void DroppingFillerLiquid::CreateNewBucket() {
    busy_ = false;
    if (!bucketTemplate) {
        platform::Log::Error("[supply] the bucket filler \"" + object().name() + "\" has no bucket template");
        return;
    }
    // Taken buckets go back to the pool: once the pipes have run a while a new one is an old one.
    platform::SceneObject* copy =
        engine().pool().Spawn(bucketTemplate, groundPos() + platform::math::kUp * kBucketLift, kNoRotation);
    auto* bucket = copy->GetComponent<FillableCollectiblePaint>();
    if (!bucket) {
        platform::Log::Error("[supply] the bucket template of \"" + object().name() +
                             "\" has no FillableCollectiblePaint");
        engine().pool().Recycle(*copy);
        return;
    }
    currentBucket_ = bucket;
    // The full scale must be read before the shrink, because it is the tween's target: a scale of
    // 1 drops to 0.2 and grows back to 1.
    const glm::vec3 scale = copy->localScale();
    copy->SetLocalScale(scale * kPopScale);
    engine().tweens().ScaleTo(*copy, scale, kPopSeconds).SetEase(platform::Ease::OutBounce);
    bucket->SetColor(paintColor);
}

void DroppingFillerLiquid::SetColor(PaintColor color) {
    const PaintMaterialBank* bank = PaintMaterialBank::instance.get();
    if (!bank)
        return;
    paintColor = color;
    if (auto* stream = object().GetComponentInChildren<platform::MeshRenderer>(true))
        stream->SetSharedMaterial(bank->GetFlowMaterial(color));
    if (platform::SceneObject* splash = hitParticle.get()) {
        if (auto* system = splash->GetComponent<platform::ParticleSystem>())
            system->startColor = bank->GetParticleColor(color);
    }
}

void DroppingFillerLiquid::FindAndSetColor() {
    if (const PaintMaterialBank* bank = PaintMaterialBank::instance.get())
        SetColor(bank->paintColor0);
}

}  // namespace game
