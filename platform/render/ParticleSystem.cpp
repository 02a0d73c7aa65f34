/*
 * Runs a particle emitter on the CPU. Each frame Simulate ages and moves the live particles, drops
 * the expired ones, then advances the emission clock and adds new ones through Emit and Spawn.
 * Play and Stop only switch emission: particles already out live on, and onStopped waits until the
 * last is gone. The clock, the fraction of a particle still owed and the burst flag together
 * describe the place in the current cycle, so they are reset together.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

namespace {
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Inherit<Renderer>()
        .Field("duration", &ParticleSystem::duration, 0.0f, 3600.0f)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startLifetime", &ParticleSystem::startLifetime, 0.0f, 3600.0f)
        .Field("startSpeed", &ParticleSystem::startSpeed, -10000.0f, 10000.0f)
        .Field("startSize", &ParticleSystem::startSize, 0.0f, 10000.0f)
        .Field("gravityModifier", &ParticleSystem::gravityModifier, -1000.0f, 1000.0f)
        .Field("maxParticles", &ParticleSystem::maxParticles, 0, 10000)
        .Field("rateOverTime", &ParticleSystem::rateOverTime, 0.0f, 10000.0f)
        .Field("burstCount", &ParticleSystem::burstCount, 0, 10000)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle, 0.0f, 360.0f)
        .Field("shapeRadius", &ParticleSystem::shapeRadius, 0.0f, 10000.0f);
}

void ParticleSystem::OnEnabled() {
    ReserveRoom();
    if (playOnAwake && !playing_)
        Play();
}

void ParticleSystem::OnFrame() {
    Simulate(Component::time().DeltaTime());
}

void ParticleSystem::Play() {
    // Calling Play while already playing does not restart the cycle. After a stop it starts from
    // zero, so a time given to SetTime while stopped is lost.
    if (!playing_) {
        time_ = 0.0f;
        emitCarry_ = 0.0f;
        burstDone_ = false;
    }
    playing_ = true;
    stopPending_ = false;
}

void ParticleSystem::Stop() {
    if (!playing_)
        return;
    playing_ = false;
    stopPending_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::SetTime(float seconds) {
    time_ = std::max(seconds, 0.0f);
    // Only a return to zero arms the burst again; any other time leaves the burst and the owed
    // fraction as they were.
    if (time_ == 0.0f) {
        emitCarry_ = 0.0f;
        burstDone_ = false;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f)
        dt = 0.0f;
    const glm::vec3 pull = kGravity * gravityModifier;
    // Moving comes before emission, so a particle born in this step first ages in the next.
    // Velocity is updated before position, so the step's gravity already counts in its movement.
    for (Particle& particle : particles_) {
        particle.age += dt;
        particle.velocity += pull * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (playing_) {
        // A cycle emits its burst at its start, then the rate over the cycle's time.
        float left = dt;
        // One pass per cycle touched, so a long frame can cross several. With a looping duration
        // of 1, rate 15, time 0.9, nothing owed and dt 0.25, the first pass covers 0.1 and emits 1
        // of 1.5; the second fires the burst, covers 0.15 and emits 2 of 2.75, leaving 0.75 owed.
        while (playing_) {
            if (!burstDone_) {
                Emit(burstCount);
                burstDone_ = true;
            }
            // The floor keeps a zero duration from looping forever: every full cycle uses up some
            // of the time left.
            const float cycle = std::max(duration, 1e-4f);
            const float span = std::min(left, cycle - time_);
            // The span is negative when SetTime went past the cycle's end; clamped to zero, it
            // emits nothing by rate and the cycle ends at once.
            emitCarry_ += rateOverTime * std::max(span, 0.0f);
            // No more than the capacity can be due at once, and the float must fit an int.
            emitCarry_ = std::min(emitCarry_, static_cast<float>(std::max(maxParticles, 0)) + 1.0f);
            const int count = static_cast<int>(std::floor(emitCarry_));
            // The fraction is kept for later steps: at rate 10 and dt 0.016 each step adds 0.16,
            // so the first particle comes on the seventh.
            emitCarry_ -= static_cast<float>(count);
            Emit(count);
            time_ += std::max(span, 0.0f);
            left -= std::max(span, 0.0f);
            // Frame times summed in floats fall a hair short of the cycle's end.
            if (cycle - time_ > 1e-5f)
                break;
            if (!looping) {
                time_ = cycle;
                playing_ = false;
                stopPending_ = true;
                break;
            }
            time_ = 0.0f;
            burstDone_ = false;
            if (left <= 0.0f)
                break;
        }
    }

    if (stopPending_ && particles_.empty()) {
        // Cleared before the call, so that a stop requested from inside the callback is not wiped
        // out afterwards.
        stopPending_ = false;
        if (onStopped)
            onStopped();
    }
}

float ParticleSystem::Uniform(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(random_);
}

// Position and velocity are fixed from the object's pose at birth; Simulate never reads that pose
// again, so particles do not follow a moving emitter.
Particle ParticleSystem::Spawn() {
    const SceneObject& at = object();
    const glm::vec3 forward = at.forward();
    glm::vec3 offset{0.0f};
    glm::vec3 direction = forward;
    switch (shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere: {
            glm::vec3 unit{0.0f};
            // Draws from a cube until the point falls inside the unit ball, which keeps directions
            // even; points near zero are refused because they cannot be normalized.
            do {
                unit = {Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f)};
            } while (glm::dot(unit, unit) > 1.0f || glm::dot(unit, unit) < 1e-8f);
            direction = glm::normalize(unit);
            offset = unit * shapeRadius;
            break;
        }
        case ParticleShape::Cone: {
            const float turn = Uniform(0.0f, glm::two_pi<float>());
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives reach
            // 0.5, so a quarter of them land within half the radius, which is a quarter of the
            // area.
            const float reach = std::sqrt(Uniform(0.0f, 1.0f));
            const glm::vec3 across = std::cos(turn) * at.right() + std::sin(turn) * at.up();
            offset = across * (reach * shapeRadius);
            // Particles at the rim leave at the cone's full angle.
            const float tilt = glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)) * reach;
            // The tilt grows with the distance from the axis: at a shapeAngle of 30, a reach of
            // 0.5 leaves at 15 degrees.
            direction = glm::normalize(forward * std::cos(tilt) + across * std::sin(tilt));
            break;
        }
    }
    Particle particle;
    particle.position = at.position() + offset;
    particle.velocity = direction * startSpeed;
    particle.color = startColor;
    particle.size = startSize;
    particle.lifetime = startLifetime;
    return particle;
}

void ParticleSystem::ReserveRoom() {
    // Room for every particle the system may hold, made once: emitting never grows it.
    const auto room = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (particles_.capacity() < room)
        particles_.reserve(room);
}

void ParticleSystem::Emit(int count) {
    if (count > 0)
        ReserveRoom();
    // Particles beyond the capacity are dropped, not postponed: with 95 of 100 alive, a count of
    // 10 adds 5. A maxParticles lowered below the live count gives zero room and removes none.
    const int room = std::max(maxParticles - static_cast<int>(particles_.size()), 0);
    for (int i = 0; i < std::min(count, room); ++i)
        particles_.push_back(Spawn());
}

}  // namespace platform
