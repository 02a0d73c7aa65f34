// Vibrations: the player's setting, the presets each kind is felt as, and the cool-down of the
// stream haptics.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/services/VibrationHandler.h"
#include "tests/support/TestEngine.h"

using game::HapticTypes;
using game::VibrationHandler;
using platform::HapticPreset;
using testing_support::TestEngine;
using Presets = std::vector<HapticPreset>;

namespace {

// Runs the vibration handler against the engine's record of haptics. MakeHandler adds a handler
// and steps one frame, after which the stored setting has been taken in; a test therefore stores
// the value first or calls CheckPreferenceChange afterwards. The tests then trigger vibrations and
// compare Played() in call order, where painting appears as Selection and collecting as
// LightImpact. Those two and the amplitude form pass through a cool-down per key, while a plain
// Vibrate does not.
VibrationHandler& MakeHandler(TestEngine& t) {
    auto* handler = t.world().CreateObject("Services").AddComponent<VibrationHandler>();
    t.Frame();
    return *handler;
}

struct SettingCase {
    // Empty leaves the key unwritten, which is a case of its own: vibration is then allowed,
    // whereas a stored 0 forbids it.
    std::optional<int> vibrateOn;
    bool allowed;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << "VibrateOn " << (c.vibrateOn ? std::to_string(*c.vibrateOn) : "none") << " allowed " << c.allowed;
}

class VibrationSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(VibrationSetting, DecidesWhetherAnyHapticPlays) {
    TestEngine t;
    // Has to come before MakeHandler, whose frame already fixes allowedToVibrate.
    if (GetParam().vibrateOn)
        t->store().SetInt("VibrateOn", *GetParam().vibrateOn);
    VibrationHandler& handler = MakeHandler(t);
    EXPECT_EQ(handler.allowedToVibrate, GetParam().allowed);
    EXPECT_EQ(t->haptics().IsEnabled(), GetParam().allowed);

