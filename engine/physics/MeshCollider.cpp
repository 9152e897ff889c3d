/*
 * Builds a static Bullet triangle shape from the collider's vertex and index lists. The triangles
 * are copied, so later edits to the lists have no effect until the shape is made again.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>

namespace engine {

namespace {
// A triangle shape that owns the triangles it refers to.
class OwningMeshShape final : public btBvhTriangleMeshShape {
public:
    // The base class keeps a plain pointer to the triangles and is constructed before mesh_ takes
    // them over, so mesh.get() is still valid there.
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    const auto count = static_cast<std::uint32_t>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Out-of-range indices would read past the vertex list; such triangles are dropped.
        if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
        mesh->addTriangle(ToBt(vertices[indices[i]]), ToBt(vertices[indices[i + 1]]),
                          ToBt(vertices[indices[i + 2]]));
    }
    // With no usable triangle the collider still gets a shape, and so a body, but one that nothing
    // can hit.
    if (mesh->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
    auto shape = std::make_unique<OwningMeshShape>(std::move(mesh));
    shape->setLocalScaling(ToBt(scale));
    return shape;
}

}  // namespace engine
