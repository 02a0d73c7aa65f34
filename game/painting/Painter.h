#pragma once
// Everything that paints walls: it carries a paint tank and, every physics step its subclass
// asks, pours paint per second into the nearest unfinished wall in reach.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/painting/IKDirector.h"
#include "game/painting/PaintColor.h"
#include "game/painting/PaintTank.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class PaintTank;
class Wall;

class Painter : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Painter";
    static void Describe(platform::TypeBuilder<Painter>& type);

    // A bucket's ratio of 1 refills this share of the tank.
    static constexpr float kRatioShare = 0.36f;
    // Walls farther than this (squared units) are never chosen.
    static constexpr float kSearchLimitSquared = 100000.0f;

    std::string painterID;
    float movingSpeed = 0.0f;
    platform::Handle<Wall> currentWall;
    int level = 0;
    float maxPaintInTank = 10.0f;
    float remainigPaintInTank = 0.0f;
    float paintAmountPerAction = 10.0f;
    float checkRadius = 1.0f;
    platform::LayerMask paintableMask;  // the layers searched for walls
    PaintColor paintColor = PaintColor::RED;

    // Claims a free wall and paints it from now on; false when another painter holds it.
    bool PaintWallRequest(Wall* wall);
    // One physics step of painting currentWall.
    virtual void PaintWall();
    // Adds (or, negative, takes out) paint, kept within 0 .. maxPaintInTank.
    virtual void AddPaint(float amount);
    // AddPaint(maxPaintInTank * ratio * 0.36).
    virtual void AddPaintByRatio(float amount);
    // Sets the tank's amount without the subclass's reaction.
    void SetPaintAmount(float value);
    virtual void CheckPainterStats() {}
    virtual void SavePainterStats() {}
    virtual void HasNoPaintLeft() {}
    // Whether telling the painter again that its tank is empty would change anything (a painter
    // that overrides HasNoPaintLeft says when); when not, a step with an empty tank searches no
    // walls.
    virtual bool HeedsEmptyTank() const { return false; }
    virtual void CompletedWall() {}
    // The painter, its tank and its painting arm take the colour; only with a paint bank.
    void SetColor(PaintColor color);

    // The wall search over the walls in reach: the nearest one that is not complete and not
    // held by another painter becomes currentWall (none if there is none).
    void ChooseWall(std::span<Wall* const> inReach);

    PaintTank* paintTank() const { return paintTank_.get(); }
    IKDirector* ikDirector() const { return ikDirector_.get(); }

protected:
    void OnFirstActive() override;
    virtual void OnPaint() {}
    void FindWall();
    // A physics step's painting: the wall search, then PaintWall.
    void FindAndPaintWall();

private:
    void AdjustTankFill();

    platform::Handle<PaintTank> paintTank_;
    platform::Handle<IKDirector> ikDirector_;  // the painting arm, optional
    // Kept between steps so the search allocates nothing once warm.
    std::vector<platform::Collider*> overlaps_;
    std::vector<Wall*> inReach_;
};

}  // namespace game
