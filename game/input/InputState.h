#pragma once
// Where the first touch is in its life, frame by frame. NULL is the C library's macro, so the
// state before any touch is NONE in code; content and logs call it "NULL".

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class InputState { NONE = 0, STARTED = 1, HOLD = 2, RELEASE = 3, IDLE = 4 };

inline std::span<const std::pair<std::string_view, InputState>> EnumNames(InputState) {
    static constexpr std::array<std::pair<std::string_view, InputState>, 5> kNames{{
        {"NULL", InputState::NONE},
        {"STARTED", InputState::STARTED},
        {"HOLD", InputState::HOLD},
        {"RELEASE", InputState::RELEASE},
        {"IDLE", InputState::IDLE},
    }};
    return kNames;
}

// The state of the next frame, from this one's and whether a touch is on the screen.
constexpr InputState NextInputState(InputState current, bool touching) {
    if (touching)
        return current == InputState::STARTED || current == InputState::HOLD ? InputState::HOLD
                                                                             : InputState::STARTED;
    switch (current) {
        case InputState::STARTED:
        case InputState::HOLD:
            return InputState::RELEASE;
        case InputState::RELEASE:
        case InputState::IDLE:
            return InputState::IDLE;
        case InputState::NONE:
            break;
    }
    return InputState::NONE;
}

}  // namespace game
