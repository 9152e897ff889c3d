#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule moved by Move(): it sweeps against the world's solid colliders, slides along
// walls, climbs steps up to `stepOffset` and slopes up to `slopeLimit`, and reports whether it
// stands on walkable ground. Gravity and jumping are the caller's: add them to the displacement.
// Triggers, dynamic bodies and layers outside `collisionMask` do not block it.
class CharacterController final : public Collider {
public:
    enum CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.5f;
    float height = 2.0f;  // full height including both caps
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.02f;
    unsigned collisionMask = ~0u;

    // Moves by `displacement` (world units, this frame) and returns the CollisionFlags of the move.
    // Without a physics world the object simply moves.
    unsigned Move(const glm::vec3& displacement);

    bool isGrounded() const { return grounded_; }
    unsigned collisionFlags() const { return flags_; }
    // Actual movement of the last Move per second of game time.
    glm::vec3 velocity() const { return velocity_; }
    // Changes the capsule's height (crouching) and rebuilds it at once.
    void SetHeight(float newHeight);
    // World position of the capsule's centre.
    glm::vec3 worldCenter() const;

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    bool staticOnly() const override { return true; }

private:
    bool grounded_ = false;
    unsigned flags_ = None;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
