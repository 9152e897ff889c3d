#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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

private:
    friend class GameObject;
    friend void ActivateComponent(Component& component);
    void NotifyActivated(GameObject& object);
    void NotifyDeactivated(GameObject& object);
    void NotifyComponentAdded(GameObject& object, Component& component);
    // `framePass`: the update or GUI pass, which leaves out components of data only.
    template <typename Fn>
    void ForEachComponent(Fn&& fn, bool framePass = false);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool live_ = false;
    int buildDepth_ = 0;
    bool hasPendingDestroy_ = false;
    std::vector<Component*> snapshot_;
    int passes_ = 0;
    bool startsPending_ = false;
};

// Runs a component's enable-side lifecycle (OnCreate once, then OnEnable) when its object is active.
void ActivateComponent(Component& component);
void DeactivateComponent(Component& component);

}  // namespace engine
