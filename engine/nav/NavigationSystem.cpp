/*
 * Keeps one navigation mesh for the loaded scene and advances the registered agents over it after
 * the updates. Rebuild gathers triangles, then keeps the current mesh, takes back the one set
 * aside at unload, or builds a new one, and finally has the agents replan. Each mesh travels
 * together with the sources it was built from, because comparing those decides between the three.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

void NavigationSystem::SceneLoaded(Engine&, Scene&) {
    Rebuild();
}

void NavigationSystem::SceneUnloading(Engine&, Scene&) {
    // Nothing navigates on the leaving scene's mesh while the next one is built; it is kept for a
    // later scene made of the same triangles.
    if (!mesh_.empty()) {
        // Skipped when the mesh is empty, so passing through a scene without one does not lose the
        // mesh kept earlier.
        kept_ = std::move(mesh_);
        keptFrom_ = std::move(builtFrom_);
    }
    mesh_.Clear();
    builtFrom_ = {};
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
    Sources sources{std::move(vertices), std::move(indices), settings};
    bool built = false;
    if (!mesh_.empty() && sources == builtFrom_) {
        built = true;
    } else if (!kept_.empty() && sources == keptFrom_) {
        mesh_ = std::move(kept_);
        kept_.Clear();
        builtFrom_ = std::move(keptFrom_);
        keptFrom_ = {};
        built = true;
    } else {
        built = !sources.indices.empty() && mesh_.Build(sources.vertices, sources.indices, settings);
        if (!built) mesh_.Clear();
        // Stored even after a failed build; the mesh is empty then, so the next Rebuild fails the
        // first test above and tries again.
        builtFrom_ = std::move(sources);
    }
    if (!builtFrom_.indices.empty() && !built)
        Log("Navigation mesh could not be built from " + std::to_string(builtFrom_.indices.size() / 3) +
            " triangles" + (mesh_.buildError().empty() ? "" : ": " + mesh_.buildError()));
    for (auto* agent : agents_) agent->Replan(mesh_);
    return built;
}

void NavigationSystem::StepAgents(float seconds) {
    // The negated comparison refuses NaN as well as zero and negative time.
    if (!(seconds > 0.0f)) return;
    // A step moves its agent's object and runs no script, so nothing joins or leaves the list meanwhile.
    for (auto* agent : agents_) agent->Step(seconds, mesh_);
}

void NavigationSystem::Add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

}  // namespace engine
