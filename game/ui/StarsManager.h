#pragma once
// A row of stars that pulse and fill one after another, 0.2 s apart.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class StarsManager : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "StarsManager";
    static void Describe(platform::TypeBuilder<StarsManager>& type);

    static constexpr float kPulseTime = 0.2f;  // out, and the same back
    static constexpr float kPulseScale = 1.5f;

    std::string filledStar;  // sprite
    std::vector<platform::Handle<platform::Image>> starImages;
    // Stars to fill when the row first shows (0: wait for FillStars).
    int fillOnStart = 0;

    void FillStars(int count);

protected:
    void OnFirstActive() override;
};

}  // namespace game
