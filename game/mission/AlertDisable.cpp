/*
 * Each enable schedules its own object's deactivation after the configured delay.
 */
#include "game/mission/AlertDisable.h"

#include "engine/core/GameObject.h"

void AlertDisable::OnEnable() {
    Invoke([this] { gameObject().SetActive(false); }, timeToActiveFalse);
}
