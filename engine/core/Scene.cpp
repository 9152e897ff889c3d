/*
 * Owns a scene's objects and takes their components through creation, enabling, start, per-frame
 * calls and destruction. Activation waits until Awake sets live_. Enabling a component enters it
 * in the lists that StartPending, Update and Gui walk, and disabling takes it out; timed work has
 * a separate list, walked by StepSequences. Destroy only marks its targets, and FlushDestroyed
 * later runs their closing callbacks and frees them, so lookups and loops have to skip marked
 * objects in between.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

// Runs OnCreate once in the component's life, then OnEnable if it is enabled. A disabled component
// on an active object still gets OnCreate. Both flags are set ahead of their callbacks, so a
// callback that leads back here does not run twice.
void ActivateComponent(Component& c) {
    if (c.pendingDestroy_ || !c.owner_->activeInHierarchy()) return;
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
    }
    // The object's activity and the destroy mark are tested again because OnCreate may have
    // changed either.
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy() && !c.pendingDestroy_) {
        c.enabledCalled_ = true;
        c.scene().Enabled(c);
        c.OnEnable();
    }
}

// OnDisable runs only to answer an earlier OnEnable, which enabledCalled_ records.
void DeactivateComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.scene().Disabled(c);
        c.OnDisable();
    }
    // Sequences end only when the object itself is inactive; switching off just the component
    // leaves them running.
    if (!c.owner_->activeInHierarchy()) c.StopAllSequences();
}

void DispatchTriggerEnter(GameObject& target, GameObject& other) {
    // Handlers may add components, which could reallocate the vector being walked, so the loop
    // runs over a copy. The checks are made just before each call, so a component destroyed by an
    // earlier handler is skipped.
    std::vector<Component*> snapshot;
    for (auto& c : target.components()) snapshot.push_back(c.get());
    for (auto* c : snapshot)
        if (c->started_ && !c->pendingDestroy_ && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
}

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& obj = *objects_.back();
    obj.order_ = objectsAdded_++;
    Tag(obj);
    if (parent) {
        obj.parent_ = parent;
        parent->children_.push_back(&obj);
        obj.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return obj;
}

GameObject& Scene::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    ++buildDepth_;
    GameObject& root = CreateObject(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(root);
    // The copy is placed before the activation pass, so callbacks run by that pass find the
    // subtree built and in position.
    root.transform().SetPositionAndRotation(position, rotation);
    --buildDepth_;
    if (live()) {
        std::vector<GameObject*> subtree;
        root.CollectSubtree(subtree);
        for (auto* o : subtree)
            if (o->activeInHierarchy_ && !o->pendingDestroy_) NotifyActivated(*o);
    }
    return root;
}

// Marks the whole subtree and its components but runs no callback and frees nothing, so pointers
// to them hold until FlushDestroyed.
void Scene::Destroy(GameObject& object) {
    std::vector<GameObject*> subtree;
    object.CollectSubtree(subtree);
    for (auto* o : subtree) {
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) c->pendingDestroy_ = true;
    }
    hasPendingDestroy_ = true;
}

void Scene::Destroy(Component& component) {
    component.pendingDestroy_ = true;
    hasPendingDestroy_ = true;
}

// Tests one object as the start of a path. For "Canvas/Panel" the object must be named "Canvas",
// and "Panel" goes to its FindChild; without a slash the whole text must equal the name. A child
// that is inactive in the hierarchy counts as no match.
static bool MatchesPath(const GameObject& start, std::string_view path, GameObject*& found) {
    const auto slash = path.find('/');
    if (start.name() != path.substr(0, slash)) return false;
    if (slash == std::string_view::npos) {
        found = const_cast<GameObject*>(&start);
        return true;
    }
    GameObject* child = start.FindChild(path.substr(slash + 1));
    if (child && child->activeInHierarchy()) {
        found = child;
        return true;
    }
    return false;
}

// Any active object can start the path, not only a root. When one fails to match, the search goes
// on, so a second "Canvas" may still supply the child.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    for (auto& o : objects_) {
        if (!o->activeInHierarchy() || o->pendingDestroy_) continue;
        GameObject* found = nullptr;
        if (MatchesPath(*o, nameOrPath, found)) return found;
    }
    return nullptr;
}

// Takes a plain name: a slash is compared like any other character.
GameObject* Scene::FindIncludingInactive(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->pendingDestroy_ && o->name() == name) return o.get();
    return nullptr;
}

void Scene::Tag(GameObject& object) {
    auto& list = tagged_[object.tag_];
    const auto byOrder = [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; };
    // Keeps each tag's list sorted by order_, so FindWithTag returns the earliest match. An object
    // of order 5 tagged late goes between 2 and 7, not at the end.
    list.insert(std::upper_bound(list.begin(), list.end(), &object, byOrder), &object);
}

// Finds the list through the object's current tag_, so it has to run before that tag changes.
void Scene::Untag(GameObject& object) {
    const auto it = tagged_.find(object.tag_);
    if (it != tagged_.end()) std::erase(it->second, &object);
}

const std::vector<GameObject*>* Scene::Tagged(std::string_view tag) const {
    const auto it = tagged_.find(tag);
    return it == tagged_.end() ? nullptr : &it->second;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    if (const auto* list = Tagged(tag))
        for (GameObject* o : *list)
            if (o->activeInHierarchy() && !o->pendingDestroy_) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

// Appends to out without clearing it, so results from several tags can be gathered in one vector.
void Scene::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    if (const auto* list = Tagged(tag))
        for (GameObject* o : *list)
            if (o->activeInHierarchy() && !o->pendingDestroy_) out.push_back(o);
}

void Scene::NotifyActivated(GameObject& object) {
    if (!live()) return;
    std::vector<Component*> snapshot;
    for (auto& c : object.components_) snapshot.push_back(c.get());
    for (auto* c : snapshot) ActivateComponent(*c);
}

void Scene::NotifyDeactivated(GameObject& object) {
    if (!live()) return;
    std::vector<Component*> snapshot;
    for (auto& c : object.components_) snapshot.push_back(c.get());
    for (auto* c : snapshot) DeactivateComponent(*c);
}

void Scene::NotifyComponentAdded(GameObject& object, Component& component) {
    component.serial_ = componentsAdded_++;
    if (component.HasTimedWork()) Scheduled(component);
    if (live() && object.activeInHierarchy()) ActivateComponent(component);
}

void Scene::Enabled(Component& c) {
    // A component that has already started stays out of this list when enabled again, so OnStart
    // runs once.
    if (!c.started_) starting_.Insert(c);
    if (c.updates_) updating_.Insert(c);
    if (c.drawsGui_) gui_.Insert(c);
}

// Leaves stepping_ alone, so disabling does not by itself halt timed work; Leave removes that
// entry too.
void Scene::Disabled(Component& c) {
    starting_.Erase(c);
    updating_.Erase(c);
    gui_.Erase(c);
}

// A component arriving from another scene takes its place in this scene's lists; one leaving, out of them.
void Scene::Join(Component& c) {
    c.serial_ = componentsAdded_++;
    // enabledCalled_ survives the move between scenes, so the list entries are restored without a
    // second OnEnable.
    if (c.enabledCalled_) Enabled(c);
    if (c.HasTimedWork()) Scheduled(c);
}

void Scene::Leave(Component& c) {
    Disabled(c);
    stepping_.Erase(c);
}

void Scene::Awake() {
    // Must come first, as NotifyActivated returns at once while the scene is not live. The copy
    // below is needed because callbacks may create objects and so grow objects_.
    live_ = true;
    std::vector<GameObject*> snapshot;
    for (auto& o : objects_) snapshot.push_back(o.get());
    for (auto* o : snapshot)
        if (o->activeInHierarchy_ && !o->pendingDestroy_) NotifyActivated(*o);
}

void Scene::StartPending() {
    starting_.ForEach(componentsAdded_, [this](Component& c) {
        if (c.created_ && !c.started_ && !c.pendingDestroy_ && c.isActiveAndEnabled()) {
            // Marked started and taken off the list before the call, so an OnStart that disables
            // and re-enables its component does not queue it again.
            c.started_ = true;
            starting_.Erase(c);
            c.OnStart();
        }
    });
}

void Scene::Update() {
    updating_.ForEach(componentsAdded_, [this](Component& c) {
        if (c.started_ && !c.pendingDestroy_ && c.isActiveAndEnabled()) {
            c.OnUpdate();
            // A component whose updates_ is false after the call leaves the list and costs later
            // frames nothing.
            if (!c.updates_) updating_.Erase(c);
        }
    });
}

// Tests only the destroy mark, not whether the component is enabled or started. A component stays
// listed until it has no timed work left.
void Scene::StepSequences(double scaledTime, std::int64_t frame) {
    stepping_.ForEach(componentsAdded_, [&](Component& c) {
        if (c.pendingDestroy_) return;
        c.StepInvokes(scaledTime);
        if (!c.sequences_.empty()) c.StepSequences(scaledTime, frame);
        if (!c.HasTimedWork()) stepping_.Erase(c);
    });
}

void Scene::Gui() {
    gui_.ForEach(componentsAdded_, [this](Component& c) {
        if (c.started_ && !c.pendingDestroy_ && c.isActiveAndEnabled()) {
            c.OnGui();
            if (!c.drawsGui_) gui_.Erase(c);
        }
    });
}

void Scene::FlushDestroyed() {
    // OnDestroy handlers may destroy more; repeat until nothing is pending.
    while (hasPendingDestroy_) {
        hasPendingDestroy_ = false;
        std::vector<GameObject*> doomed;
        std::vector<Component*> doomedComponents;
        for (auto& o : objects_) {
            if (o->pendingDestroy_) {
                // Components of a doomed object are handled with it below; listing them here as
                // well would call OnDestroy twice.
                doomed.push_back(o.get());
                continue;
            }
            for (auto& c : o->components_)
                if (c->pendingDestroy_) doomedComponents.push_back(c.get());
        }
        for (auto* c : doomedComponents) {
            DeactivateComponent(*c);
            if (c->created_) c->OnDestroy();
        }
        for (auto* o : doomed)
            for (auto& c : o->components_) {
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    Disabled(*c);
                    c->OnDisable();
                }
                // A component that was never activated had no OnCreate, so it gets no OnDestroy
                // either.
                if (c->created_) c->OnDestroy();
            }
        // Freeing begins only after the callbacks above, so those handlers can still reach other
        // doomed objects. Each component leaves the scene's lists before its memory goes.
        for (auto* c : doomedComponents) {
            Leave(*c);
            auto& list = c->owner_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        // Tag lists hold plain pointers, so they are purged before objects_ frees the objects.
        for (auto& [tag, list] : tagged_)
            std::erase_if(list, [](const GameObject* o) { return o->pendingDestroy_; });
        for (auto* o : doomed) {
            for (auto& c : o->components_) Leave(*c);
            // Only a surviving parent needs its child list mended; a doomed one is freed in the
            // same pass.
            if (o->parent_ && !o->parent_->pendingDestroy_) {
                auto& siblings = o->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
            }
        }
        objects_.erase(
            std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->pendingDestroy_; }),
            objects_.end());
    }
}

void Scene::DestroyAll() {
    for (auto& o : objects_) Destroy(*o);
    FlushDestroyed();
    live_ = false;
}

std::vector<std::unique_ptr<GameObject>> Scene::ReleaseSurvivors() {
    std::vector<GameObject*> keep;
    // Only a root's flag counts: its subtree goes along, and a flag set on a child alone does not
    // save it.
    for (auto& o : objects_)
        if (!o->parent_ && o->dontDestroyOnLoad_ && !o->pendingDestroy_) o->CollectSubtree(keep);
    std::vector<std::unique_ptr<GameObject>> out;
    for (auto* k : keep) {
        for (auto& c : k->components_) Leave(*c);
        Untag(*k);
        auto it = std::find_if(objects_.begin(), objects_.end(), [k](auto& p) { return p.get() == k; });
        out.push_back(std::move(*it));
        objects_.erase(it);
    }
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> root, std::vector<std::unique_ptr<GameObject>> descendants) {
    auto arrive = [this](std::unique_ptr<GameObject> object) {
        object->scene_ = this;
        // The new order_ has to be set before Tag, which sorts by it; arrivals therefore rank
        // after the objects already here.
        object->order_ = objectsAdded_++;
        Tag(*object);
        for (auto& c : object->components_) Join(*c);
        objects_.push_back(std::move(object));
    };
    arrive(std::move(root));
    for (auto& d : descendants) arrive(std::move(d));
}

}  // namespace engine
