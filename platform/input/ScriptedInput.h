#pragma once
// Input played from a file, so a headless run can move the joystick, touch and press keys at
// known frames (see docs/scripted-input.md). The file is a JSON array of events:
//
//   [
//     {"frame": 0,   "joystick": [0.0, 1.0]},
//     {"frame": 30,  "touch": {"id": 0, "phase": "down", "x": 270, "y": 480}},
//     {"frame": 31,  "touch": {"id": 0, "phase": "move", "x": 300, "y": 480}},
//     {"frame": 40,  "touch": {"id": 0, "phase": "up",   "x": 300, "y": 480}},
//     {"frame": 60,  "key": "Space", "down": true},
//     {"frame": 61,  "key": "Space", "down": false},
//     {"frame": 120, "joystick": [0, 0]}
//   ]
//
// "frame" counts from 0 at the run's first frame; an event is applied at the start of its frame,
// right after the input's BeginFrame. Each event has exactly one of "joystick" (held until the
// next joystick event), "touch" (id defaults to 0; x and y in pixels, y up from the bottom edge)
// or "key" with "down". Events of one frame apply in file order. Unknown fields, a key written
// twice in one object and key names the devices never give are errors, so a typo cannot
// silently do nothing. The file must be a regular file of at most kMaxFileBytes, nested no
// deeper than content may be.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class Input;

struct ScriptedJoystick {
    glm::vec2 direction{0.0f};
};

enum class ScriptedTouchPhase { Down, Move, Up };

struct ScriptedTouch {
    int id = 0;
    ScriptedTouchPhase phase = ScriptedTouchPhase::Down;
    glm::vec2 position{0.0f};
};

struct ScriptedKey {
    std::string key;
    bool down = true;
};

struct ScriptedEvent {
    std::int64_t frame = 0;
    std::variant<ScriptedJoystick, ScriptedTouch, ScriptedKey> action;
};

class ScriptedInput {
public:
    // A longer file is certainly not a script someone wrote; it is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    // Reads and checks the whole file. On any problem returns nullopt and `error` names the
    // file, the event index and the field.
    static std::optional<ScriptedInput> Load(const std::filesystem::path& file, std::string* error);
    // The same from text; `source` names it in messages.
    static std::optional<ScriptedInput> Parse(std::string_view text, const std::string& source,
                                              std::string* error);

    // Applies every event due by `frame` not applied yet. Call once per frame, frames rising.
    void Apply(std::int64_t frame, Input& input);

    // Sorted by frame; events of one frame in file order.
    const std::vector<ScriptedEvent>& events() const { return events_; }
    std::size_t AppliedCount() const { return next_; }

private:
    std::vector<ScriptedEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace platform
