#pragma once
// Moves its object along a bezier path (anchor points in world space) at `speed` world units
// per second of scaled time, and can turn it to face the direction of travel. A walker with
// speed 0 holds still at its place on the path; content sets the speed to start it.
//
//   {"type": "BezierWalker", "points": [[0,0,0], [8,0,2], [20,0,0]], "speed": 6,
//    "lookAt": "Forward", "travelMode": "Once"}

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/path/BezierPath.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class PathLookAt { None, Forward };
// Once stops at the end; Loop jumps back to the start; PingPong turns round at each end.
enum class PathTravel { Once, Loop, PingPong };

inline std::span<const std::pair<std::string_view, PathLookAt>> EnumNames(PathLookAt) {
    static constexpr std::array<std::pair<std::string_view, PathLookAt>, 2> kNames{{
        {"None", PathLookAt::None},
        {"Forward", PathLookAt::Forward},
    }};
    return kNames;
}

inline std::span<const std::pair<std::string_view, PathTravel>> EnumNames(PathTravel) {
    static constexpr std::array<std::pair<std::string_view, PathTravel>, 3> kNames{{
        {"Once", PathTravel::Once},
        {"Loop", PathTravel::Loop},
        {"PingPong", PathTravel::PingPong},
    }};
    return kNames;
}

class BezierWalker final : public Component {
public:
    static constexpr std::string_view kTypeName = "BezierWalker";
    static void Describe(TypeBuilder<BezierWalker>& type);

    std::vector<glm::vec3> points;
    float speed = 0.0f;
    PathLookAt lookAt = PathLookAt::None;
    PathTravel travelMode = PathTravel::Once;

    // Rebuilds the path after `points` changed in code, keeping the distance travelled.
    void RefreshPath();
    const BezierPath& path() const { return path_; }
    float distanceTravelled() const { return distance_; }
    // A walker of travel mode Once that has reached the end.
    bool finished() const { return finished_; }
    // Puts the walker at a distance along the path (and its object there).
    void SetDistance(float distance);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Place();

    BezierPath path_;
    float distance_ = 0.0f;
    float direction_ = 1.0f;  // -1 on the way back of a ping-pong
    bool finished_ = false;
};

}  // namespace platform
