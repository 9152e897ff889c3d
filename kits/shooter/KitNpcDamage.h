#pragma once
#include "engine/core/Component.h"

namespace kit {

// An enemy's hit points and damage routine. Death tags the enemy "Dead".
class KitNpcDamage : public engine::Component {
public:
    float hitPoints = 100.0f;

    // Every hit on the enemy lands here; a dead enemy ignores further hits.
    void ApplyDamage(float amount);
    bool dead() const { return hitPoints <= 0.0f; }

protected:
    // The kit's own death handling, after the game's rule has heard of the kill.
    virtual void Die();
};

}  // namespace kit
