#pragma once
// The debug log: debug, info, warning and error lines to the console and, once opened, a log
// file. Subsystems prefix their lines, e.g. "[store] cannot open ...". Debug lines are the
// chatter that repeats every step: they are written only when the level is Debug. Tests capture
// lines with LogCapture, which records every level.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Also writes every line to this file, appending, each line with its local date and time. A
    // file already over `rotateBytes` is first moved to path.1 (path.1 to path.2 ... keeping
    // `keptFiles` old ones), and one run writes at most `maxRunBytes`, so the log stays bounded
    // however long the game is played. Returns false if it cannot be opened.
    static bool OpenFile(const std::string& path, std::uintmax_t rotateBytes = 2u << 20, int keptFiles = 3,
                         std::uintmax_t maxRunBytes = 32u << 20);
    static void CloseFile();
    // Lines below this level go nowhere but to captures (default Info: no debug lines).
    static void SetLevel(LogLevel level);
    static LogLevel level();
    // Whether a line of this level goes anywhere: a caller skips building a debug line that
    // nobody reads.
    static bool Enabled(LogLevel level);
    // Lines below this level are not printed to the console (the file still gets them).
    static void SetConsoleLevel(LogLevel level);
};

// While alive, records every line written to the log (nested captures all record).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace platform
