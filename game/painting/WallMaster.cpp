/*
 * Tracks the walls a house still needs painted and finishes the house when none is left. Walls
 * enter through AddWall or the remainingWalls field and leave through CompletedWall, which is also
 * the one place that checks for the end. Finishing sets its flag before alerting the owner and
 * calling the subclass hook, so it runs once.
 */
#include "game/painting/WallMaster.h"

#include <algorithm>
#include <optional>

#include "game/painting/HouseOwner.h"
#include "game/painting/Painter.h"
#include "game/painting/Wall.h"
#include "game/services/MiscUtil.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void WallMaster::Describe(platform::TypeBuilder<WallMaster>& type) {
    type.Field("remainingWalls", &WallMaster::remainingWalls)
        .Field("owner", &WallMaster::owner)
        .Field("setMaterialOnAdd", &WallMaster::setMaterialOnAdd)
        .Field("paintColor", &WallMaster::paintColor);
}

void WallMaster::OnCreated() {
    instance = this;
}

void WallMaster::AddWall(Wall* newWall) {
    if (!newWall)
        return;
    // Dropping an older entry first keeps a wall from being listed twice: adding A to [A, B] gives
    // [B, A].
    std::erase(remainingWalls, platform::Handle<Wall>(newWall));
    remainingWalls.emplace_back(newWall);
    if (setMaterialOnAdd)
        newWall->SetMaterials(paintColor);
}

void WallMaster::CompletedWall(Wall* completedWall) {
    // A wall reports before it is marked for destruction, so IsGone would still count it as left;
    // it must be erased before CheckFinish looks.
    std::erase(remainingWalls, platform::Handle<Wall>(completedWall));
    ++completedCount_;
    CheckFinish();
}

void WallMaster::CheckFinish() {
    // Walls destroyed without completing leave nothing to paint behind them.
    const bool anyLeft =
        std::any_of(remainingWalls.begin(), remainingWalls.end(),
                    [](const platform::Handle<Wall>& wall) { return !Wall::IsGone(wall.get()); });
    if (!anyLeft && !completed_)
        OnAllCompleted();
}

void WallMaster::OnAllCompleted() {
    platform::Log::Info("Level finished");
    completed_ = true;
    TriggerHouseOwner();
    PostOnAllComplete();
}

void WallMaster::TriggerHouseOwner() {
    HouseOwner* houseOwner = owner.get();
    if (!houseOwner)
        return;
    houseOwner->OnPaintEnd();
    // The hint arrows join here: the object of every active HintBehaviour is switched off.
}

Wall* WallMaster::GetRandomWall() {
    if (completed_ || remainingWalls.empty())
        return nullptr;
    // Each try draws from the whole list, gone and claimed walls included, so null can come back
    // while a free wall remains.
    for (int i = 0; i < kRandomWallTries; ++i) {
        const std::optional<platform::Handle<Wall>> pick = MiscUtil::ChooseRandomlyMoreRandom(remainingWalls);
        Wall* wall = pick ? pick->get() : nullptr;
        if (!Wall::IsGone(wall) && !wall->currenctPainter)
            return wall;
    }
    return nullptr;
}

}  // namespace game
