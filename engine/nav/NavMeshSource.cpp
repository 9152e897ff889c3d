/*
 * Turns the enabled, non-trigger box and mesh colliders of an object, and optionally of its
 * descendants, into one world-space triangle list. Collect walks the hierarchy depth first and
 * hands each collider to AddBox or AddMesh, which append to the same two vectors. Both note the
 * vertex count before adding anything, so their indices stay right when the vectors already hold
 * other triangles.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

namespace {

void AddBox(const BoxCollider& box, std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::vec3 h = box.size * 0.5f;
    // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side: corner 6 (binary 110) is
    // (-h.x, +h.y, +h.z). The face table below relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(box.transform().TransformPoint(box.center + corner));
    }
    // Counter-clockwise seen from outside, so the top faces up.
    static constexpr std::uint32_t kFaces[] = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 2, 3, 0, 3, 1,
                                               4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    for (auto i : kFaces) indices.push_back(base + i);
}

void AddMesh(const MeshCollider& mesh, std::vector<glm::vec3>& vertices,
             std::vector<std::uint32_t>& indices) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
    for (auto& v : mesh.vertices) vertices.push_back(mesh.transform().TransformPoint(v));
    // A triangle with an index at or past count is dropped whole, and one or two leftover indices
    // at the end are ignored.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < count && mesh.indices[i + 1] < count && mesh.indices[i + 2] < count)
            for (int k = 0; k < 3; ++k) indices.push_back(base + mesh.indices[i + k]);
}

void Collect(const GameObject& object, bool children, std::vector<glm::vec3>& vertices,
             std::vector<std::uint32_t>& indices) {
    // Ends the walk here, so the whole subtree of an inactive or destroyed object is left out.
    if (!object.activeInHierarchy() || object.destroyed()) return;
    for (auto* box : object.GetComponents<BoxCollider>())
        if (box->enabled() && !box->isTrigger) AddBox(*box, vertices, indices);
    for (auto* mesh : object.GetComponents<MeshCollider>())
        if (mesh->enabled() && !mesh->isTrigger) AddMesh(*mesh, vertices, indices);
    if (children)
        for (auto* child : object.children()) Collect(*child, true, vertices, indices);
}

}  // namespace

void NavMeshSource::CollectTriangles(std::vector<glm::vec3>& vertices,
                                     std::vector<std::uint32_t>& indices) const {
    Collect(gameObject(), includeChildren, vertices, indices);
}

}  // namespace engine
