// Sound through SDL_mixer on the dummy driver: clips read once, one-shots overlapping, a missing
// clip or a missing device logged and silent; the game's own clips in the format the build
// expects.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/devices/MixerAudio.h"
#include "tests/devices/DevicesFixture.h"

using platform::AudioClip;
using platform::LogCapture;
using platform::LogLevel;
using platform::MixerAudio;

namespace {

// WAV files store the low byte first. Splitting the value by hand gives that order on any machine:
// 0x1234 is written as 34 12.
void Put16(std::ofstream& out, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xffff));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A mono 16-bit 44.1 kHz sine tone.
void WriteTone(const std::filesystem::path& file, float seconds) {
    // Two seconds make 88200 samples, or 176400 bytes of sound at two bytes each.
    const auto samples = static_cast<std::uint32_t>(seconds * 44100.0f);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    Put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, 44100);
    // Bytes per second, followed by the bytes in one sample across all channels and the bits in a
    // sample; for mono 16-bit sound those are 2 and 16.
    Put32(out, 44100 * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double phase = 2.0 * std::numbers::pi * 440.0 * i / 44100.0;
        // The sample goes through a signed 16-bit type first, so a negative one keeps its two's
        // complement bits: -1 is written as 0xffff. The peak of 8000 stays well inside the 16-bit
        // range.
        Put16(out,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(8000.0 * std::sin(phase)))));
    }
}

struct WavFormat {
    std::uint16_t encoding = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bits = 0;
};

// Reads the format chunk of a RIFF WAVE file; all zero when the file is not one.
WavFormat ReadWavFormat(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // These readers do not check bounds; each use below comes after a test that enough bytes are
    // there.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    WavFormat format;
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return format;
    // Other chunks may come before the format, so the walk goes from header to header. A chunk
    // takes 8 bytes of header, its size, and one padding byte when the size is odd: a size of 5
    // moves on by 14.
    for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
        if (std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4) ==
                "fmt " &&
            at + 24 <= bytes.size()) {
            // The fields start after the 8-byte chunk header. The jump from offset 12 to 22 passes
            // over the sample rate and the two derived fields that WriteTone also writes, bytes
            // per second and bytes per sample.
            format = {u16(at + 8), u16(at + 10), u32(at + 12), u16(at + 22)};
            break;
        }
    }
    return format;
}

class MixerAudioTest : public ::testing::Test {
protected:
    MixerAudioTest() {
        // Set before any test body opens the mixer, so no sound card is needed.
        devices_test::UseDummyDrivers();
        std::filesystem::create_directories(sounds);
        WriteTone(sounds / "tone.wav", 2.0f);  // long enough to still sound when checked
    }

    // Must stay above sounds, which is built from its path; members are built in the order they
    // are declared.
    testing_support::TempDir folder;
    std::filesystem::path sounds = folder.path() / "sounds";
};

TEST_F(MixerAudioTest, OneShotsOverlapAndEachClipIsReadOnce) {
    std::unique_ptr<MixerAudio> audio = MixerAudio::Open(sounds);
    ASSERT_TRUE(audio);
    audio->Play(AudioClip{"tone"}, 0.8f);
    EXPECT_EQ(audio->PlayingCount(), 1);

    // With the file gone, the second Play can only sound if the clip was kept in memory after the
    // first.
    std::filesystem::remove(sounds / "tone.wav");
    audio->Play(AudioClip{"tone"}, 1.0f);
    EXPECT_EQ(audio->PlayingCount(), 2) << "the second one-shot plays beside the first, from the clip kept";
    EXPECT_EQ(audio->KnownClipCount(), 1u);

    EXPECT_FALSE(audio->Start(AudioClip{"tone"}, 0.0f)) << "a silent one-shot takes no channel";
    EXPECT_EQ(audio->PlayingCount(), 2);
}

TEST_F(MixerAudioTest, MoreOneShotsThanChannelsReplaceTheOldest) {
    std::unique_ptr<MixerAudio> audio = MixerAudio::Open(sounds);
    ASSERT_TRUE(audio);
    // Five more than there are channels. Each tone lasts two seconds, so the early ones are still
    // sounding when the channels run out, and every Start must take over a busy one.
    for (int i = 0; i < MixerAudio::kChannels + 5; ++i)
        EXPECT_TRUE(audio->Start(AudioClip{"tone"}, 1.0f)) << "the newest one-shot always sounds";
    EXPECT_EQ(audio->PlayingCount(), MixerAudio::kChannels);
}

