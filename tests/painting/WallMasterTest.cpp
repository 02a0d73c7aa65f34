// The wall master: the list of walls, the finished house (its owner called once), random free
// walls for the workers, and the zero level's record.

#include <gtest/gtest.h>

#include "game/painting/HouseOwner.h"
#include "game/painting/Painter.h"
#include "game/painting/Wall.h"
#include "game/painting/WallMaster.h"
#include "game/painting/ZeroWallMaster.h"
#include "platform/core/Log.h"
#include "tests/painting/PaintingTestSupport.h"

using game::Wall;
using game::WallMaster;
using testing_support::TestEngine;

namespace {

// The tests run the wall master in a small test world: the helpers put a house in it, hang walls
// under the house and list them, and the tests then complete or claim walls. Completing a wall
// reaches the master through the wall's own pointer, and the master's list, count and flag show
// the result. A wall must therefore be linked both ways before it is completed, which is what
// MakeWall does.
class WallMasterTest : public ::testing::Test {
protected:
    template <class Master = WallMaster>
    Master& MakeMaster() {
        return *t.world().CreateObject("House").AddComponent<Master>();
    }
    // A plain wall reporting to the master (as the content lists walls).
    Wall& MakeWall(WallMaster& master, const std::string& name) {
        auto* wall = t.world().CreateObject(name, &master.object()).AddComponent<Wall>();
        wall->wallMaster = &master;
        master.AddWall(wall);
        return *wall;
    }
    // Counts matches instead of searching for one, so a wall listed twice shows up as 2.
    int Listed(const WallMaster& master, const Wall& wall) {
        return static_cast<int>(std::count(master.remainingWalls.begin(), master.remainingWalls.end(),
                                           platform::Handle<Wall>(const_cast<Wall*>(&wall))));
    }

    TestEngine t;
};

TEST_F(WallMasterTest, AddWallListsAWallOnceAndLast) {
    WallMaster& master = MakeMaster();
    Wall& a = MakeWall(master, "A");
    Wall& b = MakeWall(master, "B");
    // Adding A again moves it instead of being ignored: the list goes from A, B to B, A.
    master.AddWall(&a);
    ASSERT_EQ(master.remainingWalls.size(), 2u);
    EXPECT_EQ(master.remainingWalls[0].get(), &b);
    EXPECT_EQ(master.remainingWalls[1].get(), &a);
    EXPECT_EQ(Listed(master, a), 1);
}

TEST_F(WallMasterTest, TheLastCompletedWallFinishesTheHouseAndCallsTheOwnerOnce) {
    t.world().CreateObject("Player").SetTag("Player");
    auto* owner = t.world().CreateObject("Owner").AddComponent<game::HouseOwner>();
    WallMaster& master = MakeMaster();
    master.owner = owner;
    Wall& a = MakeWall(master, "A");
    Wall& b = MakeWall(master, "B");
    t.Frame();

    platform::LogCapture log;
    a.Completed();
    // The repeated call must not count. With two walls, a second count for A would reach 2 and
    // finish the house while B is still open.
    a.Completed();
    EXPECT_FALSE(master.completed());
    EXPECT_FALSE(owner->activated());
    EXPECT_EQ(master.completedCount(), 1);

    b.Completed();
    EXPECT_TRUE(master.completed());
    EXPECT_TRUE(owner->activated());
    EXPECT_TRUE(master.remainingWalls.empty());
    EXPECT_EQ(master.GetRandomWall(), nullptr);
    int finished = 0;
    // Counts the lines because a plain search of the log would also pass if the house finished
    // twice.
    for (const platform::LogLine& line : log.Lines())
        finished += line.text == "Level finished" ? 1 : 0;
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("Activated character"));
}

// With no walls, zero completed equals zero listed, so comparing the two alone would finish the
// house at once.
TEST_F(WallMasterTest, AHouseWithoutWallsNeverFinishes) {
    WallMaster& master = MakeMaster();
    t.Frames(3);
    EXPECT_FALSE(master.completed());
    EXPECT_EQ(master.GetRandomWall(), nullptr);
}

TEST_F(WallMasterTest, GetRandomWallGivesOnlyUnclaimedWalls) {
    WallMaster& master = MakeMaster();
    Wall& claimed = MakeWall(master, "Claimed");
    auto* painter = t.world().CreateObject("Painter").AddComponent<game::Painter>();
    ASSERT_TRUE(painter->PaintWallRequest(&claimed));
    // The pick is random, so a single null could be luck; twenty in a row show that the claimed
    // wall is not handed out.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(master.GetRandomWall(), nullptr);

    Wall& free = MakeWall(master, "Free");
    int found = 0;
    for (int i = 0; i < 50; ++i) {
        Wall* pick = master.GetRandomWall();
        EXPECT_NE(pick, &claimed);
        found += pick == &free ? 1 : 0;
    }
    // If each try picks evenly between the two walls, 19 misses in a row happen about once in
    // 524288 picks. The bound of 45 out of 50 leaves room for a rare null, which counts as not
    // found.
    EXPECT_GT(found, 45) << "19 tries almost always find the free one";
}

TEST_F(WallMasterTest, TheZeroLevelsHouseRemembersItIsDone) {
    auto& master = MakeMaster<game::ZeroWallMaster>();
    Wall& wall = MakeWall(master, "Only");
    t.Frame();
    // Reading 0 first shows that the 1 below was written by completing the only wall.
    EXPECT_EQ(t->store().GetInt("pastZero", 0), 0);
    wall.Completed();
    EXPECT_EQ(t->store().GetInt("pastZero", 0), 1);
}

}  // namespace
