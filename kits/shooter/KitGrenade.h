#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace kit {

class KitCombatFeedback;

// A thrown grenade: it bounces on the map (heard and seen at every bounce) and explodes when its fuse
// runs out, hurting everything within its blast radius that no wall shields, less with distance. The
// blast is fire, smoke, debris and a scorch mark, lights its surroundings for a moment and shakes the
// view of a player near it.
class KitGrenade final : public engine::Component {
public:
    float fuseSeconds = 2.5f;
    float damage = 130.0f;
    float radius = 7.0f;
    KitCombatFeedback* feedback = nullptr;  // the thrower's, told of every hit and kill

    bool exploded() const { return exploded_; }
    void Explode();

private:
    void OnStart() override;
    void OnUpdate() override;
    void ShowBlast(const glm::vec3& centre);
    bool exploded_ = false;
    bool landed_ = false;
    float lastFall_ = 0.0f;
};

engine::GameObject& SpawnGrenade(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity,
                                 float damage, float radius);

}  // namespace kit