TEST_F(MixerAudioTest, WhilePausedClipsHoldAndNewOnesStaySilent) {
    std::unique_ptr<MixerAudio> audio = MixerAudio::Open(sounds);
    ASSERT_TRUE(audio);
    ASSERT_TRUE(audio->Start(AudioClip{"tone"}, 1.0f));
    audio->SetPaused(true);
    EXPECT_FALSE(audio->Start(AudioClip{"tone"}, 1.0f));
    // PlayingCount includes clips held by the pause. The refused one is not queued either: after
    // resuming, the held clip and the next new one make two.
    EXPECT_EQ(audio->PlayingCount(), 1) << "the clip that was sounding waits to go on";
    audio->SetPaused(false);
    EXPECT_TRUE(audio->Start(AudioClip{"tone"}, 1.0f));
    EXPECT_EQ(audio->PlayingCount(), 2);
}

TEST_F(MixerAudioTest, AMissingOrPathLikeClipIsLoggedOnceAndStaysSilent) {
    std::unique_ptr<MixerAudio> audio = MixerAudio::Open(sounds);
    ASSERT_TRUE(audio);
    // The second name would lead back to the real tone.wav if it were simply joined to the folder,
    // so its refusal shows that the name itself is checked, not just whether a file exists.
    for (const char* name : {"nothing", "../sounds/tone", ""}) {
        SCOPED_TRACE(name);
        // A fresh capture for each name, so the single line expected is for this name alone,
        // though it is started twice.
        LogCapture log;
        EXPECT_FALSE(audio->Start(AudioClip{name}, 1.0f));
        EXPECT_FALSE(audio->Start(AudioClip{name}, 1.0f));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[audio]"));
        EXPECT_TRUE(log.Contains("\"" + std::string(name) + "\""));
    }
    EXPECT_TRUE(audio->Start(AudioClip{"tone"}, 1.0f));
}

TEST_F(MixerAudioTest, WithoutAnAudioDeviceTheGameRunsSilent) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    // Having no device is a normal outcome: Open gives back nothing and logs a warning rather than
    // an error.
    EXPECT_FALSE(MixerAudio::Open(sounds));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[audio]"));

    testing_support::TestEngine t;
    std::string error;
    // The devices still open without sound, and here without a window too; only HasSound tells the
    // difference.
    std::unique_ptr<platform::Devices> devices = platform::Devices::Open(t.engine(), nullptr, &error);
    ASSERT_TRUE(devices) << error;
    EXPECT_FALSE(devices->HasSound());
    t->audio().Play("source", AudioClip{"coin"}, 1.0f);  // the engine still takes sounds
    EXPECT_EQ(t->audio().Played().size(), 1u);
    // The devices close before the working driver name is put back. The environment belongs to the
    // whole process, so leaving the bad name there would reach later tests.
    devices.reset();
    devices_test::UseDummyDrivers();
}

TEST_F(MixerAudioTest, TheGamesClipsAreSmallMonoSixteenBitAndPlay) {
    const std::filesystem::path gameSounds = testing_support::GameContent() / "sounds";
    std::unique_ptr<MixerAudio> audio = MixerAudio::Open(gameSounds);
    ASSERT_TRUE(audio);
    LogCapture log;
    for (const char* name : {"coin", "paint", "pop", "upgrade", "win", "fail"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = gameSounds / (std::string(name) + ".wav");
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        // At 88200 bytes a second, 100 KiB holds a little over one second of sound.
        EXPECT_LT(std::filesystem::file_size(file), 100u * 1024u);
        const WavFormat format = ReadWavFormat(file);
        EXPECT_EQ(format.encoding, 1) << "plain PCM";
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.sampleRate, 44100u);
        EXPECT_EQ(format.bits, 16);
        EXPECT_TRUE(audio->Start(AudioClip{name}, 1.0f));
    }
    // The capture spans the whole loop, so one complaint about any of the clips fails the test.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DevicesAudioTest, TheEnginesSoundsReachTheMixerUnlessMuted) {
    devices_test::UseDummyDrivers();
    testing_support::TestEngineOptions options;
    options.content = testing_support::GameContent();
    testing_support::TestEngine t(options);
    std::string error;
    std::unique_ptr<platform::Devices> devices = platform::Devices::Open(t.engine(), nullptr, &error);
    ASSERT_TRUE(devices) << error;
    ASSERT_TRUE(devices->HasSound());
    LogCapture log;
    t->audio().Play("source", AudioClip{"coin"}, 1.0f);
    t->audio().SetMuted(true);
    t->audio().Play("source", AudioClip{"missing"}, 1.0f);
    EXPECT_TRUE(log.Lines().empty()) << "muted, the missing clip is never looked up";
    t->audio().SetMuted(false);
    // The same clip that passed without a word while muted is now reported, which shows that the
    // quiet came from muting and not from a missing check.
    t->audio().Play("source", AudioClip{"missing"}, 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[audio] no sound file for clip \"missing\""));
}

}  // namespace
