// The game's base as the content builds it: a new player's yard with its offers waiting, the
// same yard at a later load with everything bought (each unlock back at once, without a word),
// a purchase paid on foot, and the truck ride from the job pad to the next painting job.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/economy/Transaction.h"
#include "game/economy/Wallet.h"
#include "game/flow/JobStarter.h"
#include "game/painting/Player.h"
#include "game/workers/WorkerAI.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

constexpr float kStep = 0.02f;  // one physics step a frame

// Offer (the zone a player pays into) and what it unlocks, by scene path.
struct Unlock {
    const char* offer;
    const char* unlocked;
};
constexpr Unlock kUnlocks[] = {
    {"Zones/Hire Worker1/Offer", "Crew/Worker1 Corner"},
    {"Zones/Hire Worker2/Offer", "Crew/Worker2 Corner"},
    {"Zones/Open Skills/Offer", "Stations/Player Station"},
    {"Zones/Build Pipe2/Offer", "Pipes/Pipe 2"},
    {"Zones/Bigger Yard/Offer", "Big Base"},
    {"Big Base/Build Pipe3/Offer", "Big Base/Pipe 3"},
    {"Big Base/Hire Worker3/Offer", "Big Base/Worker3 Corner"},
};

class BaseScene : public ::testing::Test {
protected:
    BaseScene() {
        testing_support::TestEngineOptions options;
        options.content = testing_support::GameContent();
        t = std::make_unique<TestEngine>(options);
    }

    void Load() {
        ASSERT_TRUE((*t)->scenes().LoadNow((*t)->content().SceneIndex("Base")));
        t->Frames(3, kStep);
    }
    platform::SceneObject& Find(const std::string& path) {
        platform::SceneObject* object = t->world().FindByPath(path);
        EXPECT_TRUE(object) << path;
        return *object;
    }
    int LabelsReading(const std::string& text) {
        int count = 0;
        for (platform::Text* label : t->world().FindAll<platform::Text>())
            count += label->text == text && label->object().activeInHierarchy() ? 1 : 0;
        return count;
    }
    void BuyEverything() {
        for (const game::Transaction* zone : t->world().FindAll<game::Transaction>()) {
            (*t)->store().SetInt(zone->transactionID + "_remainingPrice", 0);
            (*t)->store().SetInt(zone->transactionID + "_state", 1);
        }
    }

    std::unique_ptr<TestEngine> t;
};

TEST_F(BaseScene, ANewPlayersYardShowsItsOffersAndTheFirstHint) {
    Load();
    for (const Unlock& u : kUnlocks) {
        EXPECT_EQ(Find(u.offer).activeInHierarchy(), std::string(u.offer).rfind("Big Base", 0) != 0)
            << u.offer;
        EXPECT_FALSE(Find(u.unlocked).activeInHierarchy()) << u.unlocked;
    }
    EXPECT_TRUE(Find("Small Base").activeSelf());
    EXPECT_TRUE(Find("Hint 1").activeSelf());
    EXPECT_FALSE(Find("Hint 2").activeSelf());
    EXPECT_TRUE(t->world().FindAll<game::WorkerAI>().empty());
    // Each offer shows its whole price.
    EXPECT_EQ(Find("Zones/Hire Worker1/Offer/Zone/Price/Amount").GetComponent<platform::Text>()->text, "120");
}

TEST_F(BaseScene, ALaterLoadBringsEveryBoughtUnlockBackAtOnceWithoutACelebration) {
    Load();
    BuyEverything();
    Load();  // the zones of the enlarged yard exist now: buy them too
    BuyEverything();
    for (const char* worker : {"Worker1_level", "Worker2_level", "Worker3_level"})
        (*t)->store().SetInt(worker, 0);
    Load();
    for (const Unlock& u : kUnlocks) {
        EXPECT_FALSE(Find(u.offer).activeInHierarchy()) << u.offer;
        EXPECT_TRUE(Find(u.unlocked).activeInHierarchy()) << u.unlocked;
    }
    EXPECT_FALSE(Find("Small Base").activeSelf());
    EXPECT_EQ(t->world().FindAll<game::WorkerAI>().size(), 3u);  // hired, they stay
    EXPECT_EQ(
        LabelsReading("Hired a worker!") + LabelsReading("Built a Pipe!") + LabelsReading("Base upgraded!"),
        0);
    // The enlarged yard's fences stand again after their moment off.
    t->RunFor(0.3f, kStep);
    EXPECT_TRUE(Find("Big Base/Fence North").GetComponent<platform::Collider>()->enabled());
}

TEST_F(BaseScene, PayingForTheFirstHireOnFootBringsTheWorkerAndItsStation) {
    (*t)->store().SetString("PLAYER_balance", "140");  // what the first job pays
    Load();
    platform::SceneObject& painter = *t->world().FindWithTag("Player");
    painter.SetPosition(Find("Zones/Hire Worker1").position());
    t->RunFor(3.0f, kStep);
    EXPECT_EQ((*t)->store().GetInt("Worker1Zone_state"), 1);
    EXPECT_EQ((*t)->store().GetInt("Worker1_level", -1), 0);
    EXPECT_EQ((*t)->store().GetString("PLAYER_balance"), "20");
    EXPECT_TRUE(Find("Crew/Worker1 Corner/Worker").activeInHierarchy());
    EXPECT_FALSE(Find("Zones/Hire Worker1/Offer").activeInHierarchy());
}

TEST_F(BaseScene, TheJobPadSendsTheTruckOffAndLoadsThePaintingJobThatFitsTheCrew) {
    (*t)->store().SetInt("Player_level", 3);  // one step of experience: the second painting job
    (*t)->store().SetInt("pastZero", 1);      // the boot scene's level progression opens the base
    ASSERT_TRUE((*t)->scenes().LoadNow(0));
    t->Frames(3, kStep);
    ASSERT_EQ((*t)->scenes().activeSceneName(), "Base");
    platform::SceneObject& truck = Find("Truck");
    const glm::vec3 parked = truck.position();
    platform::SceneObject& painter = *t->world().FindWithTag("Player");
    painter.SetPosition(Find("Truck/Job Starter").position());
    t->RunFor(2.0f, kStep);
    EXPECT_FALSE(painter.activeSelf());
    EXPECT_GT(glm::length(truck.position() - parked), 3.0f);
    EXPECT_EQ(Find("Job Starter").parent(), nullptr);  // the pad stays behind
    t->RunFor(1.0f, kStep);
    EXPECT_EQ((*t)->scenes().activeSceneName(), "Job2");
}

}  // namespace
