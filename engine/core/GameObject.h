#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// One object per component class, whose address names the class.
template <typename T>
inline constexpr char kComponentTypeTag = 0;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // A direct child by name, or a path of child names joined by '/'.
    GameObject* FindChild(std::string_view pathOrName) const;

    Scene& scene() const { return *scene_; }
    bool destroyed() const { return pendingDestroy_; }
    Handle<GameObject> handle() const { return {const_cast<GameObject*>(this), token_}; }

    // Marks the object (a root) to survive scene loads.
    void DontDestroyOnLoad() { dontDestroyOnLoad_ = true; }
    bool survivesSceneLoad() const { return dontDestroyOnLoad_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->exactType_ = &kComponentTypeTag<T>;
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->pendingDestroy_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The component as a T, or null. A final T has no subclasses, so the tag of the class that made
    // the component decides, with neither a walk of the class hierarchy nor a comparison of type names:
    // scenes scanned for a type every frame pay that per object.
    template <typename T>
    static T* ComponentAs(Component* c) {
        if constexpr (std::is_final_v<T>)
            return c->exactType_ == &kComponentTypeTag<T> ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    // Calls every handler registered under `name` on this object's components; true when one ran.
    bool SendMessage(std::string_view name, const MessageArg& arg = {});

private:
    friend class Scene;
    friend class ComponentList;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    void CollectSubtree(std::vector<GameObject*>& out);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = layers::Default;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool dontDestroyOnLoad_ = false;
    std::uint64_t order_ = 0;  // its place in the scene's order: creation, or arrival from another scene
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace engine
