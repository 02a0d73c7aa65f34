// The bucket stack: the lane with the most free slots takes the next bucket, the buckets ahead
// of the lane's first gap move one slot back, slides are level and linear in time and end
// quietly for a bucket taken meanwhile, and a full stack has no room until a bucket is taken.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/supply/BucketStack.h"
#include "tests/supply/SupplyTestSupport.h"

using game::BucketStack;
using platform::SceneObject;
using supply_test::kStep;
using testing_support::TestEngine;

namespace {

class BucketStackTest : public ::testing::Test {
protected:
    BucketStack& MakeStack(int rows, int columns) {
        SceneObject& object = t.world().CreateObject("Stack");
        object.SetPosition({10, 0, 0});
        // Forward along world -x, right along world +z.
        object.SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
        auto* stack = object.AddComponent<BucketStack>();
        stack->rows = rows;
        stack->columns = columns;
        stack->horizontalDistance = 1.5f;
        stack->depthDistance = 2.0f;
        stack->goPositionPeriod = 0.5f;
        t.Frame();
        return *stack;
    }
    SceneObject& Bucket(const std::string& name, float height = 0.5f) {
        SceneObject& bucket = t.world().CreateObject(name);
        bucket.SetPosition({10, height, 0});
        return bucket;
    }
    // Adds as a filler does: only after the stack said it has room.
    void Add(BucketStack& stack, SceneObject& bucket) {
        ASSERT_TRUE(stack.CheckAvailable());
        stack.AddObject(&bucket);
    }
    void Settle() { t.RunFor(0.6f); }
    // (lane, slot) of the bucket, or (-1, -1).
    std::pair<int, int> SlotOf(const BucketStack& stack, const SceneObject& bucket, int rows, int columns) {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                if (stack.Occupant(c, r) == &bucket)
                    return {c, r};
            }
        }
        return {-1, -1};
    }

    TestEngine t{supply_test::SupplyContent()};
};

