#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

// A sound player on an object: its clip from the start, pause and resume, stop, one-shots on top.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipRef c, bool looping = false) : clip(std::move(c)), loop(looping) {}

    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    AudioChannel channel = AudioChannel::Effects;  // whose volume setting it follows

    void Play();   // from the beginning
    void Pause();  // keeps the position
    void UnPause();
    void Stop();
    void PlayOneShot(const AudioClipRef& oneShot);
    bool isPlaying() const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    int voice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0.0;  // unscaled time the current run began, less any paused time
    double pausedAt_ = 0.0;
};

}  // namespace engine
