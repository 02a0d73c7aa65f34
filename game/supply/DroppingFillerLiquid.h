#pragma once
// The pour under a pipe. With nothing below, once the column is fully open, a bucket pops up
// on the ground under it and fills; a full bucket goes to the pipe's bucket stack (or, with no
// stack, is pushed a little aside) and the next one follows. Short busy periods separate the
// steps. A painter standing under the pour gets paint straight into its tank. The pour, its
// splash and every new bucket take the filler's paint colour.

#include <string_view>

#include "game/painting/PaintColor.h"
#include "game/supply/FallingPaint.h"
#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/pool/SpawnHandle.h"

namespace game {

class BucketStack;
class FillableCollectiblePaint;

class DroppingFillerLiquid : public FallingPaint {
public:
    static constexpr std::string_view kTypeName = "DroppingFillerLiquid";
    static void Describe(platform::TypeBuilder<DroppingFillerLiquid>& type);

    // Waits before a new bucket when none is below, and after a full bucket left (or found no
    // free slot).
    static constexpr float kUnfilledBusyPeriod = 0.6f;
    static constexpr float kFilledBusyPeriod = 0.6f;
    // New buckets appear this far above the ground point.
    static constexpr float kBucketLift = 0.5f;

    platform::TemplateRef bucketTemplate;  // a FillableCollectiblePaint
    float bucketFillPeriod = 1.0f;         // seconds to fill a bucket from empty to full
    platform::Handle<BucketStack> bucketStack;
    PaintColor paintColor = PaintColor::RED;

    // Recolours the pour, its splash and later buckets; without a paint bank nothing changes.
    void SetColor(PaintColor color);
    // SetColor with the level's colour (for pipes switched on during play).
    void FindAndSetColor();

    FillableCollectiblePaint* currentBucket() const;
    bool busy() const { return busy_; }

protected:
    void OnFirstActive() override;
    void CheckObjects() override;

private:
    void PreloadBuckets();
    void FillBuckets(bool hitBucket);
    void FillCurrentBucket();
    void ReleaseFullBucket();
    void CreateNewBucket();

    int bucketLayer_ = -1;
    platform::SpawnHandle<FillableCollectiblePaint> currentBucket_;  // a taken one reads as none
    float bucketFillFrequency = 1.0f;
    bool busy_ = false;
    bool afterComplete = false;
    float busyCounter = kFilledBusyPeriod;
};

}  // namespace game
