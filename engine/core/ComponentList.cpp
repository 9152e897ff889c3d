/*
 * Keeps a sorted vector of component pointers and mirrors membership in one bit of each
 * component's lists_, so the membership test needs no search. Insert and Erase find places by
 * binary search over Before, so a member's order_ and serial_ must not change while it is in the
 * list.
 */
#include "engine/core/ComponentList.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

bool ComponentList::Before(const Component* a, const Component* b) {
    // Object order 3 with serial 9 goes before object order 5 with serial 2; serials decide only
    // within one object.
    const std::uint64_t objectA = a->owner_->order_, objectB = b->owner_->order_;
    return objectA != objectB ? objectA < objectB : a->serial_ < b->serial_;
}

bool ComponentList::Contains(const Component& component) const {
    return (component.lists_ & bit_) != 0;
}

void ComponentList::Insert(Component& component) {
    if (Contains(component)) return;
    component.lists_ = static_cast<std::uint8_t>(component.lists_ | bit_);
    // Most components join at the end: their object is the newest of the scene.
    if (items_.empty() || Before(items_.back(), &component))
        items_.push_back(&component);
    else
        items_.insert(std::upper_bound(items_.begin(), items_.end(), &component, Before), &component);
    // A running ForEach notices the new count and finds its place again through After.
    ++changes_;
}

void ComponentList::Erase(Component& component) {
    if (!Contains(component)) return;
    component.lists_ = static_cast<std::uint8_t>(component.lists_ & ~bit_);
    const auto at = std::lower_bound(items_.begin(), items_.end(), &component, Before);
    if (at != items_.end() && *at == &component) items_.erase(at);
    ++changes_;
}

std::size_t ComponentList::After(const Component& component) const {
    return static_cast<std::size_t>(std::upper_bound(items_.begin(), items_.end(), &component, Before) -
                                    items_.begin());
}

}  // namespace engine
