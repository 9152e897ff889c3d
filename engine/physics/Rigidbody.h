#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

// Makes the first collider of its object a simulated body (thrown grenades, debris). A kinematic
// rigidbody follows its transform but still takes part in trigger events. Contacts use this body's
// bounciness and friction; the static world is neutral.
class Rigidbody final : public Component {
public:
    enum class ForceMode { Force, Impulse, VelocityChange };

    float mass = 1.0f;
    float bounciness = 0.0f;  // 0 absorbs a bounce, 1 keeps all of it
    float friction = 0.5f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // True while the simulation has put the body to rest.
    bool isSleeping() const;
    bool simulated() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void RefreshColliders();

    btRigidBody* body_ = nullptr;
    // Kept while the body is out of the world, so a body rebuilt or added later starts with them.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace engine
