// A game controller plugged in while the game runs: its left stick drives the joystick past a
// dead zone, each haptic preset rumbles it with its own strength and length, and it is let go
// when unplugged.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/devices/GamepadRumble.h"
#include "tests/devices/DevicesFixture.h"

using platform::HapticPreset;
using platform::VirtualGamepad;

namespace {

class GamepadTest : public devices_test::DevicesFixture {
protected:
    // The base fixture is built first, so the devices are already open when the pad appears and
    // must learn of it from the pumped events. On the way out pad goes first, while the devices
    // are still open.
    GamepadTest() {
        pad = VirtualGamepad::Plug();
        if (!pad) {
            ADD_FAILURE() << "no virtual gamepad";
            std::abort();
        }
        platform::PumpEvents(*devices);
    }

    // Pumping hands the new stick position to the devices, and the frame then feeds it into the
    // engine's input; without both, the direction read would be the old one.
    glm::vec2 StickAt(float x, float y) {
        pad->SetLeftStick(x, y);
        platform::PumpEvents(*devices);
        Frame();
        return input().joystickDirection();
    }

    std::unique_ptr<VirtualGamepad> pad;
};

TEST_F(GamepadTest, TheLeftStickDrivesTheJoystickPastItsDeadZone) {
    EXPECT_EQ(devices->GamepadCount(), 1);
    // The push is about 0.21 long, since both axes count together.
    EXPECT_EQ(StickAt(0.15f, 0.15f), glm::vec2(0.0f)) << "a resting stick's drift is ignored";

    const glm::vec2 up = StickAt(0.0f, 1.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "the pad's y grows downwards; the joystick's grows upwards";

    const glm::vec2 half = StickAt(-0.62f, 0.0f);
    // A full push gives 1 and 0.62 gives 0.5, which fits a straight ramp starting at 0.24: (0.62 -
    // 0.24) / (1 - 0.24) = 0.5.
    EXPECT_NEAR(half.x, -0.5f, 1e-3f) << "past the dead zone the push ramps up from zero";

    // Both axes at full would be about 1.414 long; the length is held to 1 and the direction kept.
    const glm::vec2 corner = StickAt(1.0f, 1.0f);
    EXPECT_NEAR(glm::length(corner), 1.0f, 1e-4f);
    EXPECT_NEAR(corner.x, corner.y, 1e-4f);
}

TEST_F(GamepadTest, MovementKeysWinOverTheStick) {
    StickAt(1.0f, 0.0f);
    Send(platform::KeyEvent("W", true));
    Frame();
    EXPECT_EQ(input().joystickDirection(), glm::vec2(0, 1));
    // The stick has been at full right all along and sends nothing new here, so letting go of the
    // key must bring back its last known position.
    Send(platform::KeyEvent("W", false));
    Frame();
    EXPECT_NEAR(input().joystickDirection().x, 1.0f, 1e-4f);
}

TEST_F(GamepadTest, AnUnpluggedPadIsLetGoAndItsStickNoLongerCounts) {
    StickAt(1.0f, 0.0f);
    // Destroying the pad unplugs it with the stick still pushed, so no event ever centres it; the
    // devices must drop its last position themselves.
    pad.reset();
    platform::PumpEvents(*devices);
    Frame();
    EXPECT_EQ(devices->GamepadCount(), 0);
    EXPECT_EQ(input().joystickDirection(), glm::vec2(0.0f));
    t->haptics().Play(HapticPreset::HeavyImpact);  // nothing to rumble; must not fail
}

TEST_F(GamepadTest, EachPresetRumblesWithItsOwnStrengthAndLength) {
    // Strengths run from 0 to 1 for the low and high frequency motors.
    struct Row {
        HapticPreset preset;
        float low;
        float high;
        int milliseconds;
    };
    // Ticks for selections and light impacts, heavier and longer buzzes for outcomes.
    const std::vector<Row> table = {
        {HapticPreset::Selection, 0.00f, 0.30f, 25},   {HapticPreset::Success, 0.35f, 0.55f, 140},
        {HapticPreset::Warning, 0.45f, 0.45f, 180},    {HapticPreset::Failure, 0.75f, 0.40f, 260},
        {HapticPreset::LightImpact, 0.15f, 0.30f, 35}, {HapticPreset::MediumImpact, 0.40f, 0.45f, 55},
        {HapticPreset::HeavyImpact, 0.80f, 0.55f, 80}, {HapticPreset::RigidImpact, 0.20f, 0.80f, 30},
        {HapticPreset::SoftImpact, 0.45f, 0.10f, 70},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(static_cast<int>(row.preset));
        const platform::RumbleEffect effect = platform::RumbleFor(row.preset);
        EXPECT_FLOAT_EQ(effect.lowFrequency, row.low);
        EXPECT_FLOAT_EQ(effect.highFrequency, row.high);
        EXPECT_EQ(effect.milliseconds, row.milliseconds);

        // Cleared for each row, so that the count of one below belongs to this preset alone.
        pad->ClearRumbles();
        t->haptics().Play(row.preset);
        ASSERT_EQ(pad->rumbles().size(), 1u) << "the preset reaches the pad's motors";
        // The pad takes strengths as 16-bit numbers, so 0.80 arrives as 0.80 * 65535 = 52428. The
        // length is checked only on the effect above, not on the pad.
        EXPECT_EQ(pad->rumbles()[0].lowFrequency, std::lround(row.low * 65535.0f));
        EXPECT_EQ(pad->rumbles()[0].highFrequency, std::lround(row.high * 65535.0f));
    }

    pad->ClearRumbles();
    t->haptics().Play(HapticPreset::None);
    EXPECT_EQ(platform::RumbleFor(HapticPreset::None).milliseconds, 0);
    EXPECT_TRUE(pad->rumbles().empty()) << "None is no rumble";
}

TEST_F(GamepadTest, TheHapticsSwitchSilencesTheRumble) {
    t->haptics().SetEnabled(false);
    t->haptics().Play(HapticPreset::Failure);
    EXPECT_TRUE(pad->rumbles().empty());
    t->haptics().SetEnabled(true);
    t->haptics().Play(HapticPreset::Failure);
    // Exactly one rumble: the preset played while the switch was off was dropped, not saved for
    // later.
    EXPECT_EQ(pad->rumbles().size(), 1u);
}

}  // namespace
