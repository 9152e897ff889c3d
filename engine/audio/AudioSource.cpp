/*
 * Turns a component's settings into calls on the AudioSystem and remembers one voice id, that of
 * the latest Play. Whether the clip still sounds is worked out from the unscaled clock, not asked
 * of the system. One-shots get voices whose ids are not kept, so Pause and Stop do not reach them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
double Now() {
    return Engine::Current().time.unscaledTime;
}
}  // namespace

void AudioSource::OnCreate() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    if (playing_) Stop();
}

void AudioSource::OnUpdate() {
    if (!positional || !playing_ || !loop) return;
    if (auto* audio = FindAudio()) audio->MoveVoice(voice_, transform().position());
}

VoiceSettings AudioSource::Settings(bool looping, float scale, float range) const {
    VoiceSettings s;
    s.loop = looping;
    s.volume = volume * scale;
    s.channel = channel;
    s.positional = positional;
    if (positional) s.position = transform().position();
    s.minDistance = minDistance * range;
    s.maxDistance = maxDistance * range;
    return s;
}

void AudioSource::Play() {
    if (!clip) return;
    auto* audio = FindAudio();
    if (!audio) return;
    // The old voice has to go first: its id is overwritten next, and nothing here could stop it
    // afterwards.
    if (playing_) audio->Stop(voice_);
    voice_ = audio->Play(*clip, Settings(loop, 1.0f));
    playing_ = true;
    paused_ = false;
    startedAt_ = Now();
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    if (auto* audio = FindAudio()) audio->Pause(voice_);
    paused_ = true;
    pausedAt_ = Now();
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    if (auto* audio = FindAudio()) audio->Resume(voice_);
    paused_ = false;
    // Shifts the start by the time spent paused: started at 10, paused at 13 and resumed at 18
    // gives 15, so 3 seconds count as played.
    startedAt_ += Now() - pausedAt_;
}

void AudioSource::Stop() {
    if (!playing_) return;
    if (auto* audio = FindAudio()) audio->Stop(voice_);
    playing_ = false;
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale, float rangeScale) {
    if (!oneShot) return;
    if (auto* audio = FindAudio()) audio->Play(*oneShot, Settings(false, volumeScale, rangeScale));
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) return false;
    if (loop || !clip) return playing_;
    return Now() - startedAt_ < clip->length;
}

}  // namespace engine
