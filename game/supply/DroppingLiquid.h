#pragma once
// A decorative pour: a column of paint with no buckets that ends on whatever is under it,
// splashes there, and pours `fillSpeed` tank units per second into a painter standing under it.
// Its look is the scene's own: the level's colour does not change it.

#include <string_view>

#include "game/supply/FallingPaint.h"

namespace game {

class DroppingLiquid : public FallingPaint {
public:
    static constexpr std::string_view kTypeName = "DroppingLiquid";
    static void Describe(platform::TypeBuilder<DroppingLiquid>& type);

protected:
    void OnFirstActive() override;
    void CheckObjects() override;
};

}  // namespace game
