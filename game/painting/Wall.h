#pragma once
// A wall of a house: it takes paint, and once complete pays its reward to the player, leaves
// the paintable layer, reports to its wall master and removes its own behaviour.

#include <string_view>

#include "game/painting/PaintColor.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Painter;
class WallMaster;

class Wall : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Wall";
    static void Describe(platform::TypeBuilder<Wall>& type);

    platform::Handle<Painter> currenctPainter;  // the painter that claimed the wall
    float completedPercentage = 0.0f;
    bool completed = false;
    platform::Handle<WallMaster> wallMaster;
    int completeReward = 5;

    // Returns the wall's progress after the paint.
    virtual float Paint(float amount);
    virtual float Paint(float amount, Painter* painter);
    // Pays, leaves the paintable layer, reports and removes the wall's behaviour; once.
    virtual void Completed();
    virtual void SetMaterials(PaintColor paintColor);

    // A wall whose behaviour is gone (or going at the end of this frame) counts as none.
    static bool IsGone(const Wall* wall) { return !wall || wall->IsBeingDestroyed(); }

protected:
    void InformWallMaster();
};

}  // namespace game
