#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/core/Assert.h"

namespace platform {
namespace {

struct LogState {
    LogLevel consoleLevel = LogLevel::Info;
    std::ofstream file;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level >= s.consoleLevel) {
        std::ostream& out = level == LogLevel::Info ? std::cout : std::cerr;
        out << (level == LogLevel::Info ? "" : LevelName(level)) << (level == LogLevel::Info ? "" : ": ")
            << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << LevelName(level) << ": " << text << '\n';
        s.file.flush();
    }
    for (LogCapture* capture : s.captures)
        capture->lines_.push_back({level, std::string(text)});
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    s.file.close();
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::CloseFile() {
    State().file.close();
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

void AssertFailed(std::string_view condition, std::string_view howToFix, const char* file, unsigned line) {
    std::fprintf(stderr, "%s:%u: engine misuse: %.*s\n  (failed: %.*s)\n", file, line,
                 static_cast<int>(howToFix.size()), howToFix.data(), static_cast<int>(condition.size()),
                 condition.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
