/*
 * Carries an object along a path by distance travelled. Each frame adds a signed step to the
 * stored distance, the travel mode brings the result back within the path's length, and Place
 * writes the point, and the heading if asked for, to the object. The path is a copy built from the
 * points at creation, so later edits to them take effect only through RefreshPath.
 */
#include "platform/path/BezierWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void BezierWalker::Describe(TypeBuilder<BezierWalker>& type) {
    type.Field("points", &BezierWalker::points)
        .Field("speed", &BezierWalker::speed, 0.0f, 1000.0f)
        .Field("lookAt", &BezierWalker::lookAt)
        .Field("travelMode", &BezierWalker::travelMode);
}

void BezierWalker::OnCreated() {
    path_.SetAnchors(points);
    Place();
}

void BezierWalker::RefreshPath() {
    path_.SetAnchors(points);
    SetDistance(distance_);
}

void BezierWalker::SetDistance(float distance) {
    distance_ = std::clamp(distance, 0.0f, path_.Length());
    // Worked out afresh on every call, so putting a finished walker back before the end lets
    // OnFrame move it again.
    finished_ = travelMode == PathTravel::Once && speed > 0.0f && distance_ >= path_.Length();
    Place();
}

void BezierWalker::OnFrame() {
    const float length = path_.Length();
    // The length check also protects the modes below: with length 0, fmod would give NaN and the
    // ping-pong loop would never end.
    if (speed == 0.0f || length <= 0.0f || finished_)
        return;
    float next = distance_ + speed * direction_ * time().DeltaTime();
    switch (travelMode) {
        case PathTravel::Once:
            if (next >= length || next <= 0.0f) {
                next = std::clamp(next, 0.0f, length);
                finished_ = true;
            }
            break;
        case PathTravel::Loop:
            // fmod keeps the sign of its first argument, so a backward step needs the length
            // added: on a path of length 10, -3 stays -3 and becomes 7.
            next = std::fmod(next, length);
            if (next < 0.0f)
                next += length;
            break;
        case PathTravel::PingPong:
            // Bounce off either end as many times as the step covers (a very long step).
            while (next > length || next < 0.0f) {
                // On a path of length 10, 23 reflects to -3 and then to 3; two flips leave the
                // direction as it was.
                next = next > length ? 2.0f * length - next : -next;
                direction_ = -direction_;
            }
            break;
    }
    distance_ = next;
    Place();
}

void BezierWalker::Place() {
    if (points.empty())
        return;  // no path: the object stays where the content put it
    SceneObject& self = object();
    self.SetPosition(path_.PointAtDistance(distance_));
    if (lookAt == PathLookAt::Forward && path_.Length() > 0.0f) {
        // Forward is the way the walker goes, so a ping-pong walker turns round at the ends.
        const float heading = speed < 0.0f ? -direction_ : direction_;
        self.SetRotation(math::LookRotation(path_.DirectionAtDistance(distance_) * heading));
    }
}

}  // namespace platform
