#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/core/Assert.h"

namespace platform {
namespace {

struct LogState {
    LogLevel level = LogLevel::Info;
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
        case LogLevel::Debug:
            return "debug";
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

void Log::Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}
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
    for (LogCapture* capture : s.captures)
        capture->lines_.push_back({level, std::string(text)});
    if (level < s.level)
        return;
    if (level >= s.consoleLevel) {
        const bool plain = level == LogLevel::Info || level == LogLevel::Debug;
        std::ostream& out = plain ? std::cout : std::cerr;
        if (level != LogLevel::Info)
            out << LevelName(level) << ": ";
        out << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << LevelName(level) << ": " << text << '\n';
        s.file.flush();
    }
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

void Log::SetLevel(LogLevel level) {
    State().level = level;
}

LogLevel Log::level() {
    return State().level;
}

bool Log::Enabled(LogLevel level) {
    const LogState& s = State();
    return level >= s.level || !s.captures.empty();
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

void AssertFailed(std::string_view condition, std::string_view howToFix, std::source_location where) {
    std::fprintf(stderr, "%s:%u: engine misuse: %.*s\n  (failed: %.*s)\n", where.file_name(),
                 static_cast<unsigned>(where.line()), static_cast<int>(howToFix.size()), howToFix.data(),
                 static_cast<int>(condition.size()), condition.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
