#pragma once
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace kit {

class KitPlayer;
class KitNpcDamage;
class KitWeaponInventory;
class KitHealthDisplay;
class KitAmmoDisplay;

// What the player's aiming ray hit this frame.
struct AimHit {
    engine::GameObject* object = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

// The places where a game puts its own rules inside the kit. The kit calls each hook at its moment;
// a hook left empty keeps the kit's plain behaviour.
struct KitRules {
    // An enemy's hit points just reached 0, before the kit's death handling.
    std::function<void(KitNpcDamage&)> enemyKilled;
    // The player's inventory starts: choose carried slots, ammunition and the first weapon.
    std::function<void(KitWeaponInventory&)> loadout;
    // Every first-person frame, with the aiming ray's hit (none when it hit nothing).
    std::function<void(KitPlayer&, const std::optional<AimHit>&)> aim;
    // The health display is handed a number to show (rounded on damage and healing).
    std::function<void(KitHealthDisplay&, float number)> healthShown;
    // The ammunition display is handed the current weapon's counts.
    std::function<void(KitAmmoDisplay&, int rounds, int reserve)> ammoShown;
    // The grenades left changed, whichever weapon is in hand (a quick throw, a throw in hand).
    std::function<void(KitWeaponInventory&, int grenades)> grenadesLeft;
};

// The kit's engine subsystem; games install their rules here. While a frame is drawn it also turns
// the first-person camera by the player's view kick and shake, and turns it back before the next frame.
class ShooterKit final : public engine::Subsystem {
public:
    KitRules rules;

    // The player whose camera kicks; KitPlayer announces itself when it starts.
    void SetViewPlayer(KitPlayer& player);
    void BeginGui(engine::Engine& engine) override;
    void EndFrame(engine::Engine& engine) override;

private:
    engine::Handle<engine::Component> player_;
    engine::Handle<engine::GameObject> kicked_;
    glm::quat unkicked_{1.0f, 0.0f, 0.0f, 0.0f};
};

// The current engine's kit rules, or empty rules when the kit is not installed.
const KitRules& Rules();

}  // namespace kit
