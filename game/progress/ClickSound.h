#pragma once
#include "engine/audio/AudioSource.h"

namespace sound {

// Plays a screen's click sound when the stored "sound" switch reads 1; every ButtonClick() uses it.
void PlayClick(engine::AudioSource* btnSound);

}  // namespace sound
