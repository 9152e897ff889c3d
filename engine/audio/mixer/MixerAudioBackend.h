#pragma once
#include <memory>

#include "engine/audio/AudioSystem.h"

namespace engine {

class Logbook;

// Sound through SDL2_mixer: every voice plays on its own mixer channel (music and effects alike),
// clips from files or from samples in memory, with the channel's volume and panning as its gains. Create
// returns nullptr, after one log line, when no audio device opens; the caller keeps the silent backend then.
class MixerAudioBackend final : public AudioBackend {
public:
    static std::unique_ptr<MixerAudioBackend> Create(Logbook& log);
    ~MixerAudioBackend() override;

    void Start(int voice, const AudioClip& clip, bool loop, float volume) override;
    void StartAt(int voice, const AudioClip& clip, bool loop, const VoiceGains& gains) override;
    void SetGains(int voice, const VoiceGains& gains) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void PauseAll() override;
    void ResumeAll() override;

private:
    struct Impl;
    explicit MixerAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
