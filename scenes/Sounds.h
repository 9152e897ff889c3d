#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

// The game's sounds and music, made in code.
namespace scenes::sounds {

engine::AudioClipRef Click();
engine::AudioClipRef TypeLetter();
// A calm looping tune for the menu.
engine::AudioClipRef MenuMusic();
// A tense looping pulse under a mission.
engine::AudioClipRef MissionMusic();

// The click that buttons play, on its own object "btnSound" under `parent`.
engine::AudioSource& ClickSound(engine::GameObject& parent);

}  // namespace scenes::sounds
