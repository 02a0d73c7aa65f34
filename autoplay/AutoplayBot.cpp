#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace autoplay {
namespace {

// The painter paints what lies within about a metre; standing this close to a wall's surface is
// close enough, and further in the walls' own colliders push back.
constexpr float kReach = 0.7f;
constexpr float kStandOff = 0.5f;
// Below this much ground covered in half a second while steering, the painter is stuck.
constexpr float kStuckDistance = 0.08f;
constexpr double kStuckCheck = 0.5;
constexpr double kSidestep = 0.45;

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

// The point of the collider's bounds nearest to `from`, at from's height.
glm::vec3 NearestOnBounds(const platform::Collider& collider, const glm::vec3& from) {
    const platform::Collider::Bounds bounds = collider.WorldBounds();
    return {std::clamp(from.x, bounds.min.x, bounds.max.x), from.y,
            std::clamp(from.z, bounds.min.z, bounds.max.z)};
}

glm::vec2 Rotate90(glm::vec2 v, float sign) {
    return glm::vec2(-v.y, v.x) * sign;
}

// A person takes a moment between taps; panels also guard against taps right after they open.
constexpr double kTapPause = 0.6;
// And takes in what a panel says before tapping it.
constexpr double kReaction = 1.0;

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string AutoplayReport::Describe() const {
    std::string text = "walls painted " + std::to_string(wallsPainted) + " of " + std::to_string(wallsSeen) +
                       ", " + std::to_string(taps) + " tap(s)";
    if (rewardSeenAt >= 0.0) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", rewardSeenAt);
        text += std::string(", reward handed over at ") + seconds + " s";
    } else {
        text += ", no reward handed over";
    }
    return text;
}

AutoplayBot::AutoplayBot(platform::Engine& engine)
    : engine_(engine), paintableLayer_(engine.content().layers().IndexOf("Paintable")) {}

void AutoplayBot::Play() {
    platform::World& world = engine_.world();
    platform::Input& input = engine_.input();
    // What is on screen, read once for the frame's decisions.
    texts_ = world.FindAll<platform::Text>();
    LookAtWalls();
    WatchForReward();
    if (Tap()) {
        input.SetJoystick(glm::vec2(0.0f));
        return;
    }

    platform::SceneObject* player = world.FindWithTag("Player");
    if (!player) {
        input.SetJoystick(glm::vec2(0.0f));
        return;
    }
    const glm::vec3 position = player->position();
    platform::Collider* wall = ChooseWall(position);
    if (!wall) {
        // Nothing left to paint: stand still, so the house owner can come over.
        input.SetJoystick(glm::vec2(0.0f));
        return;
    }
    const glm::vec3 nearest = NearestOnBounds(*wall, position);
    const glm::vec3 away = Flat(position - nearest);
    const float distance = glm::length(away);
    if (distance < kReach) {
        input.SetJoystick(glm::vec2(0.0f));
        checkTime_ = engine_.time().Now();
        checkPosition_ = position;
        return;
    }
    const glm::vec3 goal = nearest + (distance > 1e-4f ? away / distance : glm::vec3(0.0f)) * kStandOff;
    input.SetJoystick(Unstick(position, SteerTowards(position, goal)));
}

void AutoplayBot::LookAtWalls() {
    unpainted_.clear();
    if (paintableLayer_ < 0)
        return;
    for (platform::Collider* collider : engine_.world().FindAll<platform::Collider>()) {
        platform::SceneObject& object = collider->object();
        if (object.layer() != paintableLayer_)
            continue;
        unpainted_.push_back(collider);
        const bool known = std::any_of(walls_.begin(), walls_.end(),
                                       [&](const Seen& seen) { return seen.object.get() == &object; });
        if (!known) {
            walls_.push_back(Seen{platform::Handle<platform::SceneObject>(&object), false});
            ++report_.wallsSeen;
        }
    }
    // A wall that left the paintable layer has been painted; one that vanished with its scene was not.
    for (Seen& seen : walls_) {
        platform::SceneObject* object = seen.object.get();
        if (!seen.painted && object && object->layer() != paintableLayer_) {
            seen.painted = true;
            ++report_.wallsPainted;
        }
    }
}

platform::Collider* AutoplayBot::ChooseWall(const glm::vec3& from) {
    platform::Collider* current = target_.get();
    if (current && std::find(unpainted_.begin(), unpainted_.end(), current) != unpainted_.end())
        return current;
    platform::Collider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (platform::Collider* wall : unpainted_) {
        const float d = glm::length(Flat(from - NearestOnBounds(*wall, from)));
        if (d < bestDistance) {
            bestDistance = d;
            best = wall;
        }
    }
    target_ = platform::Handle<platform::Collider>(best);
    return best;
}

