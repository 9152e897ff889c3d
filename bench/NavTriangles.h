#pragma once
// The triangles NavigationSystem builds its mesh from, for benchmarks that time a real build with
// NavMesh::Build: the system itself hands back a kept mesh when the triangles are unchanged.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"

namespace bench {

struct NavTriangles {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

inline NavTriangles CollectNavTriangles(engine::Engine& engine) {
    NavTriangles triangles;
    for (engine::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto* source : scene->FindObjectsOfType<engine::NavMeshSource>())
            if (source->enabled()) source->CollectTriangles(triangles.vertices, triangles.indices);
    return triangles;
}

}  // namespace bench
