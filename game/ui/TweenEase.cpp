/*
 * Reads an easing curve from content by looking its name up in a table made from the Ease
 * enumeration itself.
 */
#include "game/ui/TweenEase.h"

#include <array>
#include <string_view>
#include <utility>

namespace game {

bool ReadField(TweenEase& out, const nlohmann::json& value, platform::ContentContext& context) {
    // Built on the first call only; entry i pairs a name with i, so the cast below restores the
    // Ease.
    static const std::array<std::pair<std::string_view, int>, platform::kEaseCount> kNames = [] {
        std::array<std::pair<std::string_view, int>, platform::kEaseCount> names{};
        for (int i = 0; i < platform::kEaseCount; ++i)
            names[i] = {platform::EaseName(static_cast<platform::Ease>(i)), i};
        return names;
    }();
    int number = 0;
    if (!platform::json_read::AsEnum(value, kNames, number, context))
        return false;
    out.value = static_cast<platform::Ease>(number);
    return true;
}

}  // namespace game