glm::vec2 AutoplayBot::SteerTowards(const glm::vec3& from, const glm::vec3& goal) {
    glm::vec3 next = goal;
    platform::Navigation& navigation = engine_.navigation();
    if (navigation.HasMesh() && navigation.FindPath(from, goal, path_)) {
        // The first corner that is not where the painter already stands.
        for (const glm::vec3& corner : path_) {
            if (glm::length(Flat(corner - from)) > 0.25f) {
                next = corner;
                break;
            }
        }
    }
    const glm::vec3 toward = Flat(next - from);
    const float length = glm::length(toward);
    if (length < 1e-4f)
        return glm::vec2(0.0f);
    // Full stick far away, easing off near the goal so the painter does not overshoot.
    const float strength = std::clamp(glm::length(Flat(goal - from)) / 1.2f, 0.35f, 1.0f);
    return glm::vec2(toward.x, toward.z) / length * strength;
}

glm::vec2 AutoplayBot::Unstick(const glm::vec3& from, glm::vec2 stick) {
    const double now = engine_.time().Now();
    if (now < sidestepUntil_)
        return glm::normalize(Rotate90(stick, sidestepSign_) + stick * 0.3f);
    if (now - checkTime_ >= kStuckCheck) {
        const bool stuck = glm::length(Flat(from - checkPosition_)) < kStuckDistance;
        checkTime_ = now;
        checkPosition_ = from;
        if (stuck && glm::length(stick) > 0.0f) {
            sidestepUntil_ = now + kSidestep;
            sidestepSign_ = -sidestepSign_;
        }
    }
    return stick;
}

bool AutoplayBot::Tap() {
    platform::Input& input = engine_.input();
    constexpr int kFinger = 0;
    if (touching_) {
        const auto& touches = input.touches();
        const auto finger = std::find_if(touches.begin(), touches.end(),
                                         [](const platform::Touch& touch) { return touch.id == kFinger; });
        input.TouchUp(kFinger, finger != touches.end() ? finger->position : glm::vec2(0.0f));
        touching_ = false;
        return true;
    }
    const double now = engine_.time().UnscaledNow();
    if (now < nextTapAt_)
        return false;
    std::optional<glm::vec2> where;
    if (platform::SceneObject* button = FindButton("continue")) {
        where = button->GetComponent<platform::RectTransform>()->ScreenRectangle().center();
    } else if (ShowsText("tap to start") || ShowsText("tap to retry")) {
        // Free screen space: a tap on a button or a panel would not count.
        const platform::Screen& screen = engine_.screen();
        for (float y : {0.3f, 0.45f, 0.6f, 0.2f}) {
            const glm::vec2 point(static_cast<float>(screen.width) * 0.5f,
                                  static_cast<float>(screen.height) * y);
            if (!engine_.ui().IsPointerOverUi(point)) {
                where = point;
                break;
            }
        }
    }
    if (!where) {
        seenSince_ = -1.0;
        return false;
    }
    if (seenSince_ < 0.0)
        seenSince_ = now;
    if (now - seenSince_ < kReaction)
        return false;
    input.TouchDown(kFinger, *where);
    touching_ = true;
    nextTapAt_ = now + kTapPause;
    seenSince_ = -1.0;
    ++report_.taps;
    return true;
}

bool AutoplayBot::ShowsText(std::string_view text) const {
    for (const platform::Text* label : texts_) {
        if (SameLetters(label->text, text))
            return true;
    }
    return false;
}

// An interactable button on screen whose label reads `label`.
platform::SceneObject* AutoplayBot::FindButton(std::string_view label) const {
    for (platform::Button* button : engine_.world().FindAll<platform::Button>()) {
        if (!button->interactable || !button->object().GetComponent<platform::RectTransform>())
            continue;
        if (auto* text = button->object().GetComponentInChildren<platform::Text>();
            text && SameLetters(text->text, label))
            return &button->object();
    }
    return nullptr;
}

void AutoplayBot::WatchForReward() {
    if (report_.rewardSeenAt >= 0.0)
        return;
    // A character making its giving gesture is handing the reward over.
    for (platform::Animator* animator : engine_.world().FindAll<platform::Animator>()) {
        if (animator->object().CompareTag("Player"))
            continue;
        if (animator->SecondsSinceTrigger("give") >= 0.0f) {
            report_.rewardSeenAt = engine_.time().Now();
            return;
        }
    }
}

}  // namespace autoplay
