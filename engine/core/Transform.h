#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale of an object, local to its parent. World values are derived through
// the parent chain and kept: each transform notes the local values and the parent's stamp its stamp
// was given for, and takes a new stamp (and works its world values out again) only once one of them
// has changed. A read walks up the chain comparing, never multiplying matrices that still stand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    // Both world values from one walk up the parent chain, for a caller that reads both.
    void GetPositionAndRotation(glm::vec3& world, glm::quat& rot) const;
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
        SetPosition(world);
        SetRotation(rot);
    }

    // Unit axes in world space; forward is +z.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Turns the object so its forward axis points at `target`, keeping world up as up.
    void LookAt(const glm::vec3& target);
    // Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(const glm::vec3& eulerDegrees);
    // Euler angles in degrees (x pitch, y heading, z roll) of the world rotation.
    glm::vec3 eulerAngles() const;

    GameObject& gameObject() const { return owner_; }

    // Moves on whenever the world values may have changed (this transform's local values, its parent,
    // or any value up the chain); a caller that kept the stamp knows the world values still stand.
    // Stamps are unique across transforms, and never 0.
    std::uint64_t stamp() const {
        Refresh();
        return stamp_;
    }

private:
    // The local values a stamp was given for, compared bit for bit (they hold no padding), so what the
    // cache hands back is exactly what working it out again would give.
    struct Local {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // Brings the stamps up the chain up to date; the world values below read a refreshed chain.
    void Refresh() const;
    const glm::mat4& World() const;
    const glm::mat4& RefreshedWorld() const;
    const glm::quat& RefreshedRotation() const;
    const Transform* ParentTransform() const;

    // Main-loop only, like every transform: the next stamp to hand out.
    static std::uint64_t nextStamp_;

    GameObject& owner_;
    mutable Local stampedLocal_;
    mutable const Transform* stampedParent_ = nullptr;
    mutable std::uint64_t stampedParentStamp_ = 0;
    mutable std::uint64_t stamp_ = 0;  // 0 until first refreshed
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldValid_ = false;
    mutable bool rotationValid_ = false;
};

// Rotation that looks along `forward` with `up` as up (both world space).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat EulerDegrees(float x, float y, float z);

}  // namespace engine
