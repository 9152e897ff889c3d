#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

// The music and sound switches of the menu: writes the first-run defaults, shows the stored state
// on the toggles, plays or stops the menu music and stores every change.
class SoundController final : public engine::Component {
public:
    engine::Toggle* music = nullptr;
    engine::AudioSource* Musix = nullptr;
    engine::Toggle* sound = nullptr;

    void ToggleMusic();
    void ToggleSound();
    void CheckSoundToggle();

private:
    void OnCreate() override;
};
