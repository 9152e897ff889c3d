#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;

// Base of every shape in the physics world. A collider is in the world while its object is
// active and the component enabled; its layer is its object's layer, read at query time.
// After changing the shape of an enabled collider, call Refresh() so the world rebuilds it.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset from the object's origin, in the object's local space

    // Rebuilds the collider's body from its current fields (no-op when it is not in a world).
    void Refresh();
    bool inWorld() const { return world_ != nullptr; }

    // The collision shape at the given world scale; the world owns what it returns.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
    // Static triangle shapes never move as dynamic bodies.
    virtual bool staticOnly() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    btCollisionObject* object_ = nullptr;
};

// World scale of an object, the product of the local scales up its parent chain.
glm::vec3 WorldScale(const GameObject& object);

}  // namespace engine
