/*
 * Turns a game start into one JSON line, keeps it in memory, then appends it to the file if one is
 * set.
 */
#include "platform/feedback/Analytics.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {

void Analytics::GameStarted(const std::string& levelText) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {{"event", "game_started"},
                           {"level", levelText},
                           {"time_ms", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
    std::string text = line.dump();
    sent_.push_back(text);
    if (file_.empty())
        return;
    std::ofstream out(file_, std::ios::app);
    out << text << '\n';
    // A stream that did not open also ends here, since writing to it does nothing; the event stays
    // in sent_.
    if (!out)
        Log::Warning("[analytics] cannot write " + file_.string() + "; the event is dropped");
}

}  // namespace platform
