// What a bought zone switches on: at the purchase the zone gives way to what it unlocks with a
// message, a vibration where one belongs and a pop from a third of the size; at a later load
// the activation alone brings it back at once, without any of that.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/unlocks/BuildPipeBehaviour.h"
#include "game/unlocks/HireWorkerBehavior.h"
#include "game/unlocks/PurchasableBehavior.h"
#include "game/unlocks/UpgradeBaseBehavior.h"
#include "game/unlocks/UpgradePlayerAreaBehavior.h"
#include "platform/feedback/Haptics.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/Text.h"
#include "tests/unlocks/UnlocksTestSupport.h"

using testing_support::TestEngine;
using unlocks_test::Find;
using unlocks_test::LoadYard;
using unlocks_test::YardContent;

namespace {

// Floating messages alive now that read `text`.
int MessagesReading(TestEngine& t, const std::string& text) {
    // Counts an exact match of the whole text, line breaks included, and leaves out labels whose
    // object is already being destroyed, so a message on its way out is not taken for one on show.
    int count = 0;
    for (platform::Text* label : t.world().FindAll<platform::Text>())
        count += label->text == text && !label->object().IsBeingDestroyed() ? 1 : 0;
    return count;
}

// One row for a kind of zone. `zone` and `unlocked` are object paths in the yard, and `message` is
// the full text expected exactly once after the purchase. `vibrates` expects a single
// MediumImpact, and `pops` expects the unlocked object to start at 0.3 of its size.
struct OutcomeCase {
    const char* zone;
    const char* unlocked;
    const char* message;
    bool vibrates;
    bool pops;
    // The two operations the zone's transaction fires: at the purchase, and at every activation.
    std::function<void(platform::SceneObject&)> purchase;
    std::function<void(platform::SceneObject&)> activate;
};

// Wraps a member function of T as a call on a zone object. The component is looked up when the
// call is made, so one row works on the newly loaded zone of each pass. The zone must carry a T,
// because the pointer is used unchecked.
template <class T>
std::function<void(platform::SceneObject&)> Call(void (T::*operation)()) {
    return [operation](platform::SceneObject& zone) { (zone.GetComponent<T>()->*operation)(); };
}

std::vector<OutcomeCase> Cases() {
    using namespace game;
    return {
        {"Hire Zone", "Worker Spot", "Hired a worker!", true, true,
         Call(&HireWorkerBehavior::PurchaseCompleted), Call(&HireWorkerBehavior::SpawnWorker)},
        {"Pipe Zone", "Pipe 2", "Built a Pipe!", false, true, Call(&BuildPipeBehaviour::PurchaseCompleted),
         Call(&BuildPipeBehaviour::SpawnPipe)},
        {"Base Zone", "Big Base", "Base upgraded!", true, false,
         Call(&UpgradeBaseBehavior::PurchaseCompleted), Call(&UpgradeBaseBehavior::Activate)},
        {"Station Zone", "Player Station", "You can upgrade\nyour skills!", false, true,
         Call(&UpgradePlayerAreaBehavior::PurchaseCompleted),
         Call(&UpgradePlayerAreaBehavior::SpawnEngineer)},
        {"Sign Zone", "Sign", "A sign!", false, true, Call(&PurchasableBehavior::PurchaseCompleted),
         Call(&PurchasableBehavior::Activate)},
    };
}

// Each case makes two passes in one engine. The first calls both operations; the second reloads
// the yard and calls the activation alone, so what it finds can't come from the purchase.
TEST(PurchaseOutcomes, APurchaseCelebratesAndALaterLoadBringsTheUnlockBackAtOnceWithoutThat) {
    for (const OutcomeCase& c : Cases()) {
        SCOPED_TRACE(c.zone);
        TestEngine t(YardContent());
        for (const bool purchase : {true, false}) {
            SCOPED_TRACE(purchase ? "purchase" : "later load");
            // This also clears the recorded vibrations, so the one from the purchase pass is not
            // counted in the second pass.
            LoadYard(t);
            platform::SceneObject& zone = Find(t, c.zone);
            platform::SceneObject& unlocked = Find(t, c.unlocked);
            // Read before either operation runs, because an unlock that pops is already shrunk
            // right after the activation.
            const glm::vec3 fullSize = unlocked.localScale();
            if (purchase)
                c.purchase(zone);
            c.activate(zone);

            // No frame runs between the calls and these checks, so the zone and its unlock must
            // swap within the call itself.
            EXPECT_FALSE(zone.activeSelf());
            EXPECT_FALSE(zone.GetComponent<platform::Collider>()->enabled());
            EXPECT_TRUE(unlocked.activeSelf());
            EXPECT_EQ(MessagesReading(t, c.message), purchase ? 1 : 0);
            // The whole list is compared, so a second vibration or a different preset fails just
            // as a missing one does.
            EXPECT_EQ(t->haptics().Played(),
                      c.vibrates && purchase
                          ? std::vector<platform::HapticPreset>{platform::HapticPreset::MediumImpact}
                          : std::vector<platform::HapticPreset>{});
            // For a full scale of 1, the pop must show 0.3 at once, something else after 0.1 s,
            // and exactly 1 after 0.25 s in all. Without a pop no time passes, so full size is
            // required immediately.
            if (c.pops && purchase) {
                EXPECT_EQ(unlocked.localScale(), fullSize * 0.3f);
                t.RunFor(0.1f);
                EXPECT_NE(unlocked.localScale(), fullSize * 0.3f);
                t.RunFor(0.15f);
            }
            EXPECT_EQ(unlocked.localScale(), fullSize);
        }
    }
}

TEST(PurchaseOutcomes, APurchaseIsSyncedToTheDiskAtOnce) {
    for (const OutcomeCase& c : Cases()) {
        SCOPED_TRACE(c.zone);
        // A directory for each case, so no case starts from the save of the one before it.
        testing_support::TempDir data;
        testing_support::TestEngineOptions options = YardContent();
        options.dataDir = data.path();
        TestEngine t(options);
        LoadYard(t);
        t->store().SetInt("Currency", 40);  // the money left after paying, say
        // No frame runs after this call, so a save made at the end of a frame can't be what clears
        // the pending changes.
        c.purchase(Find(t, c.zone));
        EXPECT_FALSE(t->store().HasPendingChanges()) << "the purchase waits for the end of the frame";
        // The database file alone, without its journal, holds it: a full sync and checkpoint ran.
        std::filesystem::copy_file(data.path() / "save.db", data.path() / "copy.db");
        auto onDisk = platform::PersistentStore::Open(data.path() / "copy.db", nullptr);
        ASSERT_NE(onDisk, nullptr);
        // Comparing all entries covers whatever keys the purchase wrote, and also the Currency
        // value set before it.
        EXPECT_EQ(onDisk->All(), t->store().All());
    }
}

// The order matters: the activation runs first with no key and then over a level of 3, and the key
// is deleted before the purchase, so the final 0 can only have been written by PurchaseCompleted.
TEST(PurchaseOutcomes, HiringStoresTheWorkersFirstLevelAtThePurchaseOnly) {
    TestEngine t(YardContent());
    LoadYard(t);
    auto* hire = Find(t, "Hire Zone").GetComponent<game::HireWorkerBehavior>();
    hire->SpawnWorker();
    EXPECT_FALSE(t->store().HasKey("Worker1_level"));  // a load's activation writes nothing
    t->store().SetInt("Worker1_level", 3);
    hire->SpawnWorker();
    EXPECT_EQ(t->store().GetInt("Worker1_level"), 3);  // nor does it reset a raised level
    t->store().DeleteKey("Worker1_level");
    hire->PurchaseCompleted();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(t->store().GetInt("Worker1_level", -1), 0);
}

TEST(PurchaseOutcomes, TheLargerBaseReplacesTheOldOneWithItsCollidersOffForAMoment) {
    TestEngine t(YardContent());
    LoadYard(t);
    // Only the activation runs here, so the swap of the bases belongs to every load and not just
    // to the purchase.
    Find(t, "Base Zone").GetComponent<game::UpgradeBaseBehavior>()->Activate();
    EXPECT_FALSE(Find(t, "Small Base").activeSelf());
    platform::Collider* floor = Find(t, "Big Base").GetComponent<platform::Collider>();
    platform::Collider* fence = Find(t, "Big Base/Fence").GetComponent<platform::Collider>();
    platform::Collider* spare = Find(t, "Big Base/Spare Fence").GetComponent<platform::Collider>();
    EXPECT_FALSE(floor->enabled());
    EXPECT_FALSE(fence->enabled());
    EXPECT_TRUE(spare->enabled());  // an inactive part is left alone
    // The floor's collider is still off at 0.15 s and back on at 0.25 s, so the moment it returns
    // may lie anywhere between the two.
    t.RunFor(0.15f);
    EXPECT_FALSE(floor->enabled());
    t.RunFor(0.1f);
    EXPECT_TRUE(floor->enabled());
    EXPECT_TRUE(fence->enabled());
}

}  // namespace
