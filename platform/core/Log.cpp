/*
 * Sends each log line to live captures, the console and an optional size-limited file. The level
 * methods all go through Log::Write, which hands the line to captures before filtering by level,
 * then applies the console level, then appends to the file if one is open. Settings, the stream
 * and the capture list share one LogState, where LogCapture objects add and remove themselves.
 * AssertFailed stands apart: it prints straight to stderr and aborts.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/core/Assert.h"

namespace platform {
namespace {

struct LogState {
    LogLevel level = LogLevel::Info;
    LogLevel consoleLevel = LogLevel::Info;
    std::ofstream file;
    // Bytes this run may still append; at 0 the file gets nothing more until OpenFile sets it
    // again.
    std::uintmax_t fileBytesLeft = 0;
    // Not owned: each LogCapture registers its own address and takes it out when destroyed.
    std::vector<LogCapture*> captures;
};

// Built on first call, so code running during static initialisation can already log.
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

// "2026-12-24 20:50:01.123", local time.
std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // strftime wrote 19 characters, so the milliseconds overwrite its terminator at text + 19.
    std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
    return text;
}

void WriteToFile(LogState& s, LogLevel level, std::string_view text) {
    if (s.fileBytesLeft == 0)
        return;
    std::string line = Timestamp() + " " + LevelName(level) + ": ";
    line.append(text);
    line += '\n';
    // A line that would use up the budget is replaced by one notice, and zeroing the budget keeps
    // that notice from repeating. With 100 bytes left, a 99-byte line is written and a 100-byte
    // one is not.
    if (line.size() >= s.fileBytesLeft) {
        s.file << Timestamp() << " warning: [log] this run's log limit is reached; later lines go to the "
               << "console only\n";
        s.file.flush();
        s.fileBytesLeft = 0;
        return;
    }
    s.file << line;
    // Flushed per line because abort, as in AssertFailed, does not flush open streams.
    s.file.flush();
    s.fileBytesLeft -= line.size();
}

// path.(kept-1) is dropped, each older file moves up one, and path becomes path.1.
void Rotate(const std::filesystem::path& path, int kept) {
    std::error_code ec;
    auto numbered = [&](int n) { return std::filesystem::path(path.string() + "." + std::to_string(n)); };
    std::filesystem::remove(numbered(kept), ec);
    // Goes from oldest to newest so no rename overwrites a file still to be moved. With kept = 3,
    // .3 is removed, .2 becomes .3, .1 becomes .2, then path becomes .1. Gaps in the numbering
    // only set ec, which is ignored.
    for (int n = kept - 1; n >= 1; --n)
        std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    if (kept >= 1)
        std::filesystem::rename(path, numbered(1), ec);
    else
        std::filesystem::remove(path, ec);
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
    if (s.file.is_open())
        WriteToFile(s, level, text);
}

bool Log::OpenFile(const std::string& path, std::uintmax_t rotateBytes, int keptFiles,
                   std::uintmax_t maxRunBytes) {
    LogState& s = State();
    // Opening a stream that is already open fails, so an earlier file is closed first.
    s.file.close();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing file sets ec and skips rotation; one of exactly rotateBytes is still appended to.
    if (!ec && size > rotateBytes)
        Rotate(path, keptFiles);
    s.file.open(path, std::ios::app);
    s.fileBytesLeft = maxRunBytes;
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
    // A live capture makes every level count, since Write records before it tests the level.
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

void AssertFailed(std::string_view condition, std::string_view howToFix, const char* file, unsigned line) {
    // The views need not end in a null, so %.*s is given their lengths.
    std::fprintf(stderr, "%s:%u: engine misuse: %.*s\n  (failed: %.*s)\n", file, line,
                 static_cast<int>(howToFix.size()), howToFix.data(), static_cast<int>(condition.size()),
                 condition.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
