#pragma once
#include "engine/audio/AudioClip.h"

// The game's sounds and music, made in code.
namespace scenes::sounds {

engine::AudioClipRef Click();
engine::AudioClipRef TypeLetter();
// A calm looping tune for the menu.
engine::AudioClipRef MenuMusic();
// A tense looping pulse under a mission.
engine::AudioClipRef MissionMusic();

}  // namespace scenes::sounds
