#pragma once
// One level of a hired worker: tank size, paint per second, speed and upgrade price.

#include <string_view>

#include "platform/content/DataAsset.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class WorkerLevel final : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "WorkerLevel";
    static void Describe(platform::TypeBuilder<WorkerLevel>& type);

    float maxPaintInTank = 0.0f;
    float paintAmountPerAction = 0.0f;
    float movingSpeed = 0.0f;  // the navigation agent's walking speed, units per second
    int price = 0;             // of upgrading to this level
    int level = 0;             // shown by the upgrade panel
};

}  // namespace game
