#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/frontend/PlayerSelection_Script.h"

// The selection screens of the menu scene. Each builder lays out its panel (hidden) and wires its
// own widgets; the menu wires the references between panels.
namespace scenes {

// The map screen "dogSelection" with its purchase pop-ups "buyPopUpSuccess" and "buyPopUpFailed".
PlayerSelection_Script& BuildMapScreen(engine::GameObject& canvas, engine::AudioSource& btnSound);
// The level screen "levelSelection".
LevelSelection_Script& BuildLevelScreen(engine::GameObject& canvas, engine::AudioSource& btnSound);

}  // namespace scenes
