#pragma once
// A line through points (local to the object unless useWorldSpace), drawn as a flat ribbon.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Renderer.h"

namespace platform {

class LineRenderer final : public Renderer {
public:
    static constexpr std::string_view kTypeName = "LineRenderer";
    static void Describe(TypeBuilder<LineRenderer>& type);

    std::vector<glm::vec3> points;
    float width = 0.2f;
    bool useWorldSpace = false;

    int positionCount() const { return static_cast<int>(points.size()); }
    glm::vec3 GetPosition(int index) const { return points.at(index); }
    void SetPosition(int index, const glm::vec3& point) { points.at(index) = point; }
};

}  // namespace platform
