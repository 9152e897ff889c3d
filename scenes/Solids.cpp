/*
 * Turns a mesh and a colour into a ready scene object: created under its parent, then placed, then
 * given a renderer whose material carries the lit flag.
 */
#include "scenes/Solids.h"

#include "engine/render/MeshRenderer.h"

namespace scenes {

engine::GameObject& Solid(engine::Scene& scene, std::string name, glm::vec3 at, engine::Mesh mesh,
                          glm::vec4 colour, engine::GameObject* parent, bool lit) {
    auto& o = scene.CreateObject(std::move(name), parent);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::MakeMesh(std::move(mesh));
    r.sharedMaterial = engine::MakeMaterial(colour);
    r.sharedMaterial->lit = lit;
    return o;
}

}  // namespace scenes
