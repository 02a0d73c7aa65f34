#include "platform/feedback/Haptics.h"

namespace platform {

void Haptics::Play(HapticPreset preset) {
    if (!enabled_ || preset == HapticPreset::None)
        return;
    played_.push_back(preset);
    if (output_)
        output_->Play(preset);
}

}  // namespace platform
