#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

void NavigationSystem::SceneLoaded(Engine&, Scene&) {
    Rebuild();
}

void NavigationSystem::SceneUnloading(Engine&, Scene&) {
    mesh_.Clear();
    for (auto* agent : agents_) agent->ResetPath();
}

void NavigationSystem::AfterUpdate(Engine& engine) {
    StepAgents(engine.time.deltaTime);
}

bool NavigationSystem::Rebuild() {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    if (Engine::HasCurrent()) {
        Engine& engine = Engine::Current();
        for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
            for (auto* source : scene->FindObjectsOfType<NavMeshSource>())
                if (source->enabled()) source->CollectTriangles(vertices, indices);
    }
    const bool built = !indices.empty() && mesh_.Build(vertices, indices, settings);
    if (!built) mesh_.Clear();
    if (!indices.empty() && !built)
        Log("Navigation mesh could not be built from " + std::to_string(indices.size() / 3) + " triangles");
    for (auto* agent : agents_) agent->Replan(mesh_);
    return built;
}

void NavigationSystem::StepAgents(float seconds) {
    if (!(seconds > 0.0f)) return;
    // An agent's owner may be destroyed or disabled by another's move; iterate over a copy.
    const auto agents = agents_;
    for (auto* agent : agents)
        if (std::find(agents_.begin(), agents_.end(), agent) != agents_.end()) agent->Step(seconds, mesh_);
}

void NavigationSystem::Add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

}  // namespace engine
