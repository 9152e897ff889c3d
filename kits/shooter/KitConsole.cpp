/*
 * Sets up the kit's services in an engine and gives its console a command and values for driving
 * and reading the game. The services are installed even when there is no console, because that
 * lookup comes last. The registered lambdas hold a reference to the engine and look up objects on
 * each call, so they answer for the scene active at that moment, and the engine must outlive them.
 */
#include "kits/shooter/KitConsole.h"

#include <cmath>
#include <limits>

#include "engine/console/Console.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DecalSet.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiFocus.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitLayers.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/shooter/ShooterKit.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/TouchLayout.h"

namespace kit {

namespace {

// The living enemy nearest the eye, preferring one whose body a shot from the eye would hit first;
// the middle of its body is the point returned.
std::optional<glm::vec3> NearestEnemyBody(engine::Engine& engine, const glm::vec3& eye,
                                          const engine::GameObject& shooter) {
    const auto* world = engine.Find<engine::PhysicsWorld>();
    std::optional<glm::vec3> best;
    bool bestInSight = false;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto* enemy : engine.activeScene().FindObjectsOfType<KitNpcDamage>()) {
        if (enemy->dead()) continue;
        const glm::vec3 body = enemy->transform().position() + glm::vec3(0.0f, 0.9f, 0.0f);
        const float distance = glm::length(body - eye);
        // Without a physics world nothing can block the view, so each living enemy counts as in
        // sight and distance alone decides.
        bool inSight = !world;
        if (world && distance > 0.0f) {
            // Dividing by the distance gives a unit direction, hence the check for zero. The ray
            // reaches 1 unit past the middle of the body.
            const auto hit = world->Raycast(eye, (body - eye) / distance, distance + 1.0f, engine::kAllLayers,
                                            false, &shooter);
            // Sight counts only when the object struck is a direct child of the enemy; a wall in
            // between or a part nested deeper does not pass.
            inSight = hit && hit->object && hit->object->parent() == &enemy->gameObject();
        }
        // Sight outranks distance: an enemy in sight at 40 replaces a hidden one at 5, and between
        // two alike the nearer wins. The infinite start lets the first living enemy in.
        if ((inSight && !bestInSight) || (inSight == bestInSight && distance < bestDistance))
            best = body, bestInSight = inSight, bestDistance = distance;
    }
    return best;
}

engine::CommandResult AimAtNearestEnemy(engine::Engine& engine) {
    auto* object = engine.Find("FPS Player");
    auto* player = object ? object->GetComponent<KitPlayer>() : nullptr;
    if (!player) return engine::CommandResult::Fail("aim: no player in this scene");
    const glm::vec3 eye =
        player->camera ? player->camera->transform().position() : player->transform().position();
    const auto body = NearestEnemyBody(engine, eye, *object);
    if (!body) return engine::CommandResult::Fail("aim: no living enemy");
    const glm::vec3 to = *body - eye;
    // Yaw is 0 along +z and 90 along +x, and pitch is positive upwards. For to = (3, 4, 4) the
    // ground distance is 5, giving a yaw of about 36.9 and a pitch of about 38.7.
    player->SetLook(glm::degrees(std::atan2(to.x, to.z)),
                    glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z))));
    return engine::CommandResult::Ok();
}

}  // namespace

void Install(engine::Engine& engine) {
    layers::Name(engine.layerNames);
    engine.Ensure<touch::TouchControls>();
    // While the game is played, the keys and the pad's buttons are the game's, not the menus'.
    if (auto* focus = engine.Find<engine::UiFocus>()) {
        // Both conditions look the controls up afresh and answer false when there are none, which
        // leaves the menus their keys.
        focus->SuspendWhile([&engine] {
            auto* controls = engine.Find<touch::TouchControls>();
            return controls && controls->InPlay(engine);
        });
        focus->LeaveEscapeWhile([&engine] {
            auto* controls = engine.Find<touch::TouchControls>();
            return controls && controls->PausesNow(engine);
        });
    }
    engine.Ensure<ShooterKit>();
    // KitEffects keeps references to the particle system and the decal set, so both are ensured
    // before it is built and must outlive it.
    if (!engine.Find<KitEffects>()) {
        engine.Add(std::make_unique<KitEffects>(engine.Ensure<engine::ParticleSystem>(),
                                                engine.Ensure<engine::DecalSet>()));
    }
    auto* console = engine.Find<engine::Console>();
    if (!console) return;
    console->RegisterCommand("aim", "", "turn the player to the nearest living enemy, one in sight first",
                             [&engine](engine::Console::Args) { return AimAtNearestEnemy(engine); });
    console->RegisterValue("touch.shown", [&engine]() -> engine::ConsoleValue {
        auto* controls = engine.Find<touch::TouchControls>();
        return controls && controls->touchShown() && touch::OnScreenControlsIn(engine.activeScene());
    });
    console->RegisterValue("mouse.captured", [&engine]() -> engine::ConsoleValue {
        auto* controls = engine.Find<touch::TouchControls>();
        return controls && controls->mouseCaptured();
    });
    console->RegisterValue("enemies.alive", [&engine]() -> engine::ConsoleValue {
        double alive = 0;
        for (auto* enemy : engine.activeScene().FindObjectsOfType<KitNpcDamage>())
            if (!enemy->dead()) ++alive;
        return alive;
    });
    console->RegisterValue("player.weapon", [&engine]() -> engine::ConsoleValue {
        auto* inventory = KitWeaponInventory::OfPlayer(engine);
        return static_cast<double>(inventory ? inventory->currentWeapon : -1);
    });
    console->RegisterValue("player.ammo", [&engine]() -> engine::ConsoleValue {
        auto* inventory = KitWeaponInventory::OfPlayer(engine);
        auto* weapon = inventory ? inventory->current() : nullptr;
        // Zero means no weapon in hand as well as an empty one.
        return static_cast<double>(weapon ? weapon->shownRounds() : 0);
    });
}

}  // namespace kit
