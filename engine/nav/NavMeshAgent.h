#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavigationSystem;

// Walks its object along a path on the navigation mesh in game time: speeds up with
// `acceleration`, brakes to stop `stoppingDistance` short of the destination, turns to face
// where it goes at `angularSpeed` degrees per second and keeps its feet on the mesh.
class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    // A stopped agent keeps its path but does not move along it.
    bool isStopped = false;

    // Plans a path to the nearest mesh point of `target`; false (and no path) when it cannot be reached.
    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    // Moves the agent to the nearest mesh point of `position` at once, dropping its path.
    bool Warp(const glm::vec3& position);

    bool hasPath() const { return hasPath_; }
    float remainingDistance() const { return remaining_; }
    glm::vec3 velocity() const { return velocity_; }
    glm::vec3 destination() const { return destination_; }
    const std::vector<glm::vec3>& pathCorners() const { return corners_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    void Step(float seconds, const NavMesh& mesh);
    void Replan(const NavMesh& mesh);
    float RemainingFrom(const glm::vec3& position) const;

    NavigationSystem* system_ = nullptr;
    std::vector<glm::vec3> corners_;
    size_t next_ = 0;
    bool hasPath_ = false;
    float remaining_ = 0.0f;
    float currentSpeed_ = 0.0f;
    glm::vec3 velocity_{0.0f};
    glm::vec3 destination_{0.0f};
    NavMesh::Place place_;    // where the last step left it, on the current mesh
    glm::vec3 facing_{0.0f};  // the last heading turned toward, and the rotation that faces it
    glm::quat facingRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
