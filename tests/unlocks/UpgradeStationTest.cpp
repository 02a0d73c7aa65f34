// Upgrade stations: walking in zooms the camera, freezes the painter and opens the panel after
// a moment; leaving (or the panel's exit) closes it and re-arms it after a grace period.

#include <gtest/gtest.h>

#include "game/unlocks/AreaInteraction.h"
#include "game/unlocks/InteractableArea.h"
#include "game/unlocks/UpgradeAreaBehavior.h"
#include "tests/unlocks/UpgradeTestSupport.h"

using upgrade_test::kStep;
using upgrade_test::LevelScene;

namespace {

// Clear of the station at the origin: the trigger reaches 1 unit each way and the painter's radius
// is 0.4, against a distance of 10.
const glm::vec3 kAway{0.0f, 0.0f, -10.0f};

class UpgradeStationTest : public ::testing::Test {
protected:
    // The station stays inactive until its trigger, zoom point, panel and listener are in place.
    // The painter is inactive as well, so nothing can touch the station before a test calls Start.
    UpgradeStationTest() {
        platform::SceneObject& object = scene.t.world().CreateObject("Station");
        object.SetActive(false);
        object.SetTag("InteractableArea");
        auto* trigger = object.AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2.0f, 2.0f, 2.0f};
        area = object.AddComponent<game::InteractableArea>();
        area->isOnlyForPlayer = true;
        station = object.AddComponent<game::UpgradeAreaBehavior>();
        zoom = &scene.t.world().CreateObject("Zoom", &object);
        station->zoomPoint = zoom;
        panel = &scene.t.world().CreateObject("Panel");
        panel->SetActive(false);
        station->offerPanel = panel;
        // The link between the two components: the area reports an interaction, and the station
        // acts on it only through this listener.
        area->onInteraction.AddListener([this] { station->Interact(); });
        object.SetActive(true);
        scene.painter->AddComponent<game::AreaInteraction>();
    }

    // Each frame is one physics step of 0.02 s, so frame counts double as times: 10 frames are 0.2
    // s.
    void Frames(int count) { scene.t.Frames(count, kStep); }

    LevelScene scene;
    game::InteractableArea* area = nullptr;
    game::UpgradeAreaBehavior* station = nullptr;
    platform::SceneObject* zoom = nullptr;
    platform::SceneObject* panel = nullptr;
};

TEST_F(UpgradeStationTest, WalkingInZoomsFreezesAndOpensThePanelAfterAMoment) {
    scene.Start(0);
    scene.painter->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_FALSE(station->canInteract);
    EXPECT_EQ(scene.camera->target.get(), zoom);
    EXPECT_FALSE(scene.player->canMove);
    // That makes 11 frames since walking in, or 0.22 s, with the panel still closed. After six
    // more, at 0.34 s, it must be open.
    Frames(10);  // 0.2 s
    EXPECT_FALSE(panel->activeSelf());
    Frames(6);
    EXPECT_TRUE(panel->activeSelf());

    // The panel's exit, as the content wires it: control and camera come back at once, the
    // station re-arms after the grace period.
    station->Exit(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(scene.player->canMove);
    EXPECT_EQ(scene.camera->target.get(), scene.painter);
    // Still unarmed right after the exit, so a painter standing in the area does not reopen the
    // panel at once.
    EXPECT_FALSE(station->canInteract);
    scene.painter->SetPosition(kAway);
    // 12 frames are 0.24 s, just past the grace period of 0.2 s.
    Frames(12);
    EXPECT_TRUE(station->canInteract);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UpgradeStationTest, AStationStoodInAfterTheGracePeriodOpensAgain) {
    scene.Start(0);
    scene.painter->SetPosition({0, 0, 0});
    Frames(20);
    ASSERT_TRUE(panel->activeSelf());
    station->Exit(0.2f);
    Frames(12);  // still standing there
    // The grace period is over by now, but the painter still standing inside has set the station
    // off again, so it is unarmed for a new opening. The next 16 frames, 0.32 s, cover the delay
    // before the panel shows.
    EXPECT_FALSE(station->canInteract);
    Frames(16);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(UpgradeStationTest, LeavingBeforeThePanelOpensCancelsTheOpening) {
    scene.Start(0);
    scene.painter->SetPosition({0, 0, 0});
    // 0.1 s in, well before the panel is due.
    Frames(5);
    ASSERT_FALSE(station->canInteract);
    // The frozen painter is moved out as a shove would.
    scene.painter->SetPosition(kAway);
    Frames(2);
    EXPECT_TRUE(scene.player->canMove);
    // 0.6 s is longer than the opening delay, so an opening still pending would have shown itself
    // by now.
    Frames(30);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(station->canInteract);
}

TEST_F(UpgradeStationTest, APainterThatIsNoPlayerCannotOpenItButClosesItByLeaving) {
    scene.Start(0);
    platform::SceneObject& other = scene.t.world().CreateObject("Worker");
    other.SetActive(false);
    // Four units to the side of the waiting painter, so the two colliders do not meet.
    other.SetPosition(kAway + glm::vec3(4, 0, 0));
    other.AddComponent<platform::RigidBody>()->useGravity = false;
    other.AddComponent<platform::SphereCollider>()->radius = 0.4f;
    auto* interaction = other.AddComponent<game::AreaInteraction>();
    other.SetActive(true);
    Frames(1);
    EXPECT_FALSE(interaction->isPlayer);
    other.SetPosition({0.5f, 0, 0});
    Frames(20);
    EXPECT_TRUE(station->canInteract);
    EXPECT_FALSE(panel->activeSelf());

    // The worker has been standing inside all along, so the change must take effect without a new
    // entry.
    area->isOnlyForPlayer = false;  // an area for everyone opens for it too
    Frames(20);
    ASSERT_TRUE(panel->activeSelf());
    // Restricted again before the worker goes, to show that leaving closes the panel even for
    // someone the area would not open for.
    area->isOnlyForPlayer = true;
    other.SetPosition(kAway + glm::vec3(4, 0, 0));
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(scene.player->canMove);
}

}  // namespace
