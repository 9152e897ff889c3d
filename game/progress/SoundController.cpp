/*
 * Keeps two toggles, their stored switches and one music source in step. Creation fills in the
 * defaults first and then sets the toggles from the store; after that the toggle handlers copy the
 * toggles back into it. A music change acts on the source at once, while a sound change is only
 * stored.
 */
#include "game/progress/SoundController.h"

#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

namespace {
// Music switched back on goes on where it was paused; a stopped one starts from the beginning.
void PlayMusic(engine::AudioSource* musix) {
    if (!musix) return;
    // UnPause resumes a paused source; if it is still not playing afterwards, there was nothing to
    // resume and Play starts it.
    musix->UnPause();
    if (!musix->isPlaying()) musix->Play();
}
}  // namespace

void SoundController::OnCreate() {
    auto& prefs = engine::Prefs();
    // A separate marker is needed because a stored 0 means switched off, and later runs must not
    // turn that back into 1.
    if (prefs.GetInt(keys::MusicFirst) == 0) {
        prefs.SetInt(keys::Music, 1);
        prefs.SetInt(keys::MusicFirst, 1);
    }
    if (prefs.GetInt(keys::SoundFirst) == 0) {
        prefs.SetInt(keys::Sound, 1);
        prefs.SetInt(keys::SoundFirst, 1);
    }
    CheckSoundToggle();
    if (prefs.GetInt(keys::Music) == 1) {
        if (music) music->SetIsOn(true);
        PlayMusic(Musix);
    } else {
        if (music) music->SetIsOn(false);
        if (Musix) Musix->Stop();
    }
}

void SoundController::ToggleMusic() {
    if (music && music->isOn()) {
        engine::Prefs().SetInt(keys::Music, 1);
        PlayMusic(Musix);
    } else {
        engine::Prefs().SetInt(keys::Music, 0);
        if (Musix) Musix->Pause();
    }
}

void SoundController::ToggleSound() {
    engine::Prefs().SetInt(keys::Sound, sound && sound->isOn() ? 1 : 0);
}

void SoundController::CheckSoundToggle() {
    if (sound) sound->SetIsOn(engine::Prefs().GetInt(keys::Sound) == 1);
}
