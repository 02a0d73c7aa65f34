#pragma once
// The engine's one shared pseudo-random generator. Seeding it (the --seed option) makes a whole
// run reproducible, since every draw of the game goes through it. Until seeded it starts from a
// fixed value, so tests repeat; the game seeds it from the system's entropy unless asked not to.

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace platform {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // A fresh seed from the system's entropy, for runs that did not ask for one.
    static std::uint64_t EntropySeed();
    // Uniform integer with min <= r < maxExclusive; returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float with min <= r <= max.
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();
    // Uniform point inside the ball of radius 1.
    static glm::vec3 InsideUnitSphere();
    // Uniform point on the sphere of radius 1.
    static glm::vec3 OnUnitSphere();

    static std::mt19937_64& Generator();
};

}  // namespace platform
