#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

AudioSystem* FindAudio() {
    return Engine::HasCurrent() ? Engine::Current().Find<AudioSystem>() : nullptr;
}

int AudioSystem::PlayCount(const std::string& clip) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), clip));
}

void AudioSystem::SetBackendLater(std::function<std::unique_ptr<AudioBackend>()> open) {
    open_ = std::move(open);
    framesBegun_ = 0;
}

AudioBackend& AudioSystem::backend() {
    OpenPending();
    return *backend_;
}

void AudioSystem::PauseAll() {
    if (!open_) backend_->PauseAll();
}

void AudioSystem::ResumeAll() {
    if (!open_) backend_->ResumeAll();
}

int AudioSystem::StartVoice(const AudioClip& clip, bool loop, float volume, AudioChannel channel) {
    const int voice = NewVoice();
    backend().Start(voice, clip, loop, volume * this->volume(channel));
    if (loop) looping_[voice] = {channel, volume};
    return voice;
}

void AudioSystem::StopVoice(int voice) {
    backend().Stop(voice);
    looping_.erase(voice);
}

void AudioSystem::SetVolume(AudioChannel channel, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volumes_[static_cast<size_t>(channel)] == volume) return;
    volumes_[static_cast<size_t>(channel)] = volume;
    for (const auto& [voice, loop] : looping_)
        if (loop.channel == channel) backend().SetVolume(voice, loop.volume * volume);
}

void AudioSystem::BeginFrame(Engine&) {
    if (open_ && ++framesBegun_ >= 2) OpenPending();
}

void AudioSystem::OpenPending() {
    if (!open_) return;
    auto open = std::move(open_);
    open_ = nullptr;
    if (auto opened = open()) backend_ = std::move(opened);
}

}  // namespace engine
