#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Named bool, int and float parameters, and the state the object's pose code shows. An object has a
// handful of parameters, read every frame: they are kept in a short list searched in order.
class Animator final : public Component {
public:
    void SetBool(std::string_view name, bool value) { Slot(name) = value; }
    void SetInteger(std::string_view name, int value) { Slot(name) = value; }
    void SetFloat(std::string_view name, float value) { Slot(name) = value; }
    void SetTrigger(std::string_view name) { Slot(name) = true; }
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }

    void Play(std::string_view state) {
        state_ = std::string(state);
        stateTime_ = 0.0f;
    }
    const std::string& state() const { return state_; }
    float stateTime() const { return stateTime_; }
    float speed = 1.0f;

private:
    using Value = std::variant<bool, int, float>;
    const Value* Find(std::string_view name) const;
    Value& Slot(std::string_view name);

    void OnUpdate() override;
    std::vector<std::pair<std::string, Value>> params_;
    std::string state_;
    float stateTime_ = 0.0f;
};

// Legacy named clips that can be played one at a time.
class Animation final : public Component {
public:
    struct Clip {
        float length = 1.0f;
        bool loop = true;
    };
    void AddClip(std::string name, Clip clip) { clips_[std::move(name)] = clip; }
    bool HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    // Plays a clip by name; false (and nothing changes) when there is no such clip.
    bool Play(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    const std::string& current() const { return current_; }
    float time() const { return time_; }

private:
    void OnUpdate() override;
    std::map<std::string, Clip, std::less<>> clips_;
    std::string current_;
    float time_ = 0.0f;
};

}  // namespace engine
