#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace kit {

// A bullet hole on the map; it fades away after a while so the marks do not pile up.
class KitImpactMark final : public engine::Component {
public:
    float lifetime = 8.0f;

private:
    void OnStart() override;
};

engine::GameObject& SpawnImpactMark(engine::Scene& scene, const glm::vec3& point, const glm::vec3& normal);

}  // namespace kit
