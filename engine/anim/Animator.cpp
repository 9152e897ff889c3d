#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"

namespace engine {

bool Animator::GetBool(std::string_view name) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return false;
}

int Animator::GetInteger(std::string_view name) const {
    auto it = params_.find(name);
    if (it == params_.end()) return 0;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return 0;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = params_.find(name);
    if (it == params_.end()) return 0.0f;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return 0.0f;
}

void Animator::OnUpdate() {
    stateTime_ += Engine::Current().time.deltaTime * speed;
}

bool Animation::Play(std::string_view name) {
    if (!HasClip(name)) return false;
    current_ = std::string(name);
    time_ = 0.0f;
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    auto it = clips_.find(name);
    if (it == clips_.end() || current_ != name) return false;
    return it->second.loop || time_ < it->second.length;
}

void Animation::OnUpdate() {
    if (!current_.empty()) time_ += Engine::Current().time.deltaTime;
}

}  // namespace engine
