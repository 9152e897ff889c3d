#pragma once
#include "engine/core/Component.h"

namespace kit {

class KitHealthDisplay;

// The first-person player on the object "FPS Player". Hit points are a float; 100 fills the health bar.
class KitPlayer : public engine::Component {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    KitHealthDisplay* healthDisplay = nullptr;

    // Damage and healing go through the kit so the health display hears of them.
    void ApplyDamage(float amount);
    void Heal(float amount);
    bool dead() const { return hitPoints <= 0.0f; }

protected:
    void OnStart() override;
};

}  // namespace kit
