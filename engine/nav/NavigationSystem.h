#pragma once
#include <vector>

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

    NavMesh mesh_;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
