#include "platform/devices/MixerAudio.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/QuietStderr.h"
#include "platform/core/RuntimeLibrary.h"
#include "platform/window/SdlLibrary.h"

namespace platform {
namespace {

bool mixerOpen = false;

// SDL_mixer, with the decoders and synthesisers it links (dozens of libraries), is opened when
// the game first opens the audio device rather than linked: a headless run never loads it, and
// starting the process costs a fraction of what it did.
//
// The calls the game makes, by their names without "Mix_".
// clang-format off
#define PAINTCREW_MIXER_CALLS(CALL) \
    CALL(OpenAudio) CALL(AllocateChannels) CALL(HaltChannel) CALL(FreeChunk) CALL(CloseAudio) \
    CALL(LoadWAV_RW) CALL(GroupAvailable) CALL(GroupOldest) CALL(Volume) CALL(PlayChannelTimed) \
    CALL(Playing) CALL(Pause) CALL(Resume)
// clang-format on

struct MixerCalls {
#define PAINTCREW_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
    PAINTCREW_MIXER_CALLS(PAINTCREW_MIXER_FIELD)
#undef PAINTCREW_MIXER_FIELD
};
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
MixerCalls mixerCalls;
const MixerCalls* mix = nullptr;  // set once the library and all its calls were found

// The library's calls, loaded once; null with the reason in `why` when it or a call is missing.
const MixerCalls* LoadMixer(std::string* why) {
    static bool tried = false;
    static std::string failure;
    if (!tried) {
        tried = true;
        RuntimeLibrary library;
        bool found = library.Open(kMixerLibrary);
#define PAINTCREW_MIXER_TAKE(name) found = found && library.Take(mixerCalls.name, "Mix_" #name);
        PAINTCREW_MIXER_CALLS(PAINTCREW_MIXER_TAKE)
#undef PAINTCREW_MIXER_TAKE
        if (found)
            mix = &mixerCalls;
        else
            failure = library.failure();
    }
    if (!mix && why)
        *why = failure;
    return mix;
}

// A clip name comes from content; it must name a file in the sounds folder, not a path.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::filesystem::path soundsDir) {
    PC_ASSERT(!mixerOpen, "close the open MixerAudio before opening another: the mixer is one per program");
    std::string why;
    if (!LoadSdl(&why) || !LoadMixer(&why)) {
        Log::Warning("[audio] the sound mixer library cannot be loaded, the game runs silent: " + why);
        return nullptr;
    }
    bool initialised = false, opened = false;
    {
        // Without a sound card the libraries below SDL print their own complaints; the game says
        // it once, in its own words.
        QuietStderr quiet;
        initialised = Sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = initialised && mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    if (!initialised) {
        Log::Warning(std::string("[audio] no audio device, the game runs silent: ") + Sdl().GetError());
        return nullptr;
    }
    if (!opened) {
        Log::Warning(std::string("[audio] the audio device cannot be opened, the game runs silent: ") +
                     Sdl().GetError());
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(kChannels);
    mixerOpen = true;
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(soundsDir)));
}

MixerAudio::~MixerAudio() {
    mix->HaltChannel(-1);  // no channel may still read a chunk that is freed below
    for (auto& [name, chunk] : clips_) {
        if (chunk)
            mix->FreeChunk(chunk);
    }
    mix->CloseAudio();
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

Mix_Chunk* MixerAudio::Find(const std::string& name) {
    if (auto known = clips_.find(name); known != clips_.end())
        return known->second;
    Mix_Chunk* chunk = nullptr;
    const std::filesystem::path file = soundsDir_ / (name + ".wav");
    std::error_code error;
    if (!IsPlainName(name)) {
        Log::Error("[audio] the clip name \"" + name +
                   "\" is not a plain file name in the sounds folder; it stays silent");
    } else if (!std::filesystem::is_regular_file(file, error)) {
        Log::Error("[audio] no sound file for clip \"" + name + "\": " + file.string() +
                   " is missing; it stays silent");
    } else if (chunk = mix->LoadWAV_RW(Sdl().RWFromFile(file.string().c_str(), "rb"), 1); !chunk) {
        Log::Error("[audio] cannot read " + file.string() + ": " + Sdl().GetError() + "; clip \"" + name +
                   "\" stays silent");
    }
    clips_.emplace(name, chunk);
    return chunk;
}

bool MixerAudio::Start(const AudioClip& clip, float volume) {
    if (paused_)
        return false;
    Mix_Chunk* chunk = Find(clip.name);
    if (!chunk || !(volume > 0.0f))  // also refuses a volume that is not a number
        return false;
    const int level = static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
    if (level == 0)
        return false;
    // The channel's volume is set before it starts, so no sample plays at the last clip's volume.
    int channel = mix->GroupAvailable(-1);
    if (channel < 0)
        channel = mix->GroupOldest(-1);  // all busy: the newest feedback matters most
    if (channel < 0)
        return false;
    mix->HaltChannel(channel);
    mix->Volume(channel, level);
    if (mix->PlayChannelTimed(channel, chunk, 0, -1) < 0) {
        Log::Warning("[audio] clip \"" + clip.name + "\" cannot be played: " + Sdl().GetError());
        return false;
    }
    return true;
}

int MixerAudio::PlayingCount() const {
    return mix->Playing(-1);
}

void MixerAudio::SetPaused(bool paused) {
    paused_ = paused;
    if (paused)
        mix->Pause(-1);
    else
        mix->Resume(-1);
}

}  // namespace platform