TEST_F(BucketStackTest, SlotsLieInFrontOfTheStackWithTheExtraLaneOfAnEvenCountOnTheLeft) {
    BucketStack& three = MakeStack(3, 3);
    // Front slot one depth in front of the origin; lanes at -1, 0, +1 spacings across.
    EXPECT_NEAR(glm::distance(three.CalculatePosition(0, 0), glm::vec3(8, 0, -1.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(three.CalculatePosition(1, 0), glm::vec3(8, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(three.CalculatePosition(2, 2), glm::vec3(4, 0, 1.5f)), 0.0f, 1e-5f);
    BucketStack& four = MakeStack(1, 4);
    EXPECT_NEAR(glm::distance(four.CalculatePosition(0, 0), glm::vec3(8, 0, -3.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(four.CalculatePosition(3, 0), glm::vec3(8, 0, 1.5f)), 0.0f, 1e-5f);
}

TEST_F(BucketStackTest, TheEmptiestLaneTakesTheNextBucketLowestLaneOnATie) {
    BucketStack& stack = MakeStack(3, 3);
    std::vector<SceneObject*> buckets;
    for (int i = 0; i < 4; ++i) {
        buckets.push_back(&Bucket("B" + std::to_string(i)));
        Add(stack, *buckets.back());
    }
    // 0, 1, 2 each to the front slot of lanes 0, 1, 2; the fourth ties again and goes to lane 0,
    // pushing the first one back.
    EXPECT_EQ(SlotOf(stack, *buckets[1], 3, 3), std::make_pair(1, 0));
    EXPECT_EQ(SlotOf(stack, *buckets[2], 3, 3), std::make_pair(2, 0));
    EXPECT_EQ(SlotOf(stack, *buckets[3], 3, 3), std::make_pair(0, 0));
    EXPECT_EQ(SlotOf(stack, *buckets[0], 3, 3), std::make_pair(0, 1));

    // Taking both buckets of lane 0... no: one of lane 2 makes it the emptiest.
    t.world().Destroy(buckets[2]);
    t.Frame();
    SceneObject& next = Bucket("Next");
    Add(stack, next);
    EXPECT_EQ(SlotOf(stack, next, 3, 3), std::make_pair(2, 0));
}

TEST_F(BucketStackTest, ALaneMovesBackUpToItsFirstGapAndTheBucketsBehindItStay) {
    struct Case {
        const char* name;
        bool takeMiddle;  // lane [A, taken, C] instead of [A, B, empty]
    };
    for (const Case c :
         {Case{"lane with a free back slot", false}, Case{"lane with a gap in the middle", true}}) {
        SCOPED_TRACE(c.name);
        BucketStack& stack = MakeStack(3, 1);
        SceneObject& a = Bucket("A");
        SceneObject& b = Bucket("B");
        Add(stack, b);
        Settle();
        Add(stack, a);  // [A, B, empty]
        Settle();
        SceneObject* cBucket = nullptr;
        if (c.takeMiddle) {
            cBucket = &Bucket("C");
            Add(stack, *cBucket);  // [C, A, B]
            Settle();
            t.world().Destroy(&a);  // [C, taken, B]
            t.Frame();
        }
        SceneObject& d = Bucket("D");
        Add(stack, d);
        Settle();
        const std::vector<platform::Handle<SceneObject>> remaining{&b, &d, cBucket,
                                                                   c.takeMiddle ? nullptr : &a};
        EXPECT_EQ(stack.Occupant(0, 0), &d);
        if (c.takeMiddle) {
            EXPECT_EQ(stack.Occupant(0, 1), cBucket);
            EXPECT_EQ(stack.Occupant(0, 2), &b) << "behind the gap nothing moves";
            EXPECT_NEAR(glm::distance(b.position(), stack.CalculatePosition(0, 2) + glm::vec3(0, 0.5f, 0)),
                        0.0f, 1e-5f);
        } else {
            EXPECT_EQ(stack.Occupant(0, 1), &a);
            EXPECT_EQ(stack.Occupant(0, 2), &b);
        }
        for (int r = 0; r < 3; ++r) {
            SceneObject* occupant = stack.Occupant(0, r);
            ASSERT_NE(occupant, nullptr);
            EXPECT_NEAR(
                glm::distance(occupant->position(), stack.CalculatePosition(0, r) + glm::vec3(0, 0.5f, 0)),
                0.0f, 1e-5f)
                << r;
        }
        for (const platform::Handle<SceneObject>& object : remaining)
            t.world().Destroy(object.get());
        t.world().Destroy(&stack.object());
        t.Frame();
    }
}

TEST_F(BucketStackTest, SlidesAreLevelLinearInTimeAndEndQuietlyForATakenBucket) {
    BucketStack& stack = MakeStack(3, 3);
    SceneObject& hovering = Bucket("Hovering", 2.0f);
    Add(stack, hovering);
    const glm::vec3 start = hovering.position();
    const glm::vec3 target = stack.CalculatePosition(0, 0) + glm::vec3(0, 2.0f, 0);
    EXPECT_EQ(hovering.position(), start) << "the first frame of a slide leaves the bucket where it was";
    t.Frames(15);  // a quarter of a second of half a second's slide
    EXPECT_NEAR(glm::distance(hovering.position(), (start + target) * 0.5f), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(hovering.position().y, 2.0f);
    Settle();
    EXPECT_NEAR(glm::distance(hovering.position(), target), 0.0f, 1e-5f);

    SceneObject& taken = Bucket("Taken");
    Add(stack, taken);
    t.Frames(3);
    t.world().Destroy(&taken);
    Settle();  // the slide of a destroyed bucket just ends
    EXPECT_EQ(stack.Occupant(1, 0), nullptr);
}

TEST_F(BucketStackTest, AFullStackHasNoRoomUntilABucketIsTaken) {
    BucketStack& stack = MakeStack(2, 2);
    std::vector<SceneObject*> buckets;
    for (int i = 0; i < 4; ++i) {
        buckets.push_back(&Bucket("B" + std::to_string(i)));
        Add(stack, *buckets.back());
    }
    EXPECT_FALSE(stack.CheckAvailable());
    t.Frames(5);
    EXPECT_FALSE(stack.CheckAvailable());
    t.world().Destroy(buckets[1]);
    t.Frame();
    EXPECT_TRUE(stack.CheckAvailable());
}

}  // namespace
