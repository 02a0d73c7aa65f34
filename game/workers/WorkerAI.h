#pragma once
// A hired worker painter: it paints any unfinished wall in reach every physics step and tells
// its movement when the tank is full (go painting), dry (go fetching paint) or its wall is done.
// A worker that was never hired (no stored level) removes its scene object when first active.

#include <string_view>
#include <vector>

#include "game/painting/Painter.h"
#include "game/workers/AIMovement.h"
#include "game/workers/WorkerLevel.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class WorkerAI : public Painter {
public:
    static constexpr std::string_view kTypeName = "WorkerAI";
    static void Describe(platform::TypeBuilder<WorkerAI>& type);

    // The stored level of a worker that was never hired.
    static constexpr int kNotHired = -1;

    std::vector<platform::AssetRef<WorkerLevel>> workerLevels;  // index = level

    void AddPaint(float amount) override;
    void CheckPainterStats() override;
    void SavePainterStats() override;
    void HasNoPaintLeft() override;
    bool HeedsEmptyTank() const override;
    void CompletedWall() override;

    AIMovement* aiMovement() const { return aiMovement_.get(); }

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    platform::Handle<AIMovement> aiMovement_;  // on the same object, taken on creation
};

}  // namespace game
