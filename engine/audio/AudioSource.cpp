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

void AudioSource::Play() {
    if (!clip) return;
    auto* audio = FindAudio();
    if (!audio) return;
    if (playing_) audio->StopVoice(voice_);
    voice_ = audio->StartVoice(*clip, loop, volume, channel);
    audio->RecordPlay(clip->name);
    playing_ = true;
    paused_ = false;
    startedAt_ = Now();
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    if (auto* audio = FindAudio()) audio->backend().Pause(voice_);
    paused_ = true;
    pausedAt_ = Now();
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    if (auto* audio = FindAudio()) audio->backend().Resume(voice_);
    paused_ = false;
    startedAt_ += Now() - pausedAt_;
}

void AudioSource::Stop() {
    if (!playing_) return;
    if (auto* audio = FindAudio()) audio->StopVoice(voice_);
    playing_ = false;
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot) {
    if (!oneShot) return;
    auto* audio = FindAudio();
    if (!audio) return;
    audio->StartVoice(*oneShot, false, volume, channel);
    audio->RecordPlay(oneShot->name);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) return false;
    if (loop || !clip) return playing_;
    return Now() - startedAt_ < clip->length;
}

}  // namespace engine
