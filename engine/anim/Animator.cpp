/*
 * Stores an object's named animation parameters and advances the clocks of its current state or
 * clip. Setters go through Slot, which creates a missing entry, while getters go through Find,
 * which does not. Each update adds the frame's time, and Play sets the clock back to zero.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"

namespace engine {

const Animator::Value* Animator::Find(std::string_view name) const {
    for (const auto& [key, value] : params_)
        if (key == name) return &value;
    return nullptr;
}

Animator::Value& Animator::Slot(std::string_view name) {
    for (auto& [key, value] : params_)
        if (key == name) return value;
    return params_.emplace_back(std::string(name), Value{}).second;
}

void Animator::ResetTrigger(std::string_view name) {
    // Removes the parameter altogether, so HasParameter is false afterwards and GetBool gives its
    // default.
    std::erase_if(params_, [&](const auto& param) { return param.first == name; });
}

bool Animator::GetBool(std::string_view name) const {
    const Value* value = Find(name);
    // A parameter of another type reads as if it were missing; nothing is converted. GetInteger
    // and GetFloat do the same.
    const bool* b = value ? std::get_if<bool>(value) : nullptr;
    return b ? *b : false;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* value = Find(name);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* value = Find(name);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : 0.0f;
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
    // A looping clip plays until another replaces it; any other stops counting once its time
    // reaches its length.
    return it->second.loop || time_ < it->second.length;
}

void Animation::OnUpdate() {
    if (!current_.empty()) time_ += Engine::Current().time.deltaTime;
}

}  // namespace engine
