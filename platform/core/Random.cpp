#include "platform/core/Random.h"

#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

namespace platform {
namespace {

// Fixed so tests repeat; the game itself seeds every run.
constexpr std::uint64_t kDefaultSeed = 0x5041494e54435257ull;

// Value() draws from this many equal steps; the count + 1 grid points include both 0 and 1.
constexpr std::uint32_t kValueSteps = 1u << 24;

}  // namespace

// Not thread-safe: draw from the main thread only, or a seeded run stops being reproducible anyway.
std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator(kDefaultSeed);
    return generator;
}

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

std::uint64_t Random::EntropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device());
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(Generator());
}

float Random::Value() {
    // uniform_real_distribution is half-open (and may round up to its end anyway); a 24-bit
    // integer grid is exactly inclusive and matches float precision.
    std::uniform_int_distribution<std::uint32_t> dist(0, kValueSteps);
    return static_cast<float>(dist(Generator())) / static_cast<float>(kValueSteps);
}

float Random::Range(float min, float max) {
    // std::lerp is exact at both ends and never leaves [min, max], unlike min + (max - min) * v.
    return std::lerp(min, max, Value());
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the cube: about 1.9 tries per point on average.
    for (;;) {
        // Separate statements: the compiler may evaluate arguments in any order, and the draw
        // order must be fixed for a seed to replay.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    // A gaussian vector has no preferred direction; redraw the (vanishingly rare) near-zero ones
    // that cannot be normalized.
    std::normal_distribution<float> dist(0.0f, 1.0f);
    for (;;) {
        const float x = dist(Generator());
        const float y = dist(Generator());
        const float z = dist(Generator());
        const glm::vec3 p(x, y, z);
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared > 1e-12f)
            return p / std::sqrt(lengthSquared);
    }
}

}  // namespace platform
