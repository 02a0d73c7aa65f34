// Floating messages: how long they live, where they drift, that world messages face the camera,
// that only coin messages report where they vanished, and the canvas pop texts.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include "platform/pool/SpawnHandle.h"

#include "game/flow/GameManager.h"
#include "game/services/Essentials.h"
#include "game/ui/CanvasHandler.h"
#include "game/ui/CanvasMessageText.h"
#include "game/ui/MessageWorld.h"
#include "game/ui/UiMotion.h"
#include "game/ui/WorldPosCanvasText.h"
#include "platform/camera/Camera.h"
#include "tests/gameui/UiTestSupport.h"

using game::CanvasHandler;
using game::GameManager;
using platform::SceneObject;
using testing_support::TestEngine;
namespace Essentials = game::Essentials;

namespace {

// Shows floating messages through the game's presets and follows their scale, place and end as
// time is stepped. The fixture builds by hand what the messages need: a tagged main camera, a game
// manager, a canvas handler with its templates and a message point. A test then displays a
// message, gets hold of it by the returned handle or through Newest, and runs time to moments on
// either side of a change. World messages are pooled copies, so a finished one is switched off and
// used again, and a test has to tell the end of one showing from the object itself.
class MessagesTest : public ::testing::Test {
protected:
    MessagesTest() {
        camera = &t.world().CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetPosition({0, 10, -10});
        camera->AddComponent<platform::Camera>();
        manager = t.world().CreateObject("Game").AddComponent<GameManager>();
        canvas = &gameui_test::ScreenCanvas(t.world());
        handler = canvas->AddComponent<CanvasHandler>();
        handler->messageWorld = gameui_test::LoadTemplate(t, "Message");
        // Both kinds use one template, so plain and coin messages carry the same name and differ
        // only in how the handler displays them.
        handler->messageCoinWorld = handler->messageWorld;
        handler->messageUI = gameui_test::LoadTemplate(t, "ScreenMessage");
        handler->UIMessagePoint =
            &gameui_test::Element(t.world(), "Message point", *canvas, {400, 100}, {0, 200});
        // The templates must be set before this frame, in which the handler starts and makes its
        // stock of copies.
        t.Frame();
    }

    // The message made last of those shown, by its template's name.
    SceneObject* Newest(const std::string& name) {
        for (auto it = t.world().objects().rbegin(); it != t.world().objects().rend(); ++it) {
            if ((*it)->name() == name && (*it)->activeInHierarchy() && !(*it)->IsBeingDestroyed())
                return it->get();
        }
        return nullptr;
    }

