#pragma once
#include "engine/audio/AudioClip.h"

// The front end's sounds, made in code.
namespace scenes::sounds {

engine::AudioClipRef Click();
engine::AudioClipRef TypeLetter();
// A calm looping tune for the menu.
engine::AudioClipRef MenuMusic();

}  // namespace scenes::sounds
