/*
 * Reads a JSON array of input events and replays it into an Input by frame number. Load reads the
 * file up to a size limit and passes the text to Parse, where an EventReader checks and converts
 * one event at a time. A single bad event rejects the whole script, and the error gives its index.
 * Parse leaves the events sorted by frame, and Apply depends on that order, because its cursor
 * next_ moves forwards and does not go back.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/StrictJson.h"

#include "platform/input/Input.h"
#include "platform/window/SdlLibrary.h"

namespace platform {
namespace {

using nlohmann::json;

// Describes a JSON value in a message: its kind and, when short, the value itself.
std::string Describe(const json& value) {
    // A text of 41 characters or more is cut to 37 plus three dots, so a huge array cannot flood
    // the message.
    std::string text = value.dump();
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return std::string(value.type_name()) + " " + text;
}

// The names the window's devices give keys: SDL's names of the keys' places, and single
// characters for the printable keys.
// Without SDL2 (a headless machine may lack it) the names cannot be checked and are taken as written.
bool IsKeyName(const std::string& name) {
    std::string why;
    if (!LoadSdl(&why)) {
        static bool told = false;
        // exchange returns the old value, so the warning appears once per process, however many
        // keys the scripts name.
        if (!std::exchange(told, true))
            Log::Warning("[input] key names in scripts are not checked, SDL2 cannot be loaded: " + why);
        return true;
    }
    // SDL's look-up ignores case, but Input compares key names exactly. Turning the result back
    // into a name and comparing refuses "space", whose key is called "Space"; accepted as written,
    // it would press a key the game never asks about.
    const SDL_Scancode place = Sdl().GetScancodeFromName(name.c_str());
    if (place != SDL_SCANCODE_UNKNOWN && name == Sdl().GetScancodeName(place))
        return true;
    const SDL_Keycode symbol = Sdl().GetKeyFromName(name.c_str());
    return symbol != SDLK_UNKNOWN && name == Sdl().GetKeyName(symbol);
}

// Checks one event; the first problem found is kept as "field: message".
class EventReader {
public:
    explicit EventReader(const json& event) : event_(event) {}

    // On false, problem() holds the reason and `event` may be half filled (its frame is set
    // early), so the caller must drop it. Field names are checked before anything else, so a
    // misspelt field is reported by its own name and not as a missing one.
    bool Read(ScriptedEvent& event) {
        if (!event_.is_object())
            return Fail("", "expected an object {\"frame\": N, ...}, got " + Describe(event_));
        for (const auto& [name, value] : event_.items()) {
            (void)value;
            if (name != "frame" && name != "joystick" && name != "touch" && name != "key" && name != "down")
                return Fail(name,
                            "unknown field (an event has \"frame\" and one of \"joystick\", \"touch\", "
                            "\"key\" with \"down\")");
        }
        if (!ReadFrame(event.frame))
            return false;

        // The sum runs from 0 to 3 and just 1 passes: an event with both "joystick" and "key"
        // gives 2 and is refused.
        const int kinds = static_cast<int>(event_.contains("joystick")) +
                          static_cast<int>(event_.contains("touch")) +
                          static_cast<int>(event_.contains("key"));
        if (kinds != 1)
            return Fail("", kinds == 0 ? "the event does nothing: give it \"joystick\", \"touch\" or \"key\""
                                       : "an event has only one of \"joystick\", \"touch\" and \"key\"");
        // "down" passes the name check above for any kind of event, so without this test a touch
        // or joystick event would silently ignore it.
        if (event_.contains("down") && !event_.contains("key"))
            return Fail("down", "\"down\" belongs to a \"key\" event");

        if (event_.contains("joystick"))
            return ReadJoystick(event);
        if (event_.contains("touch"))
            return ReadTouch(event);
        return ReadKey(event);
    }

    const std::string& problem() const { return problem_; }

private:
    // Returns false in all cases, so a check can record its message and leave in one statement.
    bool Fail(const std::string& field, const std::string& message) {
        problem_ = field.empty() ? message : field + ": " + message;
        return false;
    }

    bool ReadFrame(std::int64_t& frame) {
        if (!event_.contains("frame"))
            return Fail("frame", "missing (the frame the event applies at)");
        // On a const json, operator[] needs the key to exist, hence the contains test first. The
        // other readers keep the same order.
        const json& value = event_["frame"];
        // The limit is tested before the cast, as 9223372036854775808 does not fit the signed type
        // and would turn negative.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max()) {
            frame = static_cast<std::int64_t>(value.get<std::uint64_t>());
            return true;
        }
        // An unsigned value over the limit also counts as an integer and arrives here, where it
        // converts to a negative number and is refused. A value written as 3.0 is stored as
        // floating point and fails both tests.
        if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
            frame = value.get<std::int64_t>();
            return true;
        }
        return Fail("frame", "expected a whole number 0 or more, got " + Describe(value));
    }

    bool ReadNumber(const json& value, const std::string& field, float& out) {
        if (!value.is_number())
            return Fail(field, "expected a number, got " + Describe(value));
        const double number = value.get<double>();
        // Checked as a double, because converting a value beyond float's range is undefined: 1e39
        // is refused, 3e38 passes.
        if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max()))
            return Fail(field, "the number is out of range");
        out = static_cast<float>(number);
        return true;
    }

    // The length is not limited here. [3, 4] is accepted as it is, and Input::SetJoystick later
    // scales it to (0.75, 1) and then to (0.6, 0.8).
    bool ReadJoystick(ScriptedEvent& event) {
        const json& value = event_["joystick"];
        if (!value.is_array() || value.size() != 2)
            return Fail("joystick", "expected [x, y], got " + Describe(value));
        ScriptedJoystick joystick;
        if (!ReadNumber(value[0], "joystick[0]", joystick.direction.x))
            return false;
        if (!ReadNumber(value[1], "joystick[1]", joystick.direction.y))
            return false;
        event.action = joystick;
        return true;
    }

    bool ReadTouch(ScriptedEvent& event) {
        const json& value = event_["touch"];
        if (!value.is_object())
            return Fail("touch", "expected {\"id\": 0, \"phase\": \"down\", \"x\": px, \"y\": px}, got " +
                                     Describe(value));
        for (const auto& [name, field] : value.items()) {
            (void)field;
            if (name != "id" && name != "phase" && name != "x" && name != "y")
                return Fail("touch." + name, "unknown field (a touch has id, phase, x and y)");
        }
        ScriptedTouch touch;
        // The id may be left out; the touch then keeps ScriptedTouch's default.
        if (value.contains("id")) {
            const json& id = value["id"];
            // The type test comes first because get throws on a string or an object. The upper
            // limit keeps the cast to int below from changing the id: 3000000000 is refused.
            const bool valid = id.is_number_integer() && id.get<std::int64_t>() >= 0 &&
                               id.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!valid)
                return Fail("touch.id", "expected a whole number 0 or more, got " + Describe(id));
            touch.id = static_cast<int>(id.get<std::int64_t>());
        }
        if (!value.contains("phase"))
            return Fail("touch.phase", "missing (\"down\", \"move\" or \"up\")");
        const json& phase = value["phase"];
        // A phase that is not a string equals none of the three words, so it ends in the error
        // branch without a type test of its own.
        if (phase == "down") {
            touch.phase = ScriptedTouchPhase::Down;
        } else if (phase == "move") {
            touch.phase = ScriptedTouchPhase::Move;
        } else if (phase == "up") {
            touch.phase = ScriptedTouchPhase::Up;
        } else {
            return Fail("touch.phase", "expected \"down\", \"move\" or \"up\", got " + Describe(phase));
        }
        for (const char* axis : {"x", "y"}) {
            const std::string field = std::string("touch.") + axis;
            if (!value.contains(axis))
                return Fail(field, "missing (pixels)");
            // Chooses the component that ReadNumber writes to, so both axes share the same checks
            // and x is reported first when both are wrong.
            float& out = axis[0] == 'x' ? touch.position.x : touch.position.y;
            if (!ReadNumber(value[axis], field, out))
                return false;
        }
        event.action = touch;
        return true;
    }

    bool ReadKey(ScriptedEvent& event) {
        const json& key = event_["key"];
        // is_string guards the get after it, which would throw on a number or null.
        if (!key.is_string() || key.get<std::string>().empty())
            return Fail("key", "expected a key name such as \"Space\", got " + Describe(key));
        // A typo ("Spcae") would press a key nothing listens for.
        if (!IsKeyName(key.get<std::string>()))
            return Fail("key", "no key is named " + Describe(key) +
                                   " (names as the keyboard gives them: \"Space\", \"A\", \"Left\", "
                                   "\"Return\", \"Escape\", \"Left Shift\", \"F1\", ...)");
        if (!event_.contains("down"))
            return Fail("down", "missing (true to press the key, false to release it)");
        const json& down = event_["down"];
        if (!down.is_boolean())
            return Fail("down", "expected true or false, got " + Describe(down));
        event.action = ScriptedKey{key.get<std::string>(), down.get<bool>()};
        return true;
    }

    // Held by reference: the JSON must outlive the reader, as the document in Parse does.
    const json& event_;
    std::string problem_;
};

}  // namespace

// Returns nullopt on failure; `error` may be null when the caller does not want the reason.
std::optional<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ScriptedInput> {
        if (error)
            *error = "cannot read the input file " + file.string() + ": " + why;
        return std::nullopt;
    };
    std::error_code ec;
    // The error_code overload does not throw. A missing file passes both tests below and fails at
    // the open, which supplies the reason.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status))
        return fail("it is a folder; give the path of a JSON file");
    // A device or a pipe (/dev/zero, /dev/urandom) would be read until memory runs out.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail("it is not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail(std::strerror(errno));
    // One byte more than the limit is asked for, so a full buffer proves the file too large
    // without reading the rest. A file of exactly kMaxFileBytes passes.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Only bad() is tested, since reaching the end before the buffer is full sets the fail bit
    // too, and that is the normal case.
    if (in.bad())
        return fail("a read error");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes)
        return fail("it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    return Parse(text, file.string(), error);
}

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, const std::string& source,
                                                  std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<ScriptedInput> {
        if (error)
            *error = source + ": " + message;
        return std::nullopt;
    };
    std::string problem;
    bool malformed = false;
    std::optional<json> parsed = ParseStrictJson(text, &problem, &malformed);
    // `malformed` separates broken syntax from other refusals, whose text continues the words "the
    // file".
    if (!parsed)
        return fail(malformed ? "not valid JSON: " + problem : "the file " + problem);
    const json& document = *parsed;
    if (!document.is_array())
        return fail("expected an array of events [{\"frame\": N, ...}, ...], got " + Describe(document));

    ScriptedInput script;
    script.events_.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        EventReader reader(document[i]);
        ScriptedEvent event;
        if (!reader.Read(event))
            return fail("event " + std::to_string(i) + ": " + reader.problem());
        script.events_.push_back(std::move(event));
    }
    // The sort must be stable so that events of one frame keep their written order. If a press and
    // release of "A" in frame 5 changed places, the key would stay held.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return script;
}

// Applies the events due up to and including `frame`. With events at 3, 5, 5 and 9, Apply(5) runs
// the first three and leaves next_ at 3; a second Apply(5) does nothing. If frames are skipped,
// late events are applied at the next call, not lost. Call it after Input::BeginFrame, which would
// otherwise clear the presses before the game reads them.
void ScriptedInput::Apply(std::int64_t frame, Input& input) {
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const ScriptedEvent& event = events_[next_++];
        if (const auto* joystick = std::get_if<ScriptedJoystick>(&event.action)) {
            input.SetJoystick(joystick->direction);
        } else if (const auto* touch = std::get_if<ScriptedTouch>(&event.action)) {
            switch (touch->phase) {
                case ScriptedTouchPhase::Down:
                    input.TouchDown(touch->id, touch->position);
                    break;
                case ScriptedTouchPhase::Move:
                    input.TouchMove(touch->id, touch->position);
                    break;
                case ScriptedTouchPhase::Up:
                    input.TouchUp(touch->id, touch->position);
                    break;
            }
        } else if (const auto* key = std::get_if<ScriptedKey>(&event.action)) {
            if (key->down) {
                input.PressKey(key->key);
            } else {
                input.ReleaseKey(key->key);
            }
        }
    }
}

}  // namespace platform
