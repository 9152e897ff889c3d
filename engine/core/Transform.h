#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale of an object, local to its parent. World values are
// derived through the parent chain; each transform keeps what it last derived beside the values it
// derived it from, so a world value is worked out again only once one of them has changed.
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

private:
    // A derived world value and the inputs it came from, compared bit for bit (they hold no padding),
    // so what a cache hands back is exactly what working it out again would give.
    struct MatrixCache {
        struct Inputs {
            glm::vec3 position{0.0f};
            glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
            glm::vec3 scale{1.0f};
            glm::mat4 parent{1.0f};
            std::uint32_t hasParent = 0;
        } inputs;
        glm::mat4 world{1.0f};
        bool valid = false;
    };
    struct RotationCache {
        struct Inputs {
            glm::quat local{1.0f, 0.0f, 0.0f, 0.0f};
            glm::quat parent{1.0f, 0.0f, 0.0f, 0.0f};
        } inputs;
        glm::quat world{1.0f, 0.0f, 0.0f, 0.0f};
        bool valid = false;
    };
    const glm::mat4& World() const;

    GameObject& owner_;
    mutable MatrixCache matrix_;
    mutable RotationCache rotation_;
};

// Rotation that looks along `forward` with `up` as up (both world space).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat EulerDegrees(float x, float y, float z);

}  // namespace engine
