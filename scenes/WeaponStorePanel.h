#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace scenes {

// What the weapon store panel leads to.
struct WeaponStoreWiring {
    engine::GameObject* mainMenu = nullptr;        // "Back"
    engine::GameObject* levelSelection = nullptr;  // "BtnNext": the map screen
    engine::AudioSource* btnSound = nullptr;
    engine::Text* coinLabel = nullptr;  // the menu's coin balance, which stays in view over the store
};

// The panel "WeaponStore" of the menu scene, hidden until the menu opens it.
engine::GameObject& BuildWeaponStorePanel(engine::GameObject& canvas, const WeaponStoreWiring& wiring);

}  // namespace scenes
