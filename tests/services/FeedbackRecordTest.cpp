// What the game played is recorded for its tests, but only the latest plays: hours of play must
// not grow the record.

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "platform/feedback/Audio.h"
#include "platform/feedback/Haptics.h"

namespace {

TEST(FeedbackRecord, KeepsOnlyTheLatestPlaysInOrder) {
    platform::Haptics haptics;
    platform::Audio audio;
    const std::size_t plays = platform::Haptics::kKeptPlays * 3 + 5;
    for (std::size_t i = 0; i < plays; ++i) {
        haptics.Play(i + 1 == plays ? platform::HapticPreset::Selection
                                    : platform::HapticPreset::MediumImpact);
        audio.Play("Source", platform::AudioClip{"clip" + std::to_string(i)}, 1.0f);
    }
    ASSERT_EQ(haptics.Played().size(), platform::Haptics::kKeptPlays);
    EXPECT_EQ(haptics.Played().back(), platform::HapticPreset::Selection);
    ASSERT_EQ(audio.Played().size(), platform::Audio::kKeptPlays);
    EXPECT_EQ(audio.Played().back().clip, "clip" + std::to_string(plays - 1));
    EXPECT_EQ(audio.Played().front().clip, "clip" + std::to_string(plays - platform::Audio::kKeptPlays));
}

}  // namespace
