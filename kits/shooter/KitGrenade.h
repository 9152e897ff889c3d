#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace kit {

// A thrown grenade: it bounces on the map and explodes when its fuse runs out, hurting everything
// within its blast radius that no wall shields, less with distance.
class KitGrenade final : public engine::Component {
public:
    float fuseSeconds = 2.5f;
    float damage = 130.0f;
    float radius = 7.0f;

    bool exploded() const { return exploded_; }
    void Explode();

private:
    void OnStart() override;
    bool exploded_ = false;
};

engine::GameObject& SpawnGrenade(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity,
                                 float damage, float radius);

}  // namespace kit
