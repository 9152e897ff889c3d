#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class WeaponManager;

namespace scenes {

// Builds the weapon store under `canvas`: the panel "WeaponStore", hidden until the menu opens it,
// with its WeaponManager wired. Its "Back" shows `mainMenu` again; "BtnNext" shows `levelSelection`.
WeaponManager& BuildWeaponStorePanel(engine::Scene& scene, engine::GameObject& canvas,
                                     engine::GameObject& mainMenu, engine::GameObject& levelSelection);

}  // namespace scenes
