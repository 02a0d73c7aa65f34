#pragma once
// A designer field holding a tween's easing curve, written by name in content ("OutBack").

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/FieldReaders.h"
#include "platform/tween/Easing.h"

namespace game {

struct TweenEase {
    platform::Ease value = platform::Ease::Linear;
};

// Found by argument-dependent look-up from the content loader's field table.
bool ReadField(TweenEase& out, const nlohmann::json& value, platform::ContentContext& context);

}  // namespace game

template <>
inline std::string platform::FieldTypeName<game::TweenEase>() {
    return "easing";
}
