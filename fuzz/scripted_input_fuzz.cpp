// The scripted input reader over arbitrary bytes: parsed, and when valid, played into an input.

#include <limits>
#include <optional>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

// Input that Parse refuses is a normal outcome and ends the run with 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<platform::ScriptedInput> script = platform::ScriptedInput::Parse(text, "fuzz.json", &error);
    if (!script)
        return 0;
    platform::Input input;
    // Ends once every event is applied or after 1000 frames, so an event at a huge frame number
    // cannot hold up the run.
    for (std::int64_t frame = 0; script->AppliedCount() < script->events().size() && frame < 1000; ++frame) {
        input.BeginFrame();
        script->Apply(frame, input);
    }
    // The largest frame number then covers events beyond the capped loop.
    input.BeginFrame();
    script->Apply(std::numeric_limits<std::int64_t>::max(), input);
    return 0;
}
