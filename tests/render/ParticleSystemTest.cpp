// The particle system's simulation on scaled frame time: emission rate and bursts, lifetime,
// speed and gravity, the cycle and its restart, and the stop notification.

#include <cstdint>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"
#include "tests/support/alloc/CountingAllocator.h"

using platform::ParticleShape;
using platform::ParticleSystem;
using testing_support::TestEngine;

namespace {

// Steps a particle system by hand with chosen time slices and checks how many particles live, how
// they move and when it reports its end. Systems are configured through a callback while their
// object is inactive, then switched on, so the settings are in place before the system starts.
// Tests then call Simulate directly, which makes the expected counts simple products of rate and
// time; one test also runs engine frames to cover the time scale.
ParticleSystem& MakeSystem(TestEngine& t, const std::function<void(ParticleSystem&)>& setUp) {
    platform::SceneObject& object = t.world().CreateObject("Spray");
    // The object stays off until setUp has run; otherwise the system could start with default
    // values for its rate, capacity or cycle.
    object.SetActive(false);
    auto* system = object.AddComponent<ParticleSystem>();
    setUp(*system);
    object.SetActive(true);
    return *system;
}

TEST(ParticleSystem, EmitsAtItsRateOverScaledTimeAndStopsAfterOneCycle) {
    TestEngine t;
    int stopped = 0;
    ParticleSystem& system = MakeSystem(t, [&](ParticleSystem& s) {
        s.looping = false;
        s.duration = 1.0f;
        s.rateOverTime = 10.0f;
        s.startLifetime = 0.25f;
        s.onStopped = [&] { ++stopped; };
    });
    EXPECT_TRUE(system.isPlaying());
    int emitted = 0;
    std::size_t last = 0;
    for (int i = 0; i < 100; ++i) {
        system.Simulate(0.01f);
        // Growth between steps counts births. This works because particles are due 0.1 s apart and
        // live 0.25 s, so births and deaths fall half an interval apart and no death hides a
        // birth.
        if (system.particles().size() > last)
            emitted += static_cast<int>(system.particles().size() - last);
        last = system.particles().size();
    }
    // One cycle of 1 s at 10 per second gives 10, and the 100 steps of 0.01 s cover exactly that
    // cycle.
    EXPECT_EQ(emitted, 10);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(system.isAlive()) << "the last particles still fly";
    EXPECT_EQ(stopped, 0);
    // 0.3 s outlasts the 0.25 s lifetime, so the last particle dies here and the notification
    // fires, not at the end of emission.
    system.Simulate(0.3f);
    EXPECT_FALSE(system.isAlive());
    EXPECT_EQ(stopped, 1);
    // A further step on a finished system must not notify again.
    system.Simulate(0.3f);
    EXPECT_EQ(stopped, 1);

    // The frame hook runs on scaled time: at half speed a second of frames is half a cycle.
    system.Play();
    t->time().SetTimeScale(0.5f);
    t.RunFor(1.0f, 0.02f);
    EXPECT_TRUE(system.isPlaying());
    // 50 frames of 0.02 s at half speed add up to 0.5 s; the tolerance is two scaled frames.
    EXPECT_NEAR(system.time(), 0.5f, 0.02f);
}

// A rate set in code (content has a range) far beyond the capacity fills the system and no
// more; the float of particles due must never be converted out of an int's range.
TEST(ParticleSystem, AHugeRateFillsTheCapacityWithoutOverflowing) {
    TestEngine t;
    ParticleSystem& system = MakeSystem(t, [](ParticleSystem& s) {
        s.rateOverTime = 1e30f;
        s.maxParticles = 50;
        s.startLifetime = 10.0f;
    });
    // The first step alone has 1e29 particles due, far past an int's range of about 2.1e9.
    // Repeating it shows that the surplus carried over does no harm either.
    for (int i = 0; i < 3; ++i) {
        system.Simulate(0.1f);
        EXPECT_EQ(system.particles().size(), 50u);
    }
}

// A spray switched on has room for all its particles: filling it up in play allocates nothing.
TEST(ParticleSystem, FillingUpToItsCapacityAllocatesNothing) {
    TestEngine t;
    ParticleSystem& system = MakeSystem(t, [](ParticleSystem& s) {
        s.rateOverTime = 1000.0f;
        s.maxParticles = 300;
        s.startLifetime = 10.0f;
    });
    // Counted after set-up, since creating the object and reserving room may allocate.
    const std::uint64_t before = testing_support::AllocationCount();
    // 10 particles are due per step, so the 300 places fill in about 30 steps and the rest run at
    // full capacity.
    for (int i = 0; i < 40; ++i)
        system.Simulate(0.01f);
    EXPECT_EQ(testing_support::AllocationCount() - before, 0u);
    EXPECT_EQ(system.particles().size(), 300u);
}

TEST(ParticleSystem, BurstsAtTheStartOfEachCycleAndRestartsAtTimeZero) {
    TestEngine t;
    ParticleSystem& system = MakeSystem(t, [](ParticleSystem& s) {
        s.looping = true;
        s.duration = 0.5f;
        s.rateOverTime = 0.0f;
        s.burstCount = 4;
        s.startLifetime = 10.0f;
        s.maxParticles = 10;
    });
    system.Simulate(0.1f);
    EXPECT_EQ(system.particles().size(), 4u);
    // Time goes from 0.1 to 0.6, past the end of the 0.5 s cycle, so a second burst of 4 joins the
    // first.
    system.Simulate(0.5f);
    EXPECT_EQ(system.particles().size(), 8u);
    // The third burst would make 12, but only 2 places are left.
    system.Simulate(0.5f);
    EXPECT_EQ(system.particles().size(), 10u) << "never more than maxParticles";

    // Clearing drops the particles but does not rewind the cycle, so the next 0.1 s passes without
    // a burst. Only setting the time back to 0 brings one.
    system.Clear();
    system.Simulate(0.1f);
    EXPECT_TRUE(system.particles().empty());
    system.SetTime(0.0f);
    system.Simulate(0.01f);
    EXPECT_EQ(system.particles().size(), 4u);
}

TEST(ParticleSystem, ParticlesLeaveAlongTheShapeAtTheirSpeedAndFallWithGravity) {
    TestEngine t;
    ParticleSystem& cone = MakeSystem(t, [](ParticleSystem& s) {
        s.shape = ParticleShape::Cone;
        s.shapeAngle = 20.0f;
        s.shapeRadius = 0.5f;
        s.startSpeed = 3.0f;
        s.rateOverTime = 200.0f;
        s.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    });
    cone.object().SetPosition({0.0f, 1.0f, 0.0f});
    cone.object().SetRotation(platform::math::Euler(0.0f, 90.0f, 0.0f));  // forward = +x
    cone.Simulate(0.1f);
    // 200 per second for 0.1 s is 20; one fewer is accepted for float rounding.
    ASSERT_GE(cone.particles().size(), 19u);
    for (const platform::Particle& p : cone.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
        // The half degree over the 20 degree cone angle leaves room for rounding.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), std::cos(glm::radians(20.5f)));
        EXPECT_EQ(p.color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    }

    ParticleSystem& drop = MakeSystem(t, [](ParticleSystem& s) {
        s.shape = ParticleShape::Point;
        s.startSpeed = 0.0f;
        s.gravityModifier = 1.0f;
        s.rateOverTime = 0.0f;
        s.burstCount = 1;
        s.startLifetime = 0.5f;
    });
    // A step of zero length still fires the burst, giving a particle with no age and no gravity
    // applied yet.
    drop.Simulate(0.0f);
    ASSERT_EQ(drop.particles().size(), 1u);
    drop.Simulate(0.1f);
    // One step of 0.1 s at 9.81 gives 0.981 downward.
    EXPECT_NEAR(drop.particles().front().velocity.y, -0.981f, 1e-4f);
    // The age becomes 0.55 s, past the 0.5 s lifetime.
    drop.Simulate(0.45f);
    EXPECT_TRUE(drop.particles().empty()) << "gone after its lifetime";
}

TEST(ParticleSystem, StoppingALoopingSystemLetsItsParticlesFinishThenTells) {
    TestEngine t;
    int stopped = 0;
    ParticleSystem& system = MakeSystem(t, [&](ParticleSystem& s) {
        s.rateOverTime = 50.0f;
        s.startLifetime = 0.2f;
        s.onStopped = [&] { ++stopped; };
    });
    system.Simulate(0.1f);
    system.Stop();
    const std::size_t flying = system.particles().size();
    EXPECT_GT(flying, 0u);
    // Emission has ended, so the number can only hold or shrink; the particles are at most 0.15 s
    // old and still flying.
    system.Simulate(0.05f);
    EXPECT_LE(system.particles().size(), flying);
    EXPECT_EQ(stopped, 0);
    // 0.25 s after Stop even the youngest has outlived its 0.2 s, and the notification comes once.
    system.Simulate(0.2f);
    EXPECT_EQ(stopped, 1);
}

}  // namespace
