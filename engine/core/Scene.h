#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {

// The objects of one loaded scene, in creation order (the scene order that lookups follow).
class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies a template at a position and rotation; the copy is created and enabled at once.
    GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // Destruction takes effect at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // First active object of that name, or a '/'-separated path starting at any active object.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The same, appended to `out`: a caller asking every frame keeps one list.
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <typename T>
    T* FindObjectOfType() const {
        for (auto& o : objects_)
            if (o->activeInHierarchy() && !o->destroyed())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->activeInHierarchy() && !o->destroyed())
                for (auto& c : o->components())
                    if (auto* t = GameObject::ComponentAs<T>(c.get()); t && !c->pendingDestroy_)
                        out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Lifecycle driving, used by the engine.
    bool live() const { return live_ && buildDepth_ == 0; }
    void Awake();  // runs OnCreate/OnEnable of every active object once the builder has filled the scene
    void StartPending();
    void Update();
    void StepSequences(double scaledTime, std::int64_t frame);
    void Gui();
    void FlushDestroyed();
    void DestroyAll();
    // Moves the object (and its children) into this scene, used for objects that survive scene loads.
    void Adopt(std::unique_ptr<GameObject> root, std::vector<std::unique_ptr<GameObject>> descendants);
    std::vector<std::unique_ptr<GameObject>> ReleaseSurvivors();

    // Components the frame's passes visit: those waiting for OnStart, updating, drawing GUI, and
    // those with delayed calls or sequences to step.
    std::size_t startingCount() const { return starting_.size(); }
    std::size_t updatingCount() const { return updating_.size(); }
    std::size_t guiCount() const { return gui_.size(); }
    std::size_t steppingCount() const { return stepping_.size(); }
    // Moves on each time a component is added to the scene or arrives from another: a list of the
    // scene's components kept elsewhere is complete while it stands still.
    std::uint64_t componentsAdded() const { return componentsAdded_; }

private:
    friend class GameObject;
    friend class Component;
    friend void ActivateComponent(Component&);
    friend void DeactivateComponent(Component&);
    void NotifyActivated(GameObject& object);
    void NotifyDeactivated(GameObject& object);
    void NotifyComponentAdded(GameObject& object, Component& component);
    // Keep the passes' lists in step with a component's state.
    void Enabled(Component& component);
    void Disabled(Component& component);
    void Scheduled(Component& component) { stepping_.Insert(component); }
    void Join(Component& component);
    void Leave(Component& component);
    // The objects of each tag, in scene order, so a search by tag reads only its own.
    void Tag(GameObject& object);
    void Untag(GameObject& object);
    const std::vector<GameObject*>* Tagged(std::string_view tag) const;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t objectsAdded_ = 0;
    std::uint64_t componentsAdded_ = 0;
    ComponentList starting_{1};
    ComponentList updating_{2};
    ComponentList gui_{4};
    ComponentList stepping_{8};
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
    bool live_ = false;
    int buildDepth_ = 0;
    bool hasPendingDestroy_ = false;
};

// Runs a component's enable-side lifecycle (OnCreate once, then OnEnable) when its object is active.
void ActivateComponent(Component& component);
void DeactivateComponent(Component& component);

}  // namespace engine
