#include "engine/audio/mixer/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Logbook.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
// The mix runs in exactly this format: SDL converts to whatever the device plays.
constexpr int kFrequency = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kOutputChannels = 2;

// The SDL_mixer functions the backend calls. On the desktop the library is loaded by its name the
// first time a backend opens, some frames into the game (see CMakeLists.txt: its decoders bring a
// score of libraries with them); in the browser it is linked in.
// clang-format off
#define HUNTDOWN_MIXER_CALLS(CALL) \
    CALL(OpenAudioDevice) CALL(AllocateChannels) CALL(CloseAudio) CALL(LoadWAV) CALL(QuickLoad_RAW) \
    CALL(FreeChunk) CALL(Volume) CALL(SetPanning) CALL(Playing) CALL(Paused) CALL(PlayChannel) \
    CALL(Pause) CALL(Resume) CALL(HaltChannel)
// clang-format on

struct MixerCalls {
#define HUNTDOWN_MIXER_MEMBER(name) decltype(&Mix_##name) name = nullptr;
    HUNTDOWN_MIXER_CALLS(HUNTDOWN_MIXER_MEMBER)
#undef HUNTDOWN_MIXER_MEMBER
};

struct LoadedMixer {
    std::optional<MixerCalls> calls;
    std::string error;  // why there are none
};

#ifdef HUNTDOWN_MIXER_LIBRARY
LoadedMixer LoadMixer() {
    void* library = SDL_LoadObject(HUNTDOWN_MIXER_LIBRARY);
    if (!library) return {std::nullopt, SDL_GetError()};
    MixerCalls calls;
    std::string missing;
    const auto find = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(SDL_LoadFunction(library, name));
        if (!call && missing.empty()) missing = SDL_GetError();
    };
#define HUNTDOWN_MIXER_FIND(name) find(calls.name, "Mix_" #name);
    HUNTDOWN_MIXER_CALLS(HUNTDOWN_MIXER_FIND)
#undef HUNTDOWN_MIXER_FIND
    if (!missing.empty()) return {std::nullopt, missing};
    return {calls, ""};
}
#else
LoadedMixer LoadMixer() {
    MixerCalls calls;
#define HUNTDOWN_MIXER_TAKE(name) calls.name = &Mix_##name;
    HUNTDOWN_MIXER_CALLS(HUNTDOWN_MIXER_TAKE)
#undef HUNTDOWN_MIXER_TAKE
    return {calls, ""};
}
#endif

// Loaded once for the process and never unloaded: chunks and the device may be in use until it ends.
const LoadedMixer& Mixer() {
    static const LoadedMixer mixer = LoadMixer();
    return mixer;
}

