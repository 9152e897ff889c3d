/*
 * Keeps an object's place in the hierarchy, its components and its active state, and reports
 * changes to its scene. activeInHierarchy_ caches whether the object and its ancestors all have
 * activeSelf_ set; SetActive and SetParent recompute it down the subtree and then notify the
 * scene. Parent and child links are plain pointers, while components are owned here.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // The token is shared with the handles from handle(), so it can outlive the object and record
    // its end.
    token_->alive = false;
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // Untag runs while tag_ still holds the old value, Tag once it holds the new one.
    scene_->Untag(*this);
    tag_ = std::move(tag);
    scene_->Tag(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->NotifyComponentAdded(*this, ref);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool was = activeInHierarchy_;
    const bool now = active && parentActive;
    // Under an inactive parent only activeSelf_ changes; it takes effect once the parent becomes
    // active.
    if (was == now) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    // Record which objects change state before any callback can change more.
    std::vector<GameObject*> changed;
    for (auto* o : subtree) {
        const bool before = o->activeInHierarchy_;
        // CollectSubtree lists parents before children, so the parent's flag read here is already
        // the new one.
        const bool pa = o == this ? parentActive : o->parent_->activeInHierarchy_;
        o->activeInHierarchy_ = o->activeSelf_ && pa;
        if (before != o->activeInHierarchy_) changed.push_back(o);
    }
    for (auto* o : changed) {
        if (o->activeInHierarchy_)
            scene_->NotifyActivated(*o);
        else
            scene_->NotifyDeactivated(*o);
    }
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto* c : children_) c->RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto* c : children_) c->CollectSubtree(out);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // With B under A, A.SetParent(B) walks from B up to A, meets this and leaves everything as it
    // was.
    for (auto* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read under the old parent and written back under the new one; only position and rotation are
    // kept this way.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (was != activeInHierarchy_) {
        std::vector<GameObject*> subtree;
        CollectSubtree(subtree);
        for (auto* o : subtree) {
            if (!o->activeSelf_) continue;
            if (activeInHierarchy_)
                scene_->NotifyActivated(*o);
            else
                scene_->NotifyDeactivated(*o);
        }
    }
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // For "Hand/Sword" the head is "Hand" and the rest "Sword"; if the first Hand has no Sword, a
    // later sibling named Hand is tried.
    for (auto* c : children_) {
        if (c->name_ != head || c->pendingDestroy_) continue;
        if (slash == std::string_view::npos) return c;
        if (auto* found = c->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
    bool handled = false;
    // Handlers may add components; iterate over a snapshot.
    std::vector<Component*> snapshot;
    for (auto& c : components_) snapshot.push_back(c.get());
    // HandleMessage stands left of the ||, so an earlier success does not keep later components
    // from being called. The destroy flag is read at each turn, so a component marked by an
    // earlier handler is skipped.
    for (auto* c : snapshot)
        if (!c->pendingDestroy_) handled = c->HandleMessage(name, arg) || handled;
    return handled;
}

}  // namespace engine