    // No time passes between these four calls. All of them can still play because the three that
    // have a cool-down use different keys.
    handler.Vibrate(HapticTypes::Success);
    handler.PaintVibrate();
    handler.CollectVibrate();
    handler.VibrateWithAmplitude(HapticTypes::HeavyImpact, 1.0f);
    const Presets all{HapticPreset::Success, HapticPreset::Selection, HapticPreset::LightImpact,
                      HapticPreset::HeavyImpact};
    EXPECT_EQ(t->haptics().Played(), GetParam().allowed ? all : Presets{});
}

// Only a stored 0 switches vibration off; a missing value, 1 and even 2 leave it on.
INSTANTIATE_TEST_SUITE_P(VibrateOn, VibrationSetting,
                         ::testing::Values(SettingCase{std::nullopt, true}, SettingCase{1, true},
                                           SettingCase{0, false}, SettingCase{2, true}));

TEST(VibrationHandler, CheckPreferenceChangeFollowsTheStoredSetting) {
    TestEngine t;
    VibrationHandler& handler = MakeHandler(t);
    t->store().SetInt("VibrateOn", 0);
    // The handler started without a stored value and so was allowed to vibrate; this call makes it
    // take in the new 0.
    handler.CheckPreferenceChange();
    handler.Vibrate(HapticTypes::Selection);
    EXPECT_FALSE(handler.allowedToVibrate);
    EXPECT_TRUE(t->haptics().Played().empty());

    t->store().SetInt("VibrateOn", 1);
    handler.CheckPreferenceChange();
    handler.Vibrate(HapticTypes::Selection);
    EXPECT_EQ(t->haptics().Played(), Presets{HapticPreset::Selection});
}

TEST(VibrationHandler, EachKindIsFeltAsThePresetOfTheSameNumber) {
    TestEngine t;
    VibrationHandler& handler = MakeHandler(t);
    // Going through the enumerator list brings a newly added kind into the test without a change
    // here. The three kinds skipped below are not held to the same-number rule.
    for (const auto& [name, kind] : EnumNames(HapticTypes{})) {
        if (kind == HapticTypes::None || kind == HapticTypes::Custom || kind == HapticTypes::Collect)
            continue;
        t->haptics().ClearPlayed();
        handler.Vibrate(kind);
        ASSERT_EQ(t->haptics().Played().size(), 1u) << name;
        // The comparison is by number, so renumbering either enum on its own breaks the mapping
        // this test protects.
        EXPECT_EQ(static_cast<int>(t->haptics().Played().front()), static_cast<int>(kind)) << name;
    }
}

// Two stream haptics `gap` seconds apart: the second plays only after the 0.05 s cool-down.
struct CoolDownCase {
    float gap;
    // Haptics expected from both calls together: 1 if the second falls inside the cool-down,
    // otherwise 2.
    int played;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const CoolDownCase& c, std::ostream* os) {
    *os << "gap " << c.gap << " played " << c.played;
}

class StreamCoolDown : public ::testing::TestWithParam<std::tuple<bool, CoolDownCase>> {};

TEST_P(StreamCoolDown, LetsOneHapticThroughPerWindow) {
    const auto [painting, c] = GetParam();
    TestEngine t;
    VibrationHandler& handler = MakeHandler(t);
    auto stroke = [&] { painting ? handler.PaintVibrate() : handler.CollectVibrate(); };
    stroke();
    if (c.gap > 0.0f)
        t.RunFor(c.gap, 0.01f);
    // The engine advances in steps of 0.01 s, fine enough to put gaps of 0.04 and 0.06 on either
    // side of the 0.05 s limit. A gap of zero runs no frame at all.
    stroke();
    EXPECT_EQ(static_cast<int>(t->haptics().Played().size()), c.played);
}

INSTANTIATE_TEST_SUITE_P(PaintAndCollect, StreamCoolDown,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(CoolDownCase{0.0f, 1}, CoolDownCase{0.02f, 1},
                                                              CoolDownCase{0.04f, 1}, CoolDownCase{0.06f, 2},
                                                              CoolDownCase{0.5f, 2})),
                         [](const ::testing::TestParamInfo<std::tuple<bool, CoolDownCase>>& param) {
                             const bool painting = std::get<0>(param.param);
                             const float gapMs = std::get<1>(param.param).gap * 1000.0f;
                             // Test names cannot contain a decimal point, hence whole
                             // milliseconds. Adding 0.5 before the cast rounds to the nearest, so
                             // a product such as 19.999998 gives 20 and not 19.
                             return std::string(painting ? "Paint" : "Collect") + "After" +
                                    std::to_string(static_cast<int>(gapMs + 0.5f)) + "ms";
                         });

TEST(VibrationHandler, CoolDownsAreSeparatePerKeyAndNeverBlockAPlainVibration) {
    TestEngine t;
    VibrationHandler& handler = MakeHandler(t);
    handler.PaintVibrate();
    handler.CollectVibrate();                 // its own cool-down
    handler.Vibrate(HapticTypes::Selection);  // plain: the painting cool-down does not apply
    handler.Vibrate(HapticTypes::Selection);  // plain: no cool-down at all
    handler.VibrateWithAmplitude(HapticTypes::Selection, 0.3f);  // the key Selection, not Custom
    handler.VibrateWithAmplitude(HapticTypes::Selection, 0.9f);
    handler.PaintVibrate();
    handler.CollectVibrate();
    // Five of the eight calls play. The second amplitude call and the repeated paint and collect
    // calls are dropped, since no time has passed. The first amplitude call follows two plain
    // Selection vibrations and still plays, so plain ones do not start a cool-down for that key.
    EXPECT_EQ(t->haptics().Played(),
              (Presets{HapticPreset::Selection, HapticPreset::LightImpact, HapticPreset::Selection,
                       HapticPreset::Selection, HapticPreset::Selection}));
}

}  // namespace
