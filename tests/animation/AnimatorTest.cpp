// Animator parameters: damped floats and triggers.

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

using platform::Animator;

namespace {

class AnimatorTest : public testing::Test {
protected:
    testing_support::TestEngine t;
    // Made from t's world, so t has to be declared first: members are initialised in order of
    // declaration.
    Animator& animator = *t.world().CreateObject("Owner").AddComponent<Animator>();
};

TEST_F(AnimatorTest, ADampedFloatApproachesItsTargetSmoothlyAtAnyFrameRate) {
    // Damping time 0.1 s: a critically damped approach reaches about 59 % after one damping
    // time and all but a trace after five, never passing the target.
    float afterOneDampTime[3] = {};
    const float rates[] = {30.0f, 60.0f, 120.0f};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(rates[r]);
        const float dt = 1.0f / rates[r];
        // The animator is shared by the three rates, so the undamped call puts the value back to
        // zero and drops the speed left by the previous rate.
        animator.SetFloat("speed", 0.0f);
        float last = 0.0f;
        // Half a second is five damping times: 15, 30 and 60 frames at the three rates. The sample
        // after one damping time falls on frame 3, 6 and 12.
        for (int frame = 1; frame <= static_cast<int>(rates[r] * 0.5f); ++frame) {
            animator.SetFloat("speed", 1.0f, 0.1f, dt);
            const float value = animator.GetFloat("speed");
            ASSERT_GE(value, last);
            ASSERT_LE(value, 1.0f);
            last = value;
            if (frame == static_cast<int>(rates[r] * 0.1f))
                afterOneDampTime[r] = value;
        }
        // Critical damping at a rate of 2 / damping time gives 1 - 3 * e^-2 = 0.594 after one
        // damping time. The tolerance leaves room for the different step lengths.
        EXPECT_NEAR(afterOneDampTime[r], 0.59f, 0.04f);
        EXPECT_GT(last, 0.995f);
    }
}

TEST_F(AnimatorTest, SettingAFloatDirectlyDropsTheDampingMotion) {
    // Five short steps towards 10 build up both a value and a speed, which the direct set must
    // clear.
    for (int frame = 0; frame < 5; ++frame)
        animator.SetFloat("speed", 10.0f, 0.5f, 0.02f);
    ASSERT_GT(animator.GetFloat("speed"), 0.0f);
    animator.SetFloat("speed", 0.0f);
    // Value and target are both zero here, so only a leftover speed could move the result.
    animator.SetFloat("speed", 0.0f, 0.5f, 0.02f);
    EXPECT_EQ(animator.GetFloat("speed"), 0.0f) << "no speed left over from the earlier approach";
    animator.SetFloat("speed", 4.0f, 0.0f, 0.02f);
    EXPECT_EQ(animator.GetFloat("speed"), 4.0f) << "no damping time: set at once";
    EXPECT_EQ(animator.GetFloat("never set"), 0.0f);
}

TEST_F(AnimatorTest, TriggersStaySetUntilResetAndCountSecondsOfGameTime) {
    EXPECT_FALSE(animator.IsTriggerSet("give"));
    // A negative time means the trigger was not set yet, which zero could not tell from one set
    // just now.
    EXPECT_LT(animator.SecondsSinceTrigger("give"), 0.0f);
    t.Frame();
    animator.SetTrigger("give");
    // At half speed, running for one second passes only 0.5 s of game time, which shows that the
    // count follows the scaled clock.
    t->time().SetTimeScale(0.5f);
    t.RunFor(1.0f);
    EXPECT_TRUE(animator.IsTriggerSet("give"));
    EXPECT_NEAR(animator.SecondsSinceTrigger("give"), 0.5f, 1e-3f);
    animator.ResetTrigger("give");
    EXPECT_FALSE(animator.IsTriggerSet("give"));
    animator.SetTrigger("give");
    EXPECT_NEAR(animator.SecondsSinceTrigger("give"), 0.0f, 1e-6f) << "setting it again restarts the count";
    EXPECT_FALSE(animator.IsTriggerSet("other"));
}

}  // namespace
