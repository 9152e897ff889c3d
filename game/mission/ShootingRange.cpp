/*
 * On creation, this switches its own object off once the stored Instr value is non-zero; until
 * then it places the player at playerPoint, taking both position and rotation.
 */
#include "game/mission/ShootingRange.h"

#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

void ShootingRange::OnCreate() {
    if (engine::Prefs().GetInt(keys::Instr) != 0) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    if (playerPostion && playerPoint)
        playerPostion->transform().SetPositionAndRotation(playerPoint->transform().position(),
                                                          playerPoint->transform().rotation());
}
