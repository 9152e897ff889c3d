#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"

namespace scenes {

// An object at `at` drawn as `mesh` in one colour: the map's props, the radar's disc and the
// practice targets. An unlit one keeps its colour in any light.
engine::GameObject& Solid(engine::Scene& scene, std::string name, glm::vec3 at, engine::Mesh mesh,
                          glm::vec4 colour, engine::GameObject* parent = nullptr, bool lit = true);

}  // namespace scenes
