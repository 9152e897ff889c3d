/*
 * Works out world positions, rotations and matrices from local values and the parent chain, and
 * turns world values given by callers back into local ones. Refresh walks up to the root and drops
 * a transform's kept world values when its local values, its parent or the parent's stamp changed.
 * RefreshedWorld and RefreshedRotation then recompute on demand, each under its own flag, so
 * Refresh has to run before either. Local fields may be written directly, since the next read
 * finds the change by comparing.
 */
#include "engine/core/Transform.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

std::uint64_t Transform::nextStamp_ = 0;

namespace {
template <typename Values>
bool Same(const Values& a, const Values& b) {
    // Equal bits, not equal numbers: a NaN matches itself and so forces no new work on each read,
    // while 0.0 and -0.0 count as a change.
    return std::memcmp(&a, &b, sizeof(Values)) == 0;
}
}  // namespace

const Transform* Transform::ParentTransform() const {
    const GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::Refresh() const {
    static_assert(sizeof(Local) == 10 * sizeof(float), "no padding");
    const Transform* parent = ParentTransform();
    // The parent goes first, as its stamp may move here; read earlier, the old stamp would hide a
    // change higher up.
    if (parent) parent->Refresh();
    const std::uint64_t parentStamp = parent ? parent->stamp_ : 0;
    const Local local{localPosition, localRotation, localScale};
    if (stamp_ != 0 && parent == stampedParent_ && parentStamp == stampedParentStamp_ &&
        Same(local, stampedLocal_))
        return;
    stampedLocal_ = local;
    stampedParent_ = parent;
    stampedParentStamp_ = parentStamp;
    stamp_ = ++nextStamp_;
    worldValid_ = false;
    rotationValid_ = false;
}

const glm::mat4& Transform::RefreshedWorld() const {
    if (worldValid_) return world_;
    // Translation times rotation times scale, written out: the rotation's columns scaled, the position
    // beside them (the same values the three matrices multiplied would give).
    const glm::mat3 turn = glm::mat3_cast(localRotation);
    const glm::mat4 local(glm::vec4(turn[0] * localScale.x, 0.0f), glm::vec4(turn[1] * localScale.y, 0.0f),
                          glm::vec4(turn[2] * localScale.z, 0.0f), glm::vec4(localPosition, 1.0f));
    const Transform* parent = ParentTransform();
    world_ = parent ? parent->RefreshedWorld() * local : local;
    worldValid_ = true;
    return world_;
}

const glm::quat& Transform::RefreshedRotation() const {
    if (rotationValid_) return worldRotation_;
    const Transform* parent = ParentTransform();
    worldRotation_ = parent ? parent->RefreshedRotation() * localRotation : localRotation;
    rotationValid_ = true;
    return worldRotation_;
}

const glm::mat4& Transform::World() const {
    Refresh();
    return RefreshedWorld();
}

glm::mat4 Transform::localToWorld() const {
    return World();
}

glm::vec3 Transform::position() const {
    const Transform* parent = ParentTransform();
    if (!parent) return localPosition;
    // An object's own rotation and scale do not affect its position, so refreshing the parent's
    // chain is enough and its own matrix is not built.
    parent->Refresh();
    return glm::vec3(parent->RefreshedWorld() * glm::vec4(localPosition, 1.0f));
}

glm::quat Transform::rotation() const {
    if (!ParentTransform()) return localRotation;
    Refresh();
    return RefreshedRotation();
}

void Transform::GetPositionAndRotation(glm::vec3& world, glm::quat& rot) const {
    const Transform* parent = ParentTransform();
    if (!parent) {
        world = localPosition;
        rot = localRotation;
        return;
    }
    Refresh();
    world = glm::vec3(parent->RefreshedWorld() * glm::vec4(localPosition, 1.0f));
    rot = RefreshedRotation();
}

void Transform::SetPosition(const glm::vec3& world) {
    if (auto* parent = owner_.parent())
        localPosition = parent->transform().InverseTransformPoint(world);
    else
        localPosition = world;
}

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding error from building up in the quaternion.
    if (auto* parent = owner_.parent())
        localRotation = glm::normalize(glm::inverse(parent->transform().rotation()) * world);
    else
        localRotation = glm::normalize(world);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(World() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(World()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target) {
    const glm::vec3 dir = target - position();
    // A target closer than 1e-6 units gives no usable direction, so the rotation stays as it was
    // instead of being divided by a length near zero.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(glm::normalize(dir)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    localRotation =
        glm::normalize(localRotation * EulerDegrees(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
}

glm::vec3 Transform::eulerAngles() const {
    const glm::vec3 f = forward();
    const float heading = glm::degrees(std::atan2(f.x, f.z));
    // A positive turn about x tips +z downwards, hence the minus: a forward y of -0.5 gives a
    // pitch of 30. The clamp keeps asin from returning NaN when rounding pushes y just past 1.
    const float pitch = glm::degrees(-std::asin(glm::clamp(f.y, -1.0f, 1.0f)));
    const glm::vec3 e = glm::degrees(glm::eulerAngles(rotation()));
    return {pitch, heading < 0 ? heading + 360.0f : heading, e.z};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // Within about 0.8 degrees of up the cross product below nearly vanishes, so z stands in as
    // the up direction.
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
    const glm::vec3 r = glm::normalize(glm::cross(u, f));
    const glm::vec3 realUp = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, realUp, f)));
}

glm::quat EulerDegrees(float x, float y, float z) {
    // Heading about y, then pitch about x, then roll about z, as a first-person view expects.
    return glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
}

}  // namespace engine
