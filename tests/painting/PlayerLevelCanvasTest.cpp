// The player's level label: its text from the store, following at its offset, facing away
// from the camera, and going with the player.

#include <gtest/gtest.h>

#include "game/painting/PlayerLevelCanvas.h"
#include "platform/camera/Camera.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

using game::PlayerLevelCanvas;
using testing_support::TestEngine;

namespace {

// Sets up a level label as a child of a player and checks its life after Ready: it leaves its
// parent, keeps the offset it had, follows the player, and is destroyed once the player is
// switched off. The struct only points at objects owned by the engine's world, so the engine has
// to outlive it, and canvas and text dangle once the label is gone.
struct Label {
    platform::SceneObject* player;
    PlayerLevelCanvas* canvas;
    platform::Text* text;
};

Label MakeLabel(TestEngine& t) {
    platform::SceneObject& player = t.world().CreateObject("Player");
    player.SetPosition({1.0f, 0.0f, 1.0f});
    platform::SceneObject& labelObject = t.world().CreateObject("Label", &player);
    labelObject.SetLocalPosition({0.0f, 2.5f, 0.0f});
    auto* text = labelObject.AddComponent<platform::Text>();
    auto* canvas = labelObject.AddComponent<PlayerLevelCanvas>();
    canvas->levelText = text;
    return {&player, canvas, text};
}

TEST(PlayerLevelCanvas, ShowsTheStoredLevelCountedFromOne) {
    TestEngine t;
    Label label = MakeLabel(t);
    label.canvas->Ready(label.player);
    EXPECT_EQ(label.text->text, "Lvl 1");
    t->store().SetInt("Player_level", 2);
    // UpdateText reads the level afresh; a stored 2 shows as 2 + 1 = 3.
    label.canvas->UpdateText();
    EXPECT_EQ(label.text->text, "Lvl 3");
}

TEST(PlayerLevelCanvas, FollowsAtItsOffsetFacingAwayFromTheCamera) {
    TestEngine t;
    platform::SceneObject& cameraObject = t.world().CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.SetPosition({1.0f, 2.5f, -9.0f});
    cameraObject.AddComponent<platform::Camera>();
    Label label = MakeLabel(t);
    label.canvas->Ready(label.player);
    EXPECT_EQ(label.canvas->object().parent(), nullptr);
    EXPECT_EQ(label.canvas->offset(), glm::vec3(0.0f, 2.5f, 0.0f));

    label.player->SetPosition({4.0f, 0.0f, 1.0f});
    t.Frames(30);
    EXPECT_EQ(label.canvas->object().position(), glm::vec3(4.0f, 2.5f, 1.0f));
    // From camera to label is (3, 0, 10), about 17 degrees off the z axis. After the 30 frames the
    // position must match exactly, the rotation within half a degree.
    const glm::vec3 away = label.canvas->object().position() - cameraObject.position();
    const glm::quat facing = platform::math::LookRotation(away);
    EXPECT_LT(platform::math::Angle(label.canvas->object().rotation(), facing), 0.5f);
}

TEST(PlayerLevelCanvas, GoesWhenThePlayerIsSwitchedOff) {
    TestEngine t;
    Label label = MakeLabel(t);
    label.canvas->Ready(label.player);
    // Once detached, the label no longer goes with its former parent by itself. The handle turns
    // false when the object is destroyed.
    platform::Handle<platform::SceneObject> labelObject = &label.canvas->object();
    t.Frame();
    EXPECT_TRUE(labelObject);
    label.player->SetActive(false);
    t.Frame();
    EXPECT_FALSE(labelObject);
}

}  // namespace
