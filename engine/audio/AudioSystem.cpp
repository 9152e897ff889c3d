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
