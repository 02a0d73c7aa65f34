#pragma once
// Tweens: a value of a scene object (position, scale, rotation, or any float through a getter
// and a setter) eased from where it is when the tween starts to a target over a duration. The
// engine advances them once per frame, after the routines; a tween stops quietly when its
// object is destroyed.
//
//   tweens.MoveTo(coin, {0, 2, 0}, 0.5f).SetDelay(0.1f).SetEase(Ease::OutBack).OnComplete([] { ... });

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Easing.h"

namespace platform {

class Time;
class Tweens;

enum class LoopType {
    Restart,   // each loop jumps back to the start
    PingPong,  // odd loops play backwards (a yoyo)
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// Names one tween by id; it stays safe to use after the tween ended (it then reads as
// inactive and its setters do nothing). Valid while the Tweens that made it lives.
class TweenHandle {
public:
    TweenHandle() = default;

    // Seconds to wait before starting; the start value is read when the wait is over.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // count: how many times to play (1 by default), -1 for endless.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Called once, when the last loop ends (not when killed or when the object is destroyed).
    TweenHandle& OnComplete(std::function<void()> callback);
    // Destroys the object (at the end of the frame) when the last loop ends.
    TweenHandle& SetDestroyOnComplete(bool destroy = true);
    // Runs on real time, so slow motion and pause do not slow it.
    TweenHandle& SetUnscaledTime(bool unscaled = true);

    bool IsActive() const;
    void Kill();

    std::uint64_t id() const { return id_; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) = default;

private:
    friend class Tweens;
    TweenHandle(Tweens* tweens, std::uint64_t id) : tweens_(tweens), id_(id) {}

    Tweens* tweens_ = nullptr;
    std::uint64_t id_ = 0;
};

class Tweens {
public:
    Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // World position, local position, local scale.
    TweenHandle MoveTo(SceneObject& object, const glm::vec3& position, float duration);
    TweenHandle LocalMoveTo(SceneObject& object, const glm::vec3& localPosition, float duration);
    TweenHandle ScaleTo(SceneObject& object, const glm::vec3& localScale, float duration);
    // Turns about an axis of the object's own frame by `degrees` more than at the start.
    TweenHandle RotateLocal(SceneObject& object, const glm::vec3& axis, float degrees, float duration);

    // One axis only; the other axes keep whatever values they have, so tweens on different
    // axes of one object combine.
    TweenHandle MoveAxis(SceneObject& object, Axis axis, float value, float duration);
    TweenHandle LocalMoveAxis(SceneObject& object, Axis axis, float value, float duration);
    TweenHandle ScaleAxis(SceneObject& object, Axis axis, float value, float duration);
    TweenHandle MoveX(SceneObject& o, float v, float d) { return MoveAxis(o, Axis::X, v, d); }
    TweenHandle MoveY(SceneObject& o, float v, float d) { return MoveAxis(o, Axis::Y, v, d); }
    TweenHandle MoveZ(SceneObject& o, float v, float d) { return MoveAxis(o, Axis::Z, v, d); }
    TweenHandle LocalMoveX(SceneObject& o, float v, float d) { return LocalMoveAxis(o, Axis::X, v, d); }
    TweenHandle LocalMoveY(SceneObject& o, float v, float d) { return LocalMoveAxis(o, Axis::Y, v, d); }
    TweenHandle LocalMoveZ(SceneObject& o, float v, float d) { return LocalMoveAxis(o, Axis::Z, v, d); }
    TweenHandle ScaleX(SceneObject& o, float v, float d) { return ScaleAxis(o, Axis::X, v, d); }
    TweenHandle ScaleY(SceneObject& o, float v, float d) { return ScaleAxis(o, Axis::Y, v, d); }
    TweenHandle ScaleZ(SceneObject& o, float v, float d) { return ScaleAxis(o, Axis::Z, v, d); }

    // Any float read and written through callbacks that stay valid while `owner` lives (the
    // tween stops with `owner`; kill it first if the callbacks' component goes earlier).
    TweenHandle FloatTo(SceneObject& owner, std::function<float()> get, std::function<void(float)> set,
                        float value, float duration);
    // A float kept in [0, 1] even when the ease overshoots.
    TweenHandle FadeTo(SceneObject& owner, std::function<float()> getAlpha,
                       std::function<void(float)> setAlpha, float alpha, float duration);

    // Stops without completing: the value stays where it is, no callback runs.
    void Kill(TweenHandle handle);
    void KillAll(const SceneObject& object);
    // Waiting out its delay or running.
    bool IsActive(TweenHandle handle) const;
    std::size_t ActiveCount() const;

    // Engine side: advances every tween by the frame's scaled (or unscaled) time. Tweens made
    // during the call run from the next call on.
    void Update(const Time& time);

private:
    friend class TweenHandle;

    enum class Kind : std::uint8_t { Position, LocalPosition, LocalScale, Rotate, Float, Alpha };
    static constexpr int kAllAxes = -1;

    struct Tween {
        std::uint64_t id = 0;
        Kind kind = Kind::Position;
        int axis = kAllAxes;
        Handle<SceneObject> object;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};  // Rotate: to.x is the angle in degrees
        glm::vec3 rotateAxis{0.0f, 1.0f, 0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::function<float()> get;
        std::function<void(float)> set;
        std::function<void()> onComplete;
        float duration = 0.0f;
        float delayLeft = 0.0f;
        float elapsed = 0.0f;  // within the current loop
        long long loop = 0;    // index of the current loop
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::Linear;
        bool started = false;
        bool unscaled = false;
        bool destroyOnComplete = false;
        bool dead = false;
    };

    TweenHandle Add(Tween tween);
    TweenHandle AddVector(Kind kind, int axis, SceneObject& object, const glm::vec3& to, float duration);
    Tween* Find(std::uint64_t id);
    const Tween* Find(std::uint64_t id) const;
    // The live tween a handle's setter changes, or nullptr once it ended.
    static Tween* ForChange(const TweenHandle& handle);
    static void Start(Tween& tween, SceneObject& object);
    // Writes the value at eased progress e (0: the start value, 1: exactly the target).
    static void Write(Tween& tween, SceneObject& object, float e);
    // Advances one tween; returns true when its last loop ended this call.
    static bool Advance(Tween& tween, SceneObject& object, float dt);
    void Compact();

    // Both ordered by id: new ones go at the end, removal keeps the order.
    static constexpr std::size_t kRoom = 256;
    std::vector<Tween> tweens_;
    std::vector<Tween> added_;  // made during Update, joined after it (tweens_ never moves meanwhile)
    std::uint64_t nextId_ = 1;
    int updating_ = 0;
};

}  // namespace platform
