#pragma once
// Which touch id each pointer holds while it is down: every finger on a touch screen and the
// mouse while its left button is held. A pointer takes the smallest id no other pointer holds,
// so the mouse alone is always touch 0 and the first finger too; ids are given back when the
// pointer lifts.

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A finger of a touch device, or the mouse.
struct Pointer {
    std::int64_t device = 0;
    std::int64_t finger = 0;
    friend bool operator==(const Pointer&, const Pointer&) = default;
};

class PointerTouches {
public:
    // The mouse's own key; touch devices never use it (it is the id of touches the mouse would
    // fake, which are ignored).
    static constexpr Pointer kMouse{-1, 0};

    // The id for a pointer going down (its old id if it was already down).
    int Press(Pointer pointer);
    // The id of a pointer that is down, none otherwise.
    std::optional<int> Find(Pointer pointer) const;
    // The id of a pointer lifting, none if it was not down; the id is free again.
    std::optional<int> Release(Pointer pointer);
    std::size_t DownCount() const { return held_.size(); }

private:
    struct Held {
        Pointer pointer;
        int id;
    };
    std::vector<Held> held_;
};

}  // namespace platform