    TestEngine t{gameui_test::UiContent()};
    SceneObject* camera = nullptr;
    GameManager* manager = nullptr;
    SceneObject* canvas = nullptr;
    CanvasHandler* handler = nullptr;
};

// A message that is gone went back to the pool: a spawn handle to it reads as none.
TEST_F(MessagesTest, AWorldMessageRisesGrowsAndIsGoneAfterItsLife) {
    Essentials::DisplayWorldMessage({0, 0, 0}, "Tank full");
    const platform::SpawnHandle<SceneObject> message = Newest("Message");
    ASSERT_TRUE(message);
    // The preset lifts the message 1.5 above the point it is given, here from y 0 to 1.5.
    EXPECT_EQ(message->position(), glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(message->GetComponentInChildren<platform::Text>()->text, "Tank full");
    EXPECT_EQ(message->localScale(), glm::vec3(0));
    EXPECT_TRUE(message->GetComponent<game::MessageWorld>()->lookAtCamera());

    t.RunFor(0.25f);
    // Grown from 0 to its full scale of 3 within the first quarter second.
    EXPECT_NEAR(message->localScale().x, 3.0f, 1e-4f);
    t.RunFor(0.3f);
    // At 0.55 s the rise is over: 0.6 above the starting height, 1.5 + 0.6 = 2.1.
    EXPECT_NEAR(glm::distance(message->position(), glm::vec3(0, 2.1f, 0)), 0.0f, 1e-4f);
    t.RunFor(0.55f);  // 1.1 s: shrinking
    ASSERT_TRUE(message);
    EXPECT_LT(message->localScale().x, 3.0f);
    t.RunFor(0.15f);  // 1.25 s
    EXPECT_FALSE(message);

    // The next message is the same copy, made new.
    Essentials::DisplayWorldMessage({4, 0, 0}, "Again");
    const platform::SpawnHandle<SceneObject> again = Newest("Message");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetComponentInChildren<platform::Text>()->text, "Again");
    // The first showing ended at height 2.1 with the old text. Text, scale and place must all be
    // set again when a copy is reused, or the second message would start from those leftovers.
    EXPECT_EQ(again->localScale(), glm::vec3(0));
    EXPECT_EQ(again->position(), glm::vec3(4, 1.5f, 0));
}

// Painters filling tanks and finishing walls at once show several messages together: the
// copies made when the level starts cover them, and copies handed back serve the next ones.
TEST_F(MessagesTest, ManyMessagesAtOnceBuildNoNewCopiesFromContent) {
    // Counts the copies that are switched off too, unlike CountShown. The number has to stay the
    // same while messages come and go, as a higher one would mean a copy was built in the middle
    // of play.
    const int made = gameui_test::CountNamed(t.world(), "Message");
    // The first round uses the prepared stock; the second can only match the count if the copies
    // of the first were handed back.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < CanvasHandler::kPreloadedMessages; ++i)
            Essentials::DisplayWorldMessage({static_cast<float>(i), 0, 0}, "Tank full");
        EXPECT_EQ(gameui_test::CountShown(t.world(), "Message"), CanvasHandler::kPreloadedMessages) << round;
        EXPECT_EQ(gameui_test::CountNamed(t.world(), "Message"), made) << round;
        // Longer than a message's life, which is over by 1.25 s, so the next round starts with
        // none on screen.
        t.RunFor(1.3f);
        EXPECT_EQ(gameui_test::CountShown(t.world(), "Message"), 0) << round;
    }
}

TEST_F(MessagesTest, WorldMessagesKeepFacingTheCameraAsItMoves) {
    Essentials::DisplayWorldMessage({0, 0, 0}, "Hi");
    const platform::Handle<SceneObject> message = Newest("Message");
    // Three frames in all, so the message is still alive at the last camera position.
    for (const glm::vec3 at : {glm::vec3(0, 10, -10), glm::vec3(8, 3, 0), glm::vec3(-5, 6, 5)}) {
        camera->SetPosition(at);
        t.Frame();
        // Its face (-z, the side a canvas is read from) turns to the camera.
        const glm::vec3 toCamera = glm::normalize(camera->position() - message->position());
        // A cosine of 0.999 allows about 2.6 degrees between the face and the direction to the
        // camera.
        EXPECT_GT(glm::dot(-message->forward(), toCamera), 0.999f) << at.x;
    }
}

TEST_F(MessagesTest, OnlyACoinMessageReportsWhereItVanished) {
    Essentials::DisplayWorldMessage({5, 0, 0}, "Tank full");
    t.RunFor(1.3f);
    // The plain message stood at x 5, so a report from it would have moved this point away from
    // zero.
    EXPECT_EQ(manager->lastCoinMessagePoint, glm::vec3(0));

    const platform::SpawnHandle<SceneObject> coin =
        Essentials::DisplayWorldCoinMessage({1, 0, 2}, "25").get();
    ASSERT_TRUE(coin);
    t.RunFor(1.3f);
    EXPECT_FALSE(coin);
    // The reported point is where the message ended, not where it was asked for: y is 0 + 1.5 +
    // 0.6 = 2.1, with x and z unchanged.
    EXPECT_NEAR(glm::distance(manager->lastCoinMessagePoint, glm::vec3(1, 2.1f, 2)), 0.0f, 1e-4f);
}

