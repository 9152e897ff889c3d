#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The components of one scene that one pass of the frame visits (those waiting to start, those that
// update, those that draw GUI, those with delayed calls or sequences), kept in scene order: by object
// in creation order, then by the order they were added to it. Members join and leave as they are
// enabled, disabled and destroyed, so a pass costs what its members cost and nothing for the rest.
//
// A pass behaves as if it walked every component of the scene: a component that joins during the pass
// at a place the pass has not reached yet is visited, one that joins behind it waits for the next pass,
// and components added to the scene after the pass began are left to the next one.
class ComponentList {
public:
    explicit ComponentList(std::uint8_t bit) : bit_(bit) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    bool Contains(const Component& component) const;
    // Both do nothing when the component is already in (or out of) the list.
    void Insert(Component& component);
    void Erase(Component& component);
    std::size_t size() const { return items_.size(); }

    // Calls fn(component) for each member in scene order, skipping those added to the scene at or
    // after the count `addedFrom` (Scene::componentsAdded() when the pass began).
    template <typename Fn>
    void ForEach(std::uint64_t addedFrom, Fn&& fn) {
        std::size_t next = 0;
        std::uint64_t seen = changes_;
        Component* last = nullptr;
        for (;;) {
            // A change during the pass moved the members: carry on after the last one visited.
            if (changes_ != seen) {
                next = last ? After(*last) : 0;
                seen = changes_;
            }
            if (next >= items_.size()) return;
            last = items_[next++];
            if (last->serial_ < addedFrom) fn(*last);
        }
    }

private:
    static bool Before(const Component* a, const Component* b);
    // The index of the first member after this component's place.
    std::size_t After(const Component& component) const;

    std::vector<Component*> items_;
    std::uint64_t changes_ = 0;
    std::uint8_t bit_;
};

}  // namespace engine
