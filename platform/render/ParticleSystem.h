#pragma once
// A particle system: emits at a rate per second (and in bursts), each particle with the start
// colour, lifetime, speed and size, pulled by gravity, from a simple shape. It simulates on
// scaled time in the frame, headless too, so tests can read its particles.

#include <array>
#include <functional>
#include <random>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Renderer.h"

namespace platform {

// Point: from the object's position along its forward. Sphere: from inside a ball of
// shapeRadius, outwards. Cone: from a disc of shapeRadius, within shapeAngle of forward.
enum class ParticleShape { Point, Sphere, Cone };

inline std::span<const std::pair<std::string_view, ParticleShape>> EnumNames(ParticleShape) {
    static constexpr std::array<std::pair<std::string_view, ParticleShape>, 3> kNames{{
        {"Point", ParticleShape::Point},
        {"Sphere", ParticleShape::Sphere},
        {"Cone", ParticleShape::Cone},
    }};
    return kNames;
}

struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem final : public Renderer {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";
    static void Describe(TypeBuilder<ParticleSystem>& type);

    // Main module.
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    glm::vec4 startColor{1.0f};
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.15f;
    float gravityModifier = 0.0f;
    int maxParticles = 200;
    // Emission.
    float rateOverTime = 10.0f;
    int burstCount = 0;  // emitted at once at the start of each cycle
    // Shape: along the object's forward (+z) for a cone.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // degrees, cone
    float shapeRadius = 0.1f;

    void Play();
    void Stop();  // stops emitting; the living particles finish
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // Setting the playback time to 0 restarts a cycle.
    float time() const { return time_; }
    void SetTime(float seconds);
    const std::vector<Particle>& particles() const { return particles_; }
    // Called once each time the system has stopped (a non-looping cycle ended, or Stop) and its
    // last particle died.
    std::function<void()> onStopped;
    // Advances the simulation by dt seconds; the frame hook calls it with the scaled frame time.
    void Simulate(float dt);

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    void Emit(int count);
    void ReserveRoom();
    Particle Spawn();
    float Uniform(float min, float max);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool burstDone_ = false;
    bool stopPending_ = false;  // stopped, waiting for the last particle to tell onStopped
    // Its own generator: effects must not shift the game's seeded draws.
    std::minstd_rand random_{12345u};
};

}  // namespace platform
