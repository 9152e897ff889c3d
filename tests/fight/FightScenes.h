#pragma once
#include "engine/core/Engine.h"

// Test scenes of the fight, built from the kit's own parts on plain-coloured walls so that pictures
// of them are easy to read: "FightRange", the player facing a pale blue wall four metres off, and
// "FightEnemy", the player facing an enemy seven metres off (a little to the left) in front of a
// wall fourteen metres off. Both have the on-screen controls, drawn invisible, so that a scenario can
// `tap shoot`.
void RegisterFightScenes(engine::Engine& engine);
