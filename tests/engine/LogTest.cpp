// The debug log's levels: debug chatter is written only when asked for, captures see it all.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/support/TestEngine.h"

namespace {

// Sends lines to a log file at several levels, then reads the file back to see which of them
// arrived. The level and the open file are shared state behind static calls, so the test puts the
// level back to Info and closes the file before it reads.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Log, DebugLinesAreWrittenOnlyAtTheDebugLevel) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "test.log";
    ASSERT_TRUE(platform::Log::OpenFile(file.string()));
    // The checks below start from Info; a level left changed by another test stops this one here.
    ASSERT_EQ(platform::Log::level(), platform::LogLevel::Info);
    EXPECT_FALSE(platform::Log::Enabled(platform::LogLevel::Debug)) << "nobody reads debug lines";
    EXPECT_TRUE(platform::Log::Enabled(platform::LogLevel::Info));
    platform::Log::Debug("quiet chatter");
    platform::Log::Info("an info line");
    {
        // While the capture lives, Debug counts as enabled, yet the line must still stay out of
        // the file.
        platform::LogCapture capture;
        EXPECT_TRUE(platform::Log::Enabled(platform::LogLevel::Debug)) << "a capture reads them";
        platform::Log::Debug("captured chatter");
        EXPECT_TRUE(capture.Contains(platform::LogLevel::Debug, "captured chatter"));
    }
    platform::Log::SetLevel(platform::LogLevel::Debug);
    platform::Log::Debug("loud chatter");
    platform::Log::SetLevel(platform::LogLevel::Warning);
    platform::Log::Info("a dropped info line");
    platform::Log::Warning("a warning");
    platform::Log::SetLevel(platform::LogLevel::Info);
    platform::Log::CloseFile();

    const std::string text = ReadAll(file);
    EXPECT_EQ(text.find("quiet chatter"), std::string::npos);
    EXPECT_EQ(text.find("captured chatter"), std::string::npos);
    // The level's name is part of the searched text, so this checks the prefix as well.
    EXPECT_NE(text.find("info: an info line"), std::string::npos);
    EXPECT_NE(text.find("debug: loud chatter"), std::string::npos);
    EXPECT_EQ(text.find("a dropped info line"), std::string::npos);
    EXPECT_NE(text.find("warning: a warning"), std::string::npos);
}

}  // namespace
