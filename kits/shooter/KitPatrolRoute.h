#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kit {

// A group of patrol points; an enemy on the route is created at the route object's position.
class KitPatrolRoute : public engine::Component {
public:
    std::vector<glm::vec3> points;  // world positions, walked in order and round again
};

}  // namespace kit
