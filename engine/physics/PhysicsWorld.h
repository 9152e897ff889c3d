#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

class btCollisionWorld;

namespace engine {

class Collider;

inline constexpr unsigned kAllLayers = ~0u;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    GameObject* object = nullptr;  // the collider's object
    Collider* collider = nullptr;
};

// One Bullet world for the active scene and the objects that survive scene loads. Colliders add
// themselves when enabled; AfterUpdate steps the simulation with the scaled frame time in fixed
// 1/60 s substeps, follows moved static and kinematic colliders, writes simulated poses back to
// their objects and raises trigger entries. Queries see colliders where the last step (or
// SyncTransforms) left them. Layer masks are bit masks over engine::layers; ray queries can
// ignore one object's colliders (a shooter's own capsule, an enemy looking out of its own body).
//
// Trigger entries need a Rigidbody or a CharacterController on one of the two sides, and a solid
// (non-trigger) collider on the other; both objects get OnTriggerEnter, once per entry.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void AfterUpdate(Engine& engine) override;
    void SceneUnloading(Engine& engine, Scene& scene) override;

    void SetGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const;

    // Advances the simulation by `seconds` of game time.
    void Step(float seconds);
    // Moves static and kinematic bodies to their objects' current transforms.
    void SyncTransforms();

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      unsigned layerMask = kAllLayers, bool hitTriggers = false,
                                      const GameObject* ignore = nullptr) const;
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       unsigned layerMask = kAllLayers, bool hitTriggers = false,
                                       const GameObject* ignore = nullptr) const;
    // First hit between two points (line of sight).
    std::optional<RaycastHit> Linecast(const glm::vec3& start, const glm::vec3& end,
                                       unsigned layerMask = kAllLayers, bool hitTriggers = false,
                                       const GameObject* ignore = nullptr) const;
    // Objects with a collider touching the sphere, each once.
    std::vector<GameObject*> OverlapSphere(const glm::vec3& center, float radius,
                                           unsigned layerMask = kAllLayers, bool hitTriggers = false) const;
    // Whether an upright capsule between the two cap centres touches any solid collider (room to stand up).
    bool CheckCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                      unsigned layerMask = kAllLayers) const;

    // Sweeps the collider's own shape from one centre position to another against static and
    // kinematic solid colliders (itself, triggers and simulated bodies excluded). Surfaces the
    // shape moves away from do not stop it. `distance` is how far it travels before contact.
    std::optional<RaycastHit> ShapeCast(const Collider& collider, const glm::vec3& from, const glm::vec3& to,
                                        unsigned layerMask = kAllLayers) const;
    // The displacement that would take the collider, centred at `at`, out of the solid colliders it overlaps.
    glm::vec3 ComputePenetration(const Collider& collider, const glm::vec3& at,
                                 unsigned layerMask = kAllLayers) const;
    // Moves the collider's body to its object's transform at once.
    void SyncCollider(const Collider& collider);

    size_t bodyCount() const;
    btCollisionWorld& collisionWorld() const;

private:
    friend class Collider;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void DetectTriggers();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
