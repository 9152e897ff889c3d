#include "engine/core/Transform.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
template <typename Inputs>
bool Same(const Inputs& a, const Inputs& b) {
    return std::memcmp(&a, &b, sizeof(Inputs)) == 0;
}
}  // namespace

const glm::mat4& Transform::World() const {
    static_assert(sizeof(MatrixCache::Inputs) == 26 * sizeof(float) + sizeof(std::uint32_t), "no padding");
    MatrixCache::Inputs inputs;
    inputs.position = localPosition;
    inputs.rotation = localRotation;
    inputs.scale = localScale;
    const GameObject* parent = owner_.parent();
    inputs.hasParent = parent ? 1u : 0u;
    inputs.parent = parent ? parent->transform().World() : glm::mat4(1.0f);
    if (matrix_.valid && Same(inputs, matrix_.inputs)) return matrix_.world;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                            glm::scale(glm::mat4(1.0f), localScale);
    matrix_.world = parent ? inputs.parent * local : local;
    matrix_.inputs = inputs;
    matrix_.valid = true;
    return matrix_.world;
}

glm::mat4 Transform::localToWorld() const {
    return World();
}

glm::vec3 Transform::position() const {
    if (auto* parent = owner_.parent()) return parent->transform().TransformPoint(localPosition);
    return localPosition;
}

glm::quat Transform::rotation() const {
    const GameObject* parent = owner_.parent();
    if (!parent) return localRotation;
    static_assert(sizeof(RotationCache::Inputs) == 8 * sizeof(float), "no padding");
    RotationCache::Inputs inputs;
    inputs.local = localRotation;
    inputs.parent = parent->transform().rotation();
    if (rotation_.valid && Same(inputs, rotation_.inputs)) return rotation_.world;
    rotation_.world = inputs.parent * localRotation;
    rotation_.inputs = inputs;
    rotation_.valid = true;
    return rotation_.world;
}

void Transform::SetPosition(const glm::vec3& world) {
    if (auto* parent = owner_.parent())
        localPosition = parent->transform().InverseTransformPoint(world);
    else
        localPosition = world;
}

void Transform::SetRotation(const glm::quat& world) {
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
    const float pitch = glm::degrees(-std::asin(glm::clamp(f.y, -1.0f, 1.0f)));
    const glm::vec3 e = glm::degrees(glm::eulerAngles(rotation()));
    return {pitch, heading < 0 ? heading + 360.0f : heading, e.z};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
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
