#include "engine/audio/mixer/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Logbook.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
// The mix runs in exactly this format: SDL converts to whatever the device plays.
constexpr int kFrequency = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kOutputChannels = 2;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
}  // namespace

struct MixerAudioBackend::Impl {
    Logbook* log = nullptr;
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
            ChunkPtr chunk(Mix_LoadWAV(clip.file.c_str()));
            if (!chunk) {
                if (reported.insert(clip.file).second)
                    log->Write("Cannot load sound " + clip.file + ": " + Mix_GetError());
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
        ChunkPtr chunk(Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes)));
        if (!chunk) {
            SDL_free(buffer);
            return nullptr;
        }
        chunk->allocated = 1;
        return generated.emplace(key, std::move(chunk)).first->second.get();
    }

    // Volume on the channel, pan as the mixer's panning effect (both full is no effect at all).
    static void Apply(int channel, const VoiceGains& g) {
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(g.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        const auto ear = [](float x) {
            return static_cast<Uint8>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
        };
        Mix_SetPanning(channel, ear(g.left), ear(g.right));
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
    if (Mix_OpenAudioDevice(kFrequency, kFormat, kOutputChannels, 1024, nullptr, 0) != 0) {
        log.Write(std::string("No audio device, sound is off: ") + SDL_GetError());
        // The driver is left up: shutting SDL's ALSA driver down waits out its device watcher's
        // 100 ms sleep, a tenth of a second added to every start on a machine with no sound card.
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->log = &log;
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(impl)));
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    impl_->files.clear();
    impl_->generated.clear();
    Mix_CloseAudio();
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
        if (!Mix_Playing(c) && !Mix_Paused(c)) channel = c;
    if (channel < 0) return;  // every channel busy: the sound is dropped
    impl_->Apply(channel, gains);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return;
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
        Mix_Pause(c);
        impl_->pausedVoices.insert(voice);
    }
}

void MixerAudioBackend::Resume(int voice) {
    if (const int c = impl_->ChannelOf(voice); c >= 0) {
        Mix_Resume(c);
        impl_->pausedVoices.erase(voice);
    }
}

void MixerAudioBackend::Stop(int voice) {
    if (const int c = impl_->ChannelOf(voice); c >= 0) Mix_HaltChannel(c);
    impl_->voiceChannel.erase(voice);
    impl_->pausedVoices.erase(voice);
}

void MixerAudioBackend::PauseAll() {
    Mix_Pause(-1);
}

void MixerAudioBackend::ResumeAll() {
    // Voices the game paused itself stay paused.
    for (int c = 0; c < kChannels; ++c)
        if (!impl_->pausedVoices.contains(impl_->channelVoice[static_cast<size_t>(c)])) Mix_Resume(c);
}

}  // namespace engine
