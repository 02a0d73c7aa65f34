/*
 * Animates scene objects and plain float values over time. A start call fills a Tween with its
 * target and passes it to Add; the returned handle adjusts it through ForChange. Update drives the
 * rest: Advance counts down the delay, Start reads the starting value, Write applies each step,
 * and a finished tween runs its callback and may destroy its object. Ended tweens are only marked
 * dead until Compact removes them after the outermost Update. Meanwhile tweens_ stays still while
 * it is walked, and added_ collects tweens started by callbacks.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Time.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

// Exactly a at e = 0 and exactly b at e = 1, so a finished tween lands on its target.
float Lerp(float a, float b, float e) {
    // The plain formula can miss b through rounding: from 1e8 to 1, b - a rounds to -1e8 and the
    // sum gives 0.
    if (e == 1.0f)
        return b;
    if (e == 0.0f)
        return a;
    return a + (b - a) * e;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float e) {
    return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)};
}

// Infinity and NaN are refused because elapsed could never reach such a duration, so the tween
// would not finish.
void CheckDuration(float duration) {
    PC_ASSERT(std::isfinite(duration) && duration >= 0.0f,
              "A tween's duration is a number of seconds, 0 or more (0 jumps to the target).");
}

}  // namespace

// --- TweenHandle ------------------------------------------------------------------------

TweenHandle& TweenHandle::SetDelay(float seconds) {
    PC_ASSERT(std::isfinite(seconds) && seconds >= 0.0f,
              "A tween's delay is a number of seconds, 0 or more.");
    if (Tweens::Tween* tween = Tweens::ForChange(*this)) {
        PC_ASSERT(!tween->started, "This tween has already started: set its delay where it is made.");
        tween->delayLeft = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tweens::Tween* tween = Tweens::ForChange(*this))
        tween->ease = ease;
    return *this;
}

// The count is of plays, not repeats, and with PingPong each direction is one play, so 2 goes
// there and back.
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    PC_ASSERT(count >= 1 || count == -1,
              "SetLoops takes the number of plays (1 or more), or -1 for endless.");
    if (Tweens::Tween* tween = Tweens::ForChange(*this)) {
        // Advance ends a zero-length tween on its first step, so it could not repeat.
        PC_ASSERT(count != -1 || tween->duration > 0.0f,
                  "An endless tween needs a duration longer than 0 s: give it one, or a loop count.");
        tween->loops = count;
        tween->loopType = type;
    }
    return *this;
}

// Replaces any earlier callback. It runs only when the tween finishes by itself, not after Kill or
// when the object is gone.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Tweens::Tween* tween = Tweens::ForChange(*this))
        tween->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetDestroyOnComplete(bool destroy) {
    if (Tweens::Tween* tween = Tweens::ForChange(*this))
        tween->destroyOnComplete = destroy;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (Tweens::Tween* tween = Tweens::ForChange(*this))
        tween->unscaled = unscaled;
    return *this;
}

bool TweenHandle::IsActive() const {
    return tweens_ && tweens_->IsActive(*this);
}

void TweenHandle::Kill() {
    if (tweens_)
        tweens_->Kill(*this);
}

// --- Tweens -------------------------------------------------------------------------------

TweenHandle Tweens::MoveTo(SceneObject& object, const glm::vec3& position, float duration) {
    return AddVector(Kind::Position, kAllAxes, object, position, duration);
}

TweenHandle Tweens::LocalMoveTo(SceneObject& object, const glm::vec3& localPosition, float duration) {
    return AddVector(Kind::LocalPosition, kAllAxes, object, localPosition, duration);
}

TweenHandle Tweens::ScaleTo(SceneObject& object, const glm::vec3& localScale, float duration) {
    return AddVector(Kind::LocalScale, kAllAxes, object, localScale, duration);
}

TweenHandle Tweens::MoveAxis(SceneObject& object, Axis axis, float value, float duration) {
    glm::vec3 to(0.0f);
    // The other two components stay 0 and have no effect: Write uses only the chosen axis of the
    // target.
    to[static_cast<int>(axis)] = value;
    return AddVector(Kind::Position, static_cast<int>(axis), object, to, duration);
}

TweenHandle Tweens::LocalMoveAxis(SceneObject& object, Axis axis, float value, float duration) {
    glm::vec3 to(0.0f);
    to[static_cast<int>(axis)] = value;
    return AddVector(Kind::LocalPosition, static_cast<int>(axis), object, to, duration);
}

TweenHandle Tweens::ScaleAxis(SceneObject& object, Axis axis, float value, float duration) {
    glm::vec3 to(0.0f);
    to[static_cast<int>(axis)] = value;
    return AddVector(Kind::LocalScale, static_cast<int>(axis), object, to, duration);
}

TweenHandle Tweens::RotateLocal(SceneObject& object, const glm::vec3& axis, float degrees, float duration) {
    PC_ASSERT(glm::length(axis) > 1e-6f, "RotateLocal needs an axis that is not zero, such as {0, 1, 0}.");
    PC_ASSERT(std::isfinite(degrees), "RotateLocal needs a finite angle in degrees.");
    CheckDuration(duration);
    Tween tween;
    tween.kind = Kind::Rotate;
    tween.object = &object;
    tween.rotateAxis = glm::normalize(axis);
    // The angle is kept as a plain number of degrees, so 720 makes two full turns.
    tween.to.x = degrees;
    tween.duration = duration;
    return Add(std::move(tween));
}

// The owner sets the lifetime: once Update finds it gone or being destroyed, it drops the tween
// without calling get or set.
TweenHandle Tweens::FloatTo(SceneObject& owner, std::function<float()> get, std::function<void(float)> set,
                            float value, float duration) {
    PC_ASSERT(get && set, "FloatTo needs both a getter and a setter of the value it tweens.");
    CheckDuration(duration);
    Tween tween;
    tween.kind = Kind::Float;
    tween.object = &owner;
    tween.get = std::move(get);
    tween.set = std::move(set);
    tween.to.x = value;
    tween.duration = duration;
    return Add(std::move(tween));
}

TweenHandle Tweens::FadeTo(SceneObject& owner, std::function<float()> getAlpha,
                           std::function<void(float)> setAlpha, float alpha, float duration) {
    PC_ASSERT(alpha >= 0.0f && alpha <= 1.0f, "FadeTo takes a target alpha from 0 (clear) to 1 (opaque).");
    TweenHandle handle = FloatTo(owner, std::move(getAlpha), std::move(setAlpha), alpha, duration);
    // The tween was just added and is alive, so ForChange finds it. Alpha differs from Float only
    // by the clamp in Write.
    ForChange(handle)->kind = Kind::Alpha;
    return handle;
}

TweenHandle Tweens::AddVector(Kind kind, int axis, SceneObject& object, const glm::vec3& to, float duration) {
    CheckDuration(duration);
    Tween tween;
    tween.kind = kind;
    tween.axis = axis;
    tween.object = &object;
    tween.to = to;
    tween.duration = duration;
    return Add(std::move(tween));
}

Tweens::Tweens() {
    // Room for a busy scene's tweens made once: starting one in play never grows the lists.
    tweens_.reserve(kRoom);
    added_.reserve(kRoom);
}

TweenHandle Tweens::Add(Tween tween) {
    PC_ASSERT(!tween.object->IsBeingDestroyed(),
              "This object is being destroyed: do not start a tween on it.");
    // Ids only grow and new tweens go to the back, so both lists stay sorted by id, which the
    // binary search in Find needs.
    tween.id = nextId_++;
    const std::uint64_t id = tween.id;
    (updating_ > 0 ? added_ : tweens_).push_back(std::move(tween));
    return TweenHandle(this, id);
}

Tweens::Tween* Tweens::Find(std::uint64_t id) {
    return const_cast<Tween*>(std::as_const(*this).Find(id));
}

// A dead tween counts as not found, although it stays in its list until Compact. The pointer holds
// only until a list grows or is compacted, so use it at once and do not keep it.
const Tweens::Tween* Tweens::Find(std::uint64_t id) const {
    for (const std::vector<Tween>* list : {&tweens_, &added_}) {
        auto at = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Tween& tween, std::uint64_t key) { return tween.id < key; });
        if (at != list->end() && at->id == id)
            return at->dead ? nullptr : &*at;
    }
    return nullptr;
}

// Returns null for a tween that has finished or been killed, so the handle's setters then do
// nothing.
Tweens::Tween* Tweens::ForChange(const TweenHandle& handle) {
    PC_ASSERT(
        handle.tweens_ != nullptr,
        "This tween handle names no tween: keep the handle that MoveTo (or another start call) returned.");
    return handle.tweens_->Find(handle.id_);
}

// The value stays where the last step left it, and no completion callback runs.
void Tweens::Kill(TweenHandle handle) {
    if (handle.tweens_ != this)
        return;
    if (Tween* tween = Find(handle.id_))
        tween->dead = true;
}

// Both lists are marked, so a tween started earlier in the same Update is stopped too.
void Tweens::KillAll(const SceneObject& object) {
    for (std::vector<Tween>* list : {&tweens_, &added_}) {
        for (Tween& tween : *list) {
            if (tween.object.get() == &object)
                tween.dead = true;
        }
    }
}

bool Tweens::IsActive(TweenHandle handle) const {
    return handle.tweens_ == this && Find(handle.id_) != nullptr;
}

std::size_t Tweens::ActiveCount() const {
    auto live = [](const Tween& tween) { return !tween.dead && tween.object; };
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                                    std::count_if(added_.begin(), added_.end(), live));
}

// Runs when the delay is over, not when the tween is made, so a delayed tween starts from wherever
// the object is by then.
void Tweens::Start(Tween& tween, SceneObject& object) {
    tween.started = true;
    switch (tween.kind) {
        case Kind::Position:
            tween.from = object.position();
            break;
        case Kind::LocalPosition:
            tween.from = object.localPosition();
            break;
        case Kind::LocalScale:
            tween.from = object.localScale();
            break;
        case Kind::Rotate:
            tween.fromRotation = object.localRotation();
            break;
        case Kind::Float:
        case Kind::Alpha:
            tween.from.x = tween.get();
            break;
    }
}

void Tweens::Write(Tween& tween, SceneObject& object, float e) {
    // A single-axis tween rewrites only its axis of the current value.
    auto vector = [&](glm::vec3 current) {
        if (tween.axis == kAllAxes)
            return Lerp(tween.from, tween.to, e);
        // The current value is read afresh each step, so tweens on x and y of one object can run
        // together without undoing each other.
        current[tween.axis] = Lerp(tween.from[tween.axis], tween.to[tween.axis], e);
        return current;
    };
    switch (tween.kind) {
        case Kind::Position:
            object.SetPosition(vector(object.position()));
            break;
        case Kind::LocalPosition:
            object.SetLocalPosition(vector(object.localPosition()));
            break;
        case Kind::LocalScale:
            object.SetLocalScale(vector(object.localScale()));
            break;
        case Kind::Rotate:
            // Each step turns from the starting rotation rather than from the last step, so
            // rounding does not build up. Multiplying on the right turns about the object's own
            // axis.
            object.SetLocalRotation(tween.fromRotation *
                                    glm::angleAxis(glm::radians(tween.to.x * e), tween.rotateAxis));
            break;
        case Kind::Float:
            tween.set(Lerp(tween.from.x, tween.to.x, e));
            break;
        case Kind::Alpha:
            // Back and Elastic curves leave [0, 1]: a fade from 0 to 1 with OutBack would peak
            // near 1.1.
            tween.set(std::clamp(Lerp(tween.from.x, tween.to.x, e), 0.0f, 1.0f));
            break;
    }
}

bool Tweens::Advance(Tween& tween, SceneObject& object, float dt) {
    if (!tween.started) {
        tween.delayLeft -= dt;
        if (tween.delayLeft > 0.0f)
            return false;
        // With 0.1 s of delay left and a 0.25 s frame, delayLeft becomes -0.15 and the tween moves
        // on by 0.15 s at once.
        dt = -tween.delayLeft;  // the part of the frame after the delay ran out
        tween.delayLeft = 0.0f;
        Start(tween, object);
    }
    bool finished = tween.duration <= 0.0f;
    if (!finished) {
        tween.elapsed += dt;
        if (tween.elapsed >= tween.duration) {
            // A long frame may pass several short loops at once.
            const float whole = std::min(std::floor(tween.elapsed / tween.duration), 1e9f);
            // The 1e9 cap keeps this cast in range when the duration is tiny.
            const long long passed = std::max(1LL, static_cast<long long>(whole));
            // With a duration of 1 s and 3 loops, elapsed 2.5 at loop 0 gives passed = 2, so loop
            // becomes 2 and 0.5 s carries over. The same step from loop 1 reaches 3 and finishes.
            if (tween.loops != -1 && tween.loop + passed >= tween.loops) {
                tween.loop = tween.loops - 1;
                finished = true;
            } else {
                tween.loop += passed;
                tween.elapsed = std::max(0.0f, tween.elapsed - static_cast<float>(passed) * tween.duration);
            }
        }
    } else {
        tween.loop = tween.loops - 1;
    }
    // Odd loops run back. Two PingPong plays finish on loop 1, so the tween ends at its starting
    // value.
    const bool backward = tween.loopType == LoopType::PingPong && tween.loop % 2 == 1;
    if (finished) {
        Write(tween, object, backward ? 0.0f : 1.0f);
        return true;
    }
    const float t = tween.elapsed / tween.duration;
    // The way back mirrors the curve in time instead of easing afresh, so InQuad slows down as it
    // nears the start.
    Write(tween, object, Evaluate(tween.ease, backward ? 1.0f - t : t));
    return false;
}

void Tweens::Update(const Time& time) {
    // A counter rather than a flag, because a callback may call Update again and only the
    // outermost call may let Compact work.
    ++updating_;
    const float scaled = time.DeltaTime();
    const float unscaled = time.UnscaledDeltaTime();
    // Callbacks may kill tweens (marked dead) or add some (into added_): tweens_ does not move.
    for (Tween& tween : tweens_) {
        if (tween.dead)
            continue;
        SceneObject* object = tween.object.get();
        if (!object || object->IsBeingDestroyed()) {
            tween.dead = true;  // quietly: the object is gone
            continue;
        }
        if (!Advance(tween, *object, tween.unscaled ? unscaled : scaled))
            continue;
        // Marked before the callback runs, so the handle already reads as inactive inside it.
        tween.dead = true;
        if (tween.onComplete) {
            std::function<void()> done = std::move(tween.onComplete);
            done();
        }
        // Read the object again: the callback may have destroyed it.
        if (SceneObject* still = tween.object.get(); still && tween.destroyOnComplete)
            still->world().Destroy(still);
    }
    --updating_;
    Compact();
}

void Tweens::Compact() {
    // Erasing or appending now would move tweens under the loop of an Update that is still
    // running.
    if (updating_ > 0)
        return;
    std::erase_if(tweens_, [](const Tween& tween) { return tween.dead || !tween.object; });
    if (!added_.empty()) {
        // Ids in added_ are higher than those in tweens_, and erase_if keeps the order, so
        // appending leaves the list sorted for Find.
        tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()),
                       std::make_move_iterator(added_.end()));
        added_.clear();
    }
}

}  // namespace platform
