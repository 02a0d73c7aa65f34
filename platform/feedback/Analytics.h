#pragma once
// The publisher's analytics, told when a game starts. Each event is one JSON line appended to
// analytics.jsonl in the data folder (or only kept in memory when there is no file).

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Analytics {
public:
    Analytics() = default;
    explicit Analytics(std::filesystem::path file) : file_(std::move(file)) {}

    void GameStarted(const std::string& levelText);

    // The events sent in this run, as written.
    const std::vector<std::string>& Sent() const { return sent_; }

private:
    std::filesystem::path file_;
    std::vector<std::string> sent_;
};

}  // namespace platform
