/*
 * Takes each hit off an enemy's hit points: a hit it survives calls Hurt on the KitNpc beside it,
 * while the killing one runs the enemyKilled rule and then Die.
 */
#include "kits/shooter/KitNpcDamage.h"

#include "engine/core/GameObject.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/ShooterKit.h"

namespace kit {

void KitNpcDamage::ApplyDamage(float amount) {
    if (hitPoints <= 0.0f) return;
    hitPoints -= amount;
    if (hitPoints > 0.0f) {
        if (auto* npc = gameObject().GetComponent<KitNpc>()) npc->Hurt();
        return;
    }
    hitPoints = 0.0f;
    if (auto& rule = Rules().enemyKilled) rule(*this);
    Die();
}

void KitNpcDamage::Die() {
    gameObject().SetTag("Dead");
    if (auto* npc = gameObject().GetComponent<KitNpc>()) npc->Die();
}

}  // namespace kit
