#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "kits/shooter/KitEffects.h"

namespace engine {
class Scene;
}

namespace kit {

// A bullet's hit on the map: at its start it leaves a hole that stays in the decal set (the oldest
// giving way once the set is full) and throws up the surface's puff; the mark object itself goes after
// `lifetime`.
class KitImpactMark final : public engine::Component {
public:
    float lifetime = 8.0f;
    Surface surface = Surface::Concrete;

private:
    void OnStart() override;
};

engine::GameObject& SpawnImpactMark(engine::Scene& scene, const glm::vec3& point, const glm::vec3& normal,
                                    Surface surface = Surface::Concrete);

}  // namespace kit
