#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
    token_->alive = false;
}

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_->scene().live() || !owner_->activeInHierarchy()) return;
    if (enabled)
        ActivateComponent(*this);
    else
        DeactivateComponent(*this);
}

void Component::StartSequence(Sequence sequence) {
    // Like any engine of this kind, a sequence cannot start on an inactive object.
    if (!owner_->activeInHierarchy() || pendingDestroy_) return;
    sequences_.push_back(std::move(sequence));
    auto it = std::prev(sequences_.end());
    const unsigned stops = stops_;
    ++resuming_;
    it->Begin();
    --resuming_;
    if (stops_ == stops && it->Done()) sequences_.erase(it);
    if (resuming_ == 0) stopped_.clear();
    if (!sequences_.empty()) owner_->scene().Scheduled(*this);
}

void Component::StopAllSequences() {
    // A sequence may stop its own owner; it then runs on to its next wait and is dropped there.
    // Its frame is still executing, so it is parked rather than destroyed until it has suspended.
    ++stops_;
    stopped_.splice(stopped_.end(), sequences_);
    if (resuming_ == 0) stopped_.clear();
}

size_t Component::RunningSequences() const {
    size_t n = 0;
    for (auto& s : sequences_)
        if (!s.Done()) ++n;
    return n;
}

void Component::StepSequences(double scaledTime, std::int64_t frame) {
    const unsigned stops = stops_;
    ++resuming_;
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        if (!it->Done()) it->Step(scaledTime, frame);
        if (stops_ != stops) break;  // the step stopped every sequence of this component
        if (it->Done())
            it = sequences_.erase(it);
        else
            ++it;
    }
    --resuming_;
    if (resuming_ == 0) stopped_.clear();
}

void Component::Invoke(std::function<void()> action, float delaySeconds) {
    invokes_.push_back({Engine::Current().time.time + static_cast<double>(delaySeconds), std::move(action)});
    // A component not yet on an object joins its scene's steps when it is added.
    if (owner_) owner_->scene().Scheduled(*this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    Invoke([this, name = std::string(method)] { HandleMessage(name, {}); }, delaySeconds);
}

void Component::StepInvokes(double scaledTime) {
    if (invokes_.empty()) return;
    // Calls that are due run in the order they were scheduled; a call may schedule more.
    std::vector<DelayedCall> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (scaledTime + 1e-6 >= it->due) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    auto token = token_;
    for (auto& call : due) {
        if (!token->alive || pendingDestroy_) return;
        call.action();
    }
}

void Component::OnMessage(std::string name, std::function<void(const MessageArg&)> handler) {
    messages_[std::move(name)] = std::move(handler);
}

bool Component::HandleMessage(std::string_view name, const MessageArg& arg) {
    auto it = messages_.find(std::string(name));
    if (it == messages_.end()) return false;
    it->second(arg);
    return true;
}

}  // namespace engine
