#pragma once
// One-shot sound clips played on audio sources. Headless, the mixer records what was played;
// the window build adds real output. A one-shot never stops what a source is already playing.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class TypeInfo;
template <class T>
class TypeBuilder;

// A sound file under content/sounds, referred to by its name without extension.
struct AudioClip {
    std::string name;
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

struct PlayedClip {
    std::string source;  // the source's object name
    std::string clip;
    float volume;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(const AudioClip& clip, float volume) = 0;
};

class Audio {
public:
    void Play(const std::string& sourceName, const AudioClip& clip, float volume);
    // The game's sound switch: while muted nothing is played.
    void SetMuted(bool muted) { muted_ = muted; }
    bool IsMuted() const { return muted_; }
    // The last kKeptPlays clips played since the last Clear, oldest first (tests read it); a long
    // session does not grow it.
    static constexpr std::size_t kKeptPlays = 256;
    Audio() { played_.reserve(kKeptPlays); }
    const std::vector<PlayedClip>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    void SetOutput(AudioOutput* output) { output_ = output; }

private:
    bool muted_ = false;
    std::vector<PlayedClip> played_;
    AudioOutput* output_ = nullptr;
};

class AudioSource final : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    static void Describe(TypeBuilder<AudioSource>& type);

    float volume = 1.0f;
    // A clip it plays by itself each time it is switched on (a panel's jingle), when set.
    std::string clip;
    bool playOnEnable = false;

    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    // Its own clip, once (content wires it to buttons).
    void Play();

protected:
    void OnEnabled() override;
};

}  // namespace platform
