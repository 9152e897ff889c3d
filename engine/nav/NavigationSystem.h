#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;

// Builds the navigation mesh of the loaded scene from its NavMeshSource objects (and those that
// survive scene loads) and moves the enabled NavMeshAgents along their paths after the updates.
class NavigationSystem final : public Subsystem {
public:
    NavMeshSettings settings;

    void SceneLoaded(Engine& engine, Scene& scene) override;
    void SceneUnloading(Engine& engine, Scene& scene) override;
    void AfterUpdate(Engine& engine) override;

    // Rebuilds the mesh from the current sources; agents keep their destinations. False when
    // nothing walkable was found (the mesh is then empty and agents stand still).
    bool Rebuild();
    const NavMesh& navMesh() const { return mesh_; }
    // Moves every agent by `seconds` of game time.
    void StepAgents(float seconds);

private:
    friend class NavMeshAgent;
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);

    // What a mesh was built from: the same triangles and settings always build the same mesh.
    struct Sources {
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        NavMeshSettings settings;
        bool operator==(const Sources&) const = default;
    };

    NavMesh mesh_;
    Sources builtFrom_;
    // The last mesh built before the current scene and its sources: restarting a mission, or playing
    // the next level on the same map after the menu, takes it up instead of building it again.
    NavMesh kept_;
    Sources keptFrom_;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
