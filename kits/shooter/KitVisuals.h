#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace kit {

// A coloured box drawn at `offset` from its object, on a child named "Model" so colliders stay apart.
engine::GameObject& AddBoxVisual(engine::GameObject& object, const glm::vec3& offset, const glm::vec3& size,
                                 const glm::vec3& colour);

}  // namespace kit
