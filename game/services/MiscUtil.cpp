/*
 * Seeds each shuffle by advancing the shared random generator one draw.
 */
#include "game/services/MiscUtil.h"

namespace game::MiscUtil::detail {

std::uint32_t ShuffleSeed() {
    return static_cast<std::uint32_t>(platform::Random::Generator()());
}

}  // namespace game::MiscUtil::detail
