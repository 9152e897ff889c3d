/*
 * Finds its components at each enable, then redirects the agent on every update while the shared
 * isShoot flag is set. When the flag clears, this class leaves speed, animation and destination as
 * they were.
 */
#include "game/mission/EnemyBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitWeapon.h"

void EnemyBehaviour::OnEnable() {
    ai = gameObject().GetComponent<kit::KitNpc>();
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    animator_ = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void EnemyBehaviour::OnUpdate() {
    if (!kit::KitWeapon::isShoot) return;
    // The animator is optional, the other three aren't.
    if (!ai || !agent || !shooting_Point) return;
    agent->speed = 6.0f;
    if (animator_) {
        animator_->SetBool("Attack", false);
        animator_->SetInteger("AnimState", 2);
    }
    agent->SetDestination(shooting_Point->transform().position());
}
