#pragma once
// Sound output through SDL_mixer: one-shot clips from <sounds folder>/<name>.wav, each read once
// and kept, played on many mixer channels so one-shots overlap instead of cutting each other
// off. The engine's Audio gates Play while the game's sound is muted.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/feedback/Audio.h"

struct Mix_Chunk;

namespace platform {

class MixerAudio final : public AudioOutput {
public:
    // Enough for a burst of coins and paint over a fanfare.
    static constexpr int kChannels = 32;

    // Opens the audio device. Without one (or when the mixer fails) logs "[audio] ..." and
    // returns nullptr: the game then runs silent. Only one may be open at a time.
    static std::unique_ptr<MixerAudio> Open(std::filesystem::path soundsDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Plays the clip once at `volume` (0 to 1). A clip that is missing or unreadable is logged
    // the first time and then stays silent.
    void Play(const AudioClip& clip, float volume) override { Start(clip, volume); }
    // The same; true when the clip started on a channel.
    bool Start(const AudioClip& clip, float volume);

    // Channels sounding right now.
    int PlayingCount() const;
    // While paused every channel holds where it is and new clips stay silent.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Clips looked up so far, found or not: each is read from disk only once.
    std::size_t KnownClipCount() const { return clips_.size(); }

private:
    explicit MixerAudio(std::filesystem::path soundsDir) : soundsDir_(std::move(soundsDir)) {}
    Mix_Chunk* Find(const std::string& name);

    std::filesystem::path soundsDir_;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> clips_;  // null: missing or unreadable, already logged
};

}  // namespace platform
