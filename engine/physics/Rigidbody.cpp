/*
 * Keeps velocities usable whether or not a Bullet body exists. Getters read the live body when
 * there is one and the stored copy otherwise, while setters write both. Enabling or disabling the
 * component refreshes the object's colliders.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
}  // namespace

glm::vec3 Rigidbody::velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (!body_) return;
    body_->setLinearVelocity(ToBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, so without this it would stay
    // at rest.
    body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    angularVelocity_ = velocity;
    if (!body_) return;
    body_->setAngularVelocity(ToBt(velocity));
    body_->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor avoids dividing by zero: an impulse of 2 on mass 0 adds 2 / 0.001 = 2000. Only the
    // bodiless path uses it.
    const float m = std::max(mass, 1e-3f);
    if (!body_) {
        // Without a simulation a force has no time to act; impulses still change the velocity.
        if (mode == ForceMode::Impulse) velocity_ += force / m;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    body_->activate(true);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Mass plays no part here, unlike in the two cases above.
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force));
            break;
    }
}

bool Rigidbody::isSleeping() const {
    // Without a body this is false, not asleep.
    return body_ && !body_->isActive();
}

void Rigidbody::OnEnable() {
    RefreshColliders();
}

void Rigidbody::OnDisable() {
    RefreshColliders();
}

void Rigidbody::RefreshColliders() {
    // Refreshes all colliders on the object, not just the first.
    for (auto* collider : gameObject().GetComponents<Collider>()) collider->Refresh();
}

}  // namespace engine
