#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
}  // namespace

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(const glm::vec3& scale) const {
    return MakeCapsuleShape(radius * std::max(scale.x, scale.z), height * scale.y);
}

glm::vec3 CharacterController::worldCenter() const {
    return transform().position() + transform().rotation() * (center * WorldScale(gameObject()));
}

void CharacterController::SetHeight(float newHeight) {
    height = newHeight;
    Refresh();
}

unsigned CharacterController::Move(const glm::vec3& displacement) {
    const float dt = Engine::HasCurrent() ? Engine::Current().time.deltaTime : 0.0f;
    const glm::vec3 startCentre = worldCenter();
    const bool wasGrounded = grounded_;
    flags_ = None;
    grounded_ = false;
    PhysicsWorld* world = Engine::HasCurrent() ? Engine::Current().Find<PhysicsWorld>() : nullptr;
    if (!world || !inWorld()) {
        transform().SetPosition(transform().position() + displacement);
        velocity_ = dt > 0.0f ? displacement / dt : glm::vec3(0.0f);
        return flags_;
    }
    world->SyncCollider(*this);

    const float minWalkableY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 pos = startCentre;

    // Sweeps to `target`, stopping a skin's width short of what is hit.
    auto sweep = [&](const glm::vec3& target) -> std::optional<RaycastHit> {
        auto hit = world->ShapeCast(*this, pos, target, collisionMask);
        const float length = glm::distance(pos, target);
        if (!hit) {
            pos = target;
            return std::nullopt;
        }
        const float travel = std::max(0.0f, hit->distance - skinWidth);
        if (length > 0.0f) pos += (target - pos) / length * travel;
        return hit;
    };

    // Out of anything we were pushed into (a door closing, a crouch ending under a beam).
    for (int i = 0; i < kRecoverIterations; ++i) {
        const glm::vec3 push = world->ComputePenetration(*this, pos, collisionMask);
        if (glm::length(push) < 1e-4f) break;
        pos += push;
    }

    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const float vertical = displacement.y;

    // Up: a step's height when walking on the ground, plus any upward motion (jumping).
    float lifted = 0.0f;
    const float stepLift = wasGrounded && glm::length(horizontal) > 1e-6f ? stepOffset : 0.0f;
    if (stepLift + std::max(vertical, 0.0f) > 0.0f) {
        const float before = pos.y;
        const float want = stepLift + std::max(vertical, 0.0f);
        if (sweep(pos + up * want) && vertical > 0.0f) flags_ |= Above;
        lifted = std::min(pos.y - before, stepLift);
    }

    // Across: slide along what stops us; walls never lift us, walkable slopes may.
    glm::vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > 1e-6f; ++i) {
        const glm::vec3 before = pos;
        const auto hit = sweep(pos + remaining);
        if (!hit) break;
        flags_ |= Sides;
        remaining -= pos - before;
        glm::vec3 n = hit->normal;
        if (n.y < minWalkableY) {
            n.y = 0.0f;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        remaining -= n * glm::dot(remaining, n);
        if (n.y < minWalkableY) remaining.y = 0.0f;
    }

    // Down: undo the step lift, fall, and keep to the ground when walking down steps and slopes.
    float fall = lifted + std::max(-vertical, 0.0f);
    const float snap = wasGrounded && vertical <= 0.0f ? stepOffset : 0.0f;
    // Nothing higher than a step above where the feet started counts as ground, so a wall's top
    // edge cannot be climbed a little each frame. The capsule's round bottom meets the edge of a
    // step at a slant; the surface beyond the edge decides whether it is walkable.
    const float maxFootY =
        startCentre.y - height * WorldScale(gameObject()).y * 0.5f + stepOffset + 2.0f * skinWidth;
    auto walkable = [&](const RaycastHit& hit) {
        if (hit.point.y > maxFootY) return false;
        if (hit.normal.y >= minWalkableY) return true;
        glm::vec3 outward(hit.point.x - pos.x, 0.0f, hit.point.z - pos.z);
        if (glm::length(outward) > 1e-4f) outward = glm::normalize(outward) * 0.01f;
        const glm::vec3 from = hit.point + outward + up * 0.05f;
        auto below = world->Linecast(from, from - up * 0.1f, collisionMask, false, &gameObject());
        return below && below->normal.y >= minWalkableY && below->point.y <= maxFootY;
    };
    for (int i = 0; i < kSlideIterations; ++i) {
        const auto ground =
            world->ShapeCast(*this, pos, pos - up * (fall + snap + 2.0f * skinWidth), collisionMask);
        if (!ground) {
            pos.y -= fall;
            break;
        }
        if (walkable(*ground)) {
            pos.y -= std::max(ground->distance - skinWidth, -skinWidth);
            grounded_ = true;
            flags_ |= Below;
            break;
        }
        // Too steep or too high to stand on: slide off it and fall on.
        const float travel = std::clamp(ground->distance - skinWidth, 0.0f, fall);
        pos.y -= travel;
        fall -= travel;
        glm::vec3 rest(0.0f, -fall, 0.0f);
        rest -= ground->normal * glm::dot(rest, ground->normal);
        const float before = pos.y;
        if (glm::length(rest) > 1e-6f) sweep(pos + rest);
        fall = std::max(0.0f, fall - (before - pos.y));
        flags_ |= Sides;
    }

    transform().SetPosition(transform().position() + (pos - startCentre));
    world->SyncCollider(*this);
    velocity_ = dt > 0.0f ? (pos - startCentre) / dt : glm::vec3(0.0f);
    return flags_;
}

}  // namespace engine
