// The log file stays readable and bounded however long the game is played.

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;

// A file that is missing or can't be opened comes back as an empty string, so a check for expected
// text fails instead of throwing.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFile : public ::testing::Test {
protected:
    // Runs even when an ASSERT ended the test early, and before dir_ is destroyed, so the log no
    // longer holds its file open when the folder goes.
    void TearDown() override { Log::CloseFile(); }
    fs::path File() const { return dir_.path() / "paintcrew.log"; }
    testing_support::TempDir dir_;
};

TEST_F(LogFile, EachLineCarriesItsDateAndTime) {
    ASSERT_TRUE(Log::OpenFile(File().string()));
    Log::Warning("[test] a line");
    Log::CloseFile();
    // regex_match must cover the whole file, so an extra line or a missing line end fails too.
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} warning: \[test\] a line\n)");
    EXPECT_TRUE(std::regex_match(Read(File()), line)) << Read(File());
}

TEST_F(LogFile, ASmallFileIsAppendedToAndABigOneRotatedKeepingAFew) {
    constexpr std::uintmax_t kRotate = 100;
    // Runs pair up as 0-1, 2-3, 4-5 and 6-7. The third argument keeps two old files, so at the end
    // the current file holds 6-7, ".1" holds 4-5, ".2" holds 2-3, and 0-1 is gone.
    for (int run = 0; run < 8; ++run) {
        ASSERT_TRUE(Log::OpenFile(File().string(), kRotate, 2));
        // Each run writes about 60 bytes, so every second run starts a new file.
        Log::Info("[test] run " + std::to_string(run) + " .............................");
        Log::CloseFile();
    }
    const std::string current = Read(File());
    EXPECT_NE(current.find("run 7"), std::string::npos) << current;
    EXPECT_NE(Read(fs::path(File().string() + ".1")).find("run 5"), std::string::npos);
    EXPECT_NE(Read(fs::path(File().string() + ".2")).find("run 3"), std::string::npos);
    EXPECT_FALSE(fs::exists(File().string() + ".3"));
}

TEST_F(LogFile, OneRunStopsWritingAtItsLimitAndSaysSo) {
    constexpr std::uintmax_t kLimit = 1000;
    // The rotation size of 1 MiB is far above what this test writes, which leaves the fourth
    // argument as the limit under test.
    ASSERT_TRUE(Log::OpenFile(File().string(), 1u << 20, 3, kLimit));
    for (int i = 0; i < 100; ++i)
        Log::Info("[test] a line that repeats every step");
    Log::CloseFile();
    const std::string text = Read(File());
    // The message text alone would come to about 3,700 bytes without the limit. The extra 200
    // bytes leave room for the closing notice.
    EXPECT_LE(text.size(), kLimit + 200);
    EXPECT_NE(text.find("log limit is reached"), std::string::npos) << text;
}

}  // namespace
