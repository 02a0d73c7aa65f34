#pragma once
// The house of the zero level: finishing it is remembered, so the zero level is skipped from
// then on.

#include <string_view>

#include "game/painting/WallMaster.h"

namespace game {

class ZeroWallMaster final : public WallMaster {
public:
    static constexpr std::string_view kTypeName = "ZeroWallMaster";
    static void Describe(platform::TypeBuilder<ZeroWallMaster>& type);

protected:
    void PostOnAllComplete() override;
};

}  // namespace game