struct ChunkDeleter {
    decltype(&Mix_FreeChunk) free = nullptr;
    void operator()(Mix_Chunk* chunk) const { free(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
}  // namespace

struct MixerAudioBackend::Impl {
    Impl(const MixerCalls& calls, Logbook& logbook) : mix(calls), log(&logbook) {}

    const MixerCalls& mix;
    Logbook* log;
    std::map<std::string, ChunkPtr> files;
    // Clips made in code, by address and name (a new clip at a reused address has its own name or size).
    std::map<std::tuple<const AudioClip*, std::string, size_t>, ChunkPtr> generated;
    std::map<int, int> voiceChannel;
    std::vector<int> channelVoice = std::vector<int>(kChannels, 0);
    std::set<int> pausedVoices;
    std::set<std::string> reported;

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (!clip.file.empty()) {
            if (auto it = files.find(clip.file); it != files.end()) return it->second.get();
            ChunkPtr chunk(mix.LoadWAV(clip.file.c_str()), {mix.FreeChunk});
            if (!chunk) {
                if (reported.insert(clip.file).second)
                    log->Write("Cannot load sound " + clip.file + ": " + SDL_GetError());
                return nullptr;
            }
            return files.emplace(clip.file, std::move(chunk)).first->second.get();
        }
        if (clip.samples.empty()) return nullptr;
        const auto key = std::make_tuple(&clip, clip.name, clip.samples.size());
        if (auto it = generated.find(key); it != generated.end()) return it->second.get();
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, kFormat, kOutputChannels, kFrequency) <
            0)
            return nullptr;
        const int bytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
        cvt.len = bytes;
        auto* buffer = static_cast<Uint8*>(
            SDL_malloc(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(cvt.len_mult, 1))));
        if (!buffer) return nullptr;
        std::memcpy(buffer, clip.samples.data(), static_cast<size_t>(bytes));
        cvt.buf = buffer;
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            SDL_free(buffer);
            return nullptr;
        }
        // The mixer frees the buffer with the chunk since it was handed over as allocated memory.
        ChunkPtr chunk(mix.QuickLoad_RAW(buffer, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes)),
                       {mix.FreeChunk});
        if (!chunk) {
            SDL_free(buffer);
            return nullptr;
        }
        chunk->allocated = 1;
        return generated.emplace(key, std::move(chunk)).first->second.get();
    }

    // Volume on the channel, pan as the mixer's panning effect (both full is no effect at all).
    void Apply(int channel, const VoiceGains& g) const {
        mix.Volume(channel, static_cast<int>(std::lround(std::clamp(g.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        const auto ear = [](float x) {
            return static_cast<Uint8>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
        };
        mix.SetPanning(channel, ear(g.left), ear(g.right));
    }

    int ChannelOf(int voice) const {
        auto it = voiceChannel.find(voice);
        if (it == voiceChannel.end()) return -1;
        return channelVoice[static_cast<size_t>(it->second)] == voice ? it->second : -1;
    }
};

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Create(Logbook& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Write(std::string("No audio device, sound is off: ") + SDL_GetError());
        return nullptr;
    }
    const LoadedMixer& mixer = Mixer();
    if (!mixer.calls) {
        log.Write("No sound mixer, sound is off: " + mixer.error);
        return nullptr;
    }
    const MixerCalls* mix = &*mixer.calls;
    if (mix->OpenAudioDevice(kFrequency, kFormat, kOutputChannels, 1024, nullptr, 0) != 0) {
        log.Write(std::string("No audio device, sound is off: ") + SDL_GetError());
        // The driver is left up: shutting SDL's ALSA driver down waits out its device watcher's
        // 100 ms sleep, a tenth of a second added to every start on a machine with no sound card.
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(*mix, log);
    mix->AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(impl)));
}

MixerAudioBackend::~MixerAudioBackend() {
    impl_->mix.HaltChannel(-1);
    impl_->files.clear();
    impl_->generated.clear();
    impl_->mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::Start(int voice, const AudioClip& clip, bool loop, float volume) {
    StartAt(voice, clip, loop, VoiceGains{volume, 1.0f, 1.0f});
}

void MixerAudioBackend::StartAt(int voice, const AudioClip& clip, bool loop, const VoiceGains& gains) {
    Mix_Chunk* chunk = impl_->ChunkFor(clip);
    if (!chunk) return;
    // The channel is chosen first so that its volume and pan are in place before the first sample.
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c)
        if (!impl_->mix.Playing(c) && !impl_->mix.Paused(c)) channel = c;
    if (channel < 0) return;  // every channel busy: the sound is dropped
    impl_->Apply(channel, gains);
    if (impl_->mix.PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return;
    const int previous = impl_->channelVoice[static_cast<size_t>(channel)];
    impl_->pausedVoices.erase(previous);
    impl_->voiceChannel.erase(previous);
    impl_->channelVoice[static_cast<size_t>(channel)] = voice;
    impl_->voiceChannel[voice] = channel;
}

void MixerAudioBackend::SetGains(int voice, const VoiceGains& gains) {
    if (const int c = impl_->ChannelOf(voice); c >= 0) impl_->Apply(c, gains);
}

void MixerAudioBackend::Pause(int voice) {
    if (const int c = impl_->ChannelOf(voice); c >= 0) {
        impl_->mix.Pause(c);
        impl_->pausedVoices.insert(voice);
    }
}

void MixerAudioBackend::Resume(int voice) {
    if (const int c = impl_->ChannelOf(voice); c >= 0) {
        impl_->mix.Resume(c);
        impl_->pausedVoices.erase(voice);
    }
}

void MixerAudioBackend::Stop(int voice) {
    if (const int c = impl_->ChannelOf(voice); c >= 0) impl_->mix.HaltChannel(c);
    impl_->voiceChannel.erase(voice);
    impl_->pausedVoices.erase(voice);
}

void MixerAudioBackend::PauseAll() {
    impl_->mix.Pause(-1);
}

void MixerAudioBackend::ResumeAll() {
    // Voices the game paused itself stay paused.
    for (int c = 0; c < kChannels; ++c)
        if (!impl_->pausedVoices.contains(impl_->channelVoice[static_cast<size_t>(c)])) impl_->mix.Resume(c);
}

}  // namespace engine
