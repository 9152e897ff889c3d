/*
 * Gives an object a plain coloured box to be seen by, drawn on a child object of its own.
 */
#include "kits/shooter/KitVisuals.h"

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace kit {

namespace {
engine::GameObject& Model(engine::GameObject& object, const glm::vec3& offset, engine::MeshRef mesh,
                          const glm::vec3& colour) {
    auto& model = object.scene().CreateObject("Model", &object);
    // Takes the owner's layer, so whatever picks objects by layer treats both alike.
    model.SetLayer(object.layer());
    model.transform().localPosition = offset;
    auto& renderer = model.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    // A new material for each call, so recolouring one box leaves the others as they are.
    renderer.sharedMaterial = engine::MakeMaterial(glm::vec4(colour, 1.0f));
    return model;
}
}  // namespace

engine::GameObject& AddBoxVisual(engine::GameObject& object, const glm::vec3& offset, const glm::vec3& size,
                                 const glm::vec3& colour) {
    return Model(object, offset, engine::MakeMesh(engine::Mesh::Box(size)), colour);
}

}  // namespace kit
