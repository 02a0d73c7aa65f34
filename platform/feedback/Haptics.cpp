/*
 * Records a preset unless it is None or the switch is off, then sends it to the output, if set.
 */
#include "platform/feedback/Haptics.h"

namespace platform {

void Haptics::Play(HapticPreset preset) {
    if (!enabled_ || preset == HapticPreset::None)
        return;
    if (played_.size() == kKeptPlays)
        played_.erase(played_.begin());
    played_.push_back(preset);
    if (output_)
        output_->Play(preset);
}

}  // namespace platform
