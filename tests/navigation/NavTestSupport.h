#pragma once
// Small navigation fixtures: a test engine on the navigation test project and the shapes of a
// yard (a 20 x 20 m floor whose top is at y = 0).

#include <vector>

#include <glm/geometric.hpp>

#include "platform/navigation/NavShape.h"
#include "tests/support/TestEngine.h"

namespace nav_test {

using platform::NavShape;
using platform::NavSurface;

inline testing_support::TestEngineOptions NavContent() {
    testing_support::TestEngineOptions options;
    options.content = NAVIGATION_TEST_DATA;
    options.registerGameTypes = false;
    return options;
}

inline NavShape Floor(glm::vec3 center = glm::vec3(0.0f, -0.5f, 0.0f),
                      glm::vec3 size = glm::vec3(20.0f, 1.0f, 20.0f)) {
    return NavShape::Box(NavSurface::Walkable, center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), size);
}

// Length of a path through its corners.
inline float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

// Calls `at` for points every 5 cm along the path.
template <class At>
void ForPointsAlong(const std::vector<glm::vec3>& corners, At at) {
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 a = corners[i - 1];
        const glm::vec3 b = corners[i];
        const int samples = 1 + static_cast<int>(glm::length(b - a) / 0.05f);
        for (int s = 0; s <= samples; ++s)
            at(a + (b - a) * (static_cast<float>(s) / static_cast<float>(samples)));
    }
}

}  // namespace nav_test
