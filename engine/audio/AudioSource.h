#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

// A sound player on an object: its clip from the start, pause and resume, stop, one-shots on top.
// A positional source sounds from its object (heard from the scene's AudioListener, fading with
// distance between `minDistance` and `maxDistance`); a looping one follows its object as it moves,
// a one-shot stays where it started.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipRef c, bool looping = false) : clip(std::move(c)), loop(looping) {}

    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    AudioChannel channel = AudioChannel::Effects;  // whose volume setting it follows
    bool positional = false;
    float minDistance = 2.0f;
    float maxDistance = 80.0f;

    void Play();   // from the beginning
    void Pause();  // keeps the position
    void UnPause();
    void Stop();
    // Plays a clip over whatever plays, at `volumeScale` of the source's volume; a positional one
    // carries `rangeScale` as far (a footstep less far than a shot from the same place).
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f, float rangeScale = 1.0f);
    bool isPlaying() const;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    VoiceSettings Settings(bool looping, float scale, float range = 1.0f) const;
    int voice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0.0;  // unscaled time the current run began, less any paused time
    double pausedAt_ = 0.0;
};

}  // namespace engine
