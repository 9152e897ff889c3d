/*
 * The stored switch is read on every click, so a changed setting counts from the next one.
 */
#include "game/progress/ClickSound.h"

#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

namespace sound {

void PlayClick(engine::AudioSource* btnSound) {
    if (btnSound && engine::Prefs().GetInt(keys::Sound) == 1) btnSound->Play();
}

}  // namespace sound
