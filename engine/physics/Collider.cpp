/*
 * Puts a collider into the physics world when it is enabled and takes it out when it is disabled.
 * Refresh copies world_ first because Remove clears it, then adds the collider again from its
 * current fields.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() {
    if (!Engine::HasCurrent()) return;
    if (auto* world = Engine::Current().Find<PhysicsWorld>()) world->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::Refresh() {
    if (!world_) return;
    PhysicsWorld* world = world_;
    world->Remove(*this);
    world->Add(*this);
}

glm::vec3 WorldScale(const GameObject& object) {
    glm::vec3 scale{1.0f};
    for (const GameObject* o = &object; o; o = o->parent()) scale *= o->transform().localScale;
    return glm::abs(scale);
}

}  // namespace engine
