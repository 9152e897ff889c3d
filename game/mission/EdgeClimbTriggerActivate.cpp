/*
 * Ignores who entered; repeated entries just enable the same collider again.
 */
#include "game/mission/EdgeClimbTriggerActivate.h"

#include "engine/physics/BoxCollider.h"

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::GameObject& /*other*/) {
    if (triggerToActivate) triggerToActivate->SetEnabled(true);
}
