#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Message.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

// A script or engine part attached to one object. The engine calls the lifecycle steps on
// the main loop: OnCreate when the object first becomes active, OnEnable/OnDisable on each
// activation change, OnStart once before the first frame, OnUpdate every frame, OnGui every
// immediate-mode GUI pass, OnTriggerEnter when a collider enters its trigger, OnDestroy.
class Component;
void ActivateComponent(Component& component);
void DeactivateComponent(Component& component);
// Calls OnTriggerEnter on every active, enabled component of `target`.
void DispatchTriggerEnter(GameObject& target, GameObject& other);

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timed sequences; any number can run at once. They stop when the object is deactivated or destroyed.
    void StartSequence(Sequence sequence);
    void StopAllSequences();
    size_t RunningSequences() const;

    // Calls `action` once after `delaySeconds` of game time. Cancelled only when the component is destroyed.
    void Invoke(std::function<void()> action, float delaySeconds);
    // Calls the message handler registered under `method` after the delay; an unknown name does nothing.
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvokes() { invokes_.clear(); }

    // Registers a handler for messages sent by name to this component's object.
    void OnMessage(std::string name, std::function<void(const MessageArg&)> handler);
    bool HandleMessage(std::string_view name, const MessageArg& arg);

    Handle<Component> handle() const { return {const_cast<Component*>(this), token_}; }
    template <typename T>
    Handle<T> HandleAs() const {
        return {static_cast<T*>(const_cast<Component*>(this)), token_};
    }

protected:
    // A component of data only (drawn, heard from, read by others), whose frame steps are empty, says so
    // from its constructor: the update and GUI passes then leave it out.
    struct DataOnly {};
    explicit Component(DataOnly) : updates_(false), drawsGui_(false) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // Without an override of its own a component leaves the scene's update and GUI passes.
    virtual void OnUpdate() { updates_ = false; }
    virtual void OnGui() { drawsGui_ = false; }
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class ComponentList;
    friend void ActivateComponent(Component&);
    friend void DeactivateComponent(Component&);
    friend void DispatchTriggerEnter(GameObject&, GameObject&);

    struct DelayedCall {
        double due;
        std::function<void()> action;
    };

    void StepSequences(double scaledTime, std::int64_t frame);
    void StepInvokes(double scaledTime);
    bool HasTimedWork() const { return !invokes_.empty() || !sequences_.empty(); }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool pendingDestroy_ = false;
    bool updates_ = true;              // until the base OnUpdate ran: the class has none of its own
    bool drawsGui_ = true;             // likewise for OnGui
    const void* exactType_ = nullptr;  // the type tag of the class AddComponent made
    std::uint64_t serial_ = 0;         // when it was added to its scene, counted by the scene
    std::uint8_t lists_ = 0;           // the scene's ComponentLists it is on, one bit each
    std::list<Sequence> sequences_;
    std::list<Sequence> stopped_;  // stopped while one of them was running; freed once it suspends
    int resuming_ = 0;             // depth of sequence steps in progress on this component
    unsigned stops_ = 0;           // counts StopAllSequences, so a step can tell its list was emptied
    std::vector<DelayedCall> invokes_;
    std::unordered_map<std::string, std::function<void(const MessageArg&)>> messages_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace engine
