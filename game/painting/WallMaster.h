#pragma once
// The house: the walls still to paint. When its last wall completes the house is finished:
// the owner comes to pay and the hint arrows go.

#include <string_view>
#include <vector>

#include "game/painting/PaintColor.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class HouseOwner;
class Wall;

class WallMaster : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "WallMaster";
    static void Describe(platform::TypeBuilder<WallMaster>& type);

    // Random picks before a house whose walls are all claimed gives up.
    static constexpr int kRandomWallTries = 19;

    // The wall master created last.
    static inline platform::Handle<WallMaster> instance;

    std::vector<platform::Handle<Wall>> remainingWalls;
    platform::Handle<HouseOwner> owner;
    bool setMaterialOnAdd = false;
    PaintColor paintColor = PaintColor::RED;

    // Lists the wall once, last; colours it when setMaterialOnAdd.
    void AddWall(Wall* newWall);
    void SetColor(PaintColor color) { paintColor = color; }
    void CompletedWall(Wall* completedWall);
    // An unclaimed remaining wall, or none.
    Wall* GetRandomWall();

    bool completed() const { return completed_; }
    int completedCount() const { return completedCount_; }

protected:
    void OnCreated() override;
    virtual void PostOnAllComplete() {}

private:
    void CheckFinish();
    void OnAllCompleted();
    void TriggerHouseOwner();

    int completedCount_ = 0;
    bool completed_ = false;
};

}  // namespace game