TEST_F(MessagesTest, ALifeNoLongerThanTheGrowStartsTheShrinkAtOnce) {
    // Life and grow are both 0.2 s, which leaves no wait before the shrink: (0.2 - 0.2) + 0.2 =
    // 0.2 s in all. Were the shrink to follow a full grow, the message would last 0.4 s and still
    // be there at 0.25 s.
    handler->DisplayWorldMessage({0, 0, 0}, "Quick", true, {0, 0, 0}, 1.0f, 0.2f, 0.0f, 0.2f, 0.2f);
    const platform::SpawnHandle<SceneObject> message = Newest("Message");
    t.RunFor(0.25f);
    EXPECT_FALSE(message) << "gone after the shrink alone";
}

TEST_F(MessagesTest, TheScreenPresetStaysAtTheMessagePointAndLivesUnderASecond) {
    Essentials::DisplayUIMessage("Level up");
    const platform::Handle<SceneObject> message = Newest("ScreenMessage");
    ASSERT_TRUE(message);
    auto* rect = message->GetComponent<platform::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 200));
    t.RunFor(0.5f);
    // Half a second in, the message has not drifted from the message point's own offset, unlike a
    // world message, which has finished rising by then.
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 200));
    EXPECT_NEAR(message->localScale().x, 1.0f, 1e-4f);
    t.RunFor(0.45f);  // (1 - 0.3) + 0.2 = 0.9 s
    EXPECT_FALSE(message);
}

TEST_F(MessagesTest, ACanvasTextPopsAtItsPointAndGoes) {
    auto* texts = canvas->AddComponent<game::CanvasMessageText>();
    texts->textTemplate = gameui_test::LoadTemplate(t, "Pop");
    texts->messagePoint = &gameui_test::Element(t.world(), "Pop point", *canvas, {10, 10}, {50, -100});
    t.Frame();
    const platform::Handle<SceneObject> label = texts->CreateText("Nice!");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<platform::Text>()->text, "Nice!");
    // Read before any frame has run: the pop starts from a tenth of full size, not from zero.
    EXPECT_FLOAT_EQ(label->localScale().x, 0.1f);
    t.Frame();
    const glm::vec2 at = label->GetComponent<platform::RectTransform>()->ScreenPosition();
    const glm::vec2 point = texts->messagePoint->GetComponent<platform::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(glm::distance(at, point), 0.0f, 0.01f);
    t.RunFor(0.4f);
    EXPECT_NEAR(label->localScale().x, 1.0f, 1e-4f);
    t.RunFor(0.35f);  // shrinks from 0.5 s for 0.2 s
    EXPECT_FALSE(label);
}

TEST_F(MessagesTest, AWorldPointTextPopsBesideThePointWithItsText) {
    auto* texts = canvas->AddComponent<game::WorldPosCanvasText>();
    texts->textTemplate = gameui_test::LoadTemplate(t, "Pop");
    t.Frame();
    const glm::vec3 world{1, 0, 3};
    // The expected place is projected with the same camera that carries the main camera tag.
    const glm::vec3 screen = camera->GetComponent<platform::Camera>()->WorldToScreenPoint(world);
    const platform::Handle<SceneObject> label = texts->CreateText(world, "+5");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<platform::Text>()->text, "+5");
    t.Frame();
    const glm::vec2 at = label->GetComponent<platform::RectTransform>()->ScreenPosition();
    // The label stands 50 pixels to the right of the projected point, at the same height.
    EXPECT_NEAR(glm::distance(at, glm::vec2(screen.x + 50, screen.y)), 0.0f, 0.01f);
    t.RunFor(0.45f);  // shrinks from 0.2 s for 0.2 s
    EXPECT_FALSE(label);

    // An empty text falls back to "+1".
    EXPECT_EQ(texts->CreateText(world, "")->GetComponent<platform::Text>()->text, "+1");
}

}  // namespace
