#include "kits/shooter/KitConsole.h"

#include "engine/console/Console.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/shooter/ShooterKit.h"
#include "kits/touch/TouchControls.h"

namespace kit {

namespace {

KitWeaponInventory* PlayerInventory(const engine::Engine& engine) {
    auto* player = engine.Find("FPS Player");
    return player ? player->GetComponentInChildren<KitWeaponInventory>() : nullptr;
}

}  // namespace

void Install(engine::Engine& engine) {
    if (!engine.Find<touch::TouchControls>()) engine.Add(std::make_unique<touch::TouchControls>());
    if (!engine.Find<ShooterKit>()) engine.Add(std::make_unique<ShooterKit>());
    auto* console = engine.Find<engine::Console>();
    if (!console) return;
    console->RegisterValue("enemies.alive", [&engine]() -> engine::ConsoleValue {
        double alive = 0;
        for (auto* enemy : engine.activeScene().FindObjectsOfType<KitNpcDamage>())
            if (!enemy->dead()) ++alive;
        return alive;
    });
    console->RegisterValue("player.weapon", [&engine]() -> engine::ConsoleValue {
        auto* inventory = PlayerInventory(engine);
        return static_cast<double>(inventory ? inventory->currentWeapon : -1);
    });
    console->RegisterValue("player.ammo", [&engine]() -> engine::ConsoleValue {
        auto* inventory = PlayerInventory(engine);
        auto* weapon = inventory ? inventory->current() : nullptr;
        return static_cast<double>(weapon ? weapon->shownRounds() : 0);
    });
}

}  // namespace kit
