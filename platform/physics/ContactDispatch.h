#pragma once
// Turns the pairs of colliders that touch after each physics step into the contact hooks:
// enter, stay (every later step) and leave for pairs with a trigger, start and end for solid
// pairs. A step's events are all worked out before the first one is delivered, then go to the
// components still running when their turn comes; a leave or end is dropped once either
// collider has left the world. Private to platform/physics.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Collider;
class Component;
class SceneObject;

class ContactDispatch {
public:
    // One side of a pair: the collider (as it joined the world) and the object of the rigid
    // body it moves with, when that is another object.
    struct Side {
        Collider* collider = nullptr;
        std::uint32_t joinSeq = 0;
        SceneObject* bodyObject = nullptr;
    };

    ContactDispatch();

    // The pairs touching after this step, in any order and with repeats.
    void BeginStep() { found_.clear(); }
    void Found(const Side& a, const Side& b, bool trigger);
    // Compares with the last step and queues the events.
    void EndStep();
    bool HasEvents() const { return !ends_.empty() || !starts_.empty() || !stays_.empty(); }
    // Leaves and ends first, then enters and starts, then stays; each to both sides.
    void Deliver();

    // The collider leaves the world: its pairs go without a word.
    void Forget(const Collider& collider);
    // A rigid body leaves: its object hears no more of the pairs remembered so far.
    void ForgetBody(const SceneObject& bodyObject);
    void Clear();

    std::size_t PairCount() const { return current_.size(); }

private:
    enum class Kind { Enter, Stay, Leave, Start, End };
    struct Pair {
        std::uint64_t key = 0;
        Side a;
        Side b;
        bool trigger = false;
    };

    static bool InWorld(const Side& side);
    static bool Receives(const Component& component);
    void Send(Kind kind, const Pair& pair);
    void SendTo(SceneObject& object, Kind kind, const Pair& pair, Collider& partner);
    void DeliverAll(std::vector<Pair>& events, bool ending);

    static constexpr std::size_t kRoom = 256;
    std::vector<Pair> current_;  // touching after the last step, by key
    std::vector<Pair> found_;
    std::vector<Pair> ends_;
    std::vector<Pair> starts_;
    std::vector<Pair> stays_;
};

}  // namespace platform
