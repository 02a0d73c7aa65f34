// One-shot sounds played on the audio sources in rotation.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/SoundModule.h"
#include "platform/core/Log.h"
#include "tests/support/TestEngine.h"

using game::SoundModule;
using testing_support::TestEngine;

namespace {

// Plays clips through a sound module with three sources in a fixed order and checks them against
// the engine's record of played clips. PlayedOn turns the record into source:clip strings, so
// order, source and clip are compared together. The tests pin down what moves the rotation on: a
// valid clip index does, even when the source whose turn it is has been destroyed, while an index
// out of range does not. A separate test covers a source that plays its own clip when its panel is
// switched on.
class SoundModuleTest : public ::testing::Test {
protected:
    SoundModuleTest() {
        platform::SceneObject& holder = t.world().CreateObject("Sound");
        sound = holder.AddComponent<SoundModule>();
        for (const char* name : {"A", "B", "C"}) {
            auto* source = t.world().CreateObject(name, &holder).AddComponent<platform::AudioSource>();
            sources.push_back(source);
            sound->sources.emplace_back(source);
        }
        // Index 0 is pop and index 1 is coin throughout the tests below.
        sound->clips = {"pop", "coin"};
        t.Frame();
    }

    std::vector<std::string> PlayedOn() {
        std::vector<std::string> played;
        for (const platform::PlayedClip& clip : t->audio().Played())
            played.push_back(clip.source + ":" + clip.clip);
        return played;
    }

    TestEngine t;
    SoundModule* sound = nullptr;
    std::vector<platform::AudioSource*> sources;
};

TEST_F(SoundModuleTest, SuccessiveClipsRotateOverTheSourcesWhateverTheClip) {
    EXPECT_EQ(SoundModule::Instance.get(), sound);
    for (int clip : {1, 0, 1, 1, 0})
        sound->PlayClip(clip);
    // The fourth clip wraps round to A. Which clip is asked for has no influence on the source.
    EXPECT_EQ(PlayedOn(), (std::vector<std::string>{"A:coin", "B:pop", "C:coin", "A:coin", "B:pop"}));
}

TEST_F(SoundModuleTest, TheVolumeFormScalesTheSourcesVolume) {
    sources[0]->volume = 0.5f;
    sound->PlayClip(0, 0.4f);
    sound->PlayClip(0);
    ASSERT_EQ(t->audio().Played().size(), 2u);
    // The source's 0.5 times the requested 0.4 gives 0.2. The second clip falls to B, whose volume
    // was left alone, so it plays at 1.
    EXPECT_FLOAT_EQ(t->audio().Played()[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(t->audio().Played()[1].volume, 1.0f);
}

TEST_F(SoundModuleTest, AClipIndexBeyondTheClipsIsLoggedAndTakesNoSource) {
    platform::LogCapture log;
    sound->PlayClip(2);
    sound->PlayClip(-1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "[sound]"));
    // Two clips make 2 the first index past the end. Had the failed calls used up turns, this clip
    // would come out on C instead of A.
    sound->PlayClip(0);
    EXPECT_EQ(PlayedOn(), std::vector<std::string>{"A:pop"});
}

TEST_F(SoundModuleTest, AGoneSourceIsSkippedButKeepsItsTurn) {
    t.world().Destroy(&sources[1]->object());
    t.Frame();
    platform::LogCapture log;
    // Four calls give three sounds: A plays, the turn of the missing B passes in silence, then C
    // and A play.
    for (int i = 0; i < 4; ++i)
        sound->PlayClip(1);
    EXPECT_EQ(PlayedOn(), (std::vector<std::string>{"A:coin", "C:coin", "A:coin"}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "[sound]"));
}

}  // namespace

namespace {

// A panel's own jingle: the source plays its clip every time the panel is switched on.
TEST(AudioSourceTest, PlaysItsClipEachTimeItIsSwitchedOnWhenAskedTo) {
    TestEngine t;
    platform::SceneObject& panel = t.world().CreateObject("Win Panel");
    panel.SetActive(false);
    auto* jingle = t.world().CreateObject("Jingle", &panel).AddComponent<platform::AudioSource>();
    jingle->clip = "win";
    jingle->playOnEnable = true;
    // This source leaves playOnEnable at its default and sits on the same panel, so it would show
    // up in the count if switching on alone were enough.
    auto* quiet = t.world().CreateObject("Quiet", &panel).AddComponent<platform::AudioSource>();
    quiet->clip = "fail";
    t.Frame();
    EXPECT_TRUE(t->audio().Played().empty());

    for (int shown = 1; shown <= 2; ++shown) {
        panel.SetActive(true);
        t.Frame();
        ASSERT_EQ(t->audio().Played().size(), static_cast<std::size_t>(shown));
        EXPECT_EQ(t->audio().Played().back().source, "Jingle");
        EXPECT_EQ(t->audio().Played().back().clip, "win");
        // The panel has to go off again so that the next round is a new switching on, which adds
        // exactly one clip.
        panel.SetActive(false);
        t.Frame();
    }
}

}  // namespace
