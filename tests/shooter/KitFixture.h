/*
 * Stands up an engine with the shooter kit's subsystems and gives tests the verbs to drive it:
 * build an arena, place walls and enemies, put a gun in hand, aim and let time pass. Load comes
 * first, since it fills `player` and `level`, which the other helpers lean on. Time moves only
 * through Frames, which Load, TakeMouse and Seconds call as well.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiEventSystem.h"
#include "kits/shooter/KitFactory.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/shooter/ShooterKit.h"
#include "kits/touch/TouchControls.h"

namespace kittest {

// An engine with the kit's subsystems and a 60 m square floor; walls and enemies are added per test.
struct KitFixture : ::testing::Test {
    // Must stay the first member: members are initialised in order of declaration, and each
    // reference below is bound to something added to this engine.
    engine::Engine engine;
    engine::Input& input = engine.Add(std::make_unique<engine::Input>());
    engine::UiEventSystem& ui = engine.Add(std::make_unique<engine::UiEventSystem>());
    touch::TouchControls& controls = engine.Add(std::make_unique<touch::TouchControls>());
    kit::ShooterKit& kit = engine.Add(std::make_unique<kit::ShooterKit>());
    engine::PhysicsWorld& physics = engine.Add(std::make_unique<engine::PhysicsWorld>());
    engine::NavigationSystem& nav = engine.Add(std::make_unique<engine::NavigationSystem>());
    engine::AudioSystem& audio = engine.Add(std::make_unique<engine::AudioSystem>());
    // Filled by the scene builder in Load; its pointers are of no use to Hold or AimAt before
    // that.
    kit::PlayerParts player;
    engine::GameObject* level = nullptr;

    // Class-wide state outlives a fixture when several tests run in one process, so it is reset
    // before each test to keep one from affecting the next.
    KitFixture() {
        kit::KitWeapon::ResetClassWideState();
        kit::KitNpc::ResetClassWideState();
    }

    // Builds the arena; `extra` adds walls (under `level`) before the navigation mesh is built.
    void Load(glm::vec3 playerAt = {0, 0, 0}, float yaw = 0.0f,
              const std::function<void(engine::Scene&)>& extra = {}) {
        // The builder is stored under the scene's name, so it copies the position, yaw and `extra`
        // instead of referring to parameters that end with this call.
        engine.RegisterScene("Arena", [=, this](engine::Scene& s) {
            level = &s.CreateObject("Level");
            level->AddComponent<engine::NavMeshSource>();
            // Centred half a metre down and 1 m thick, the floor has its top at y = 0 and reaches
            // 30 m each way.
            Wall(s, {0, -0.5f, 0}, {60, 1, 60});
            if (extra) extra(s);
            player = kit::BuildPlayer(s, playerAt, yaw);
        });
        engine.LoadSceneNow("Arena");
        Frames(1);
    }
    // `centre` is the middle of the box, not its foot: a wall 4 m high stands on the floor with y
    // = 2. `level` must already be set, as it becomes the parent.
    engine::GameObject& Wall(engine::Scene& s, glm::vec3 centre, glm::vec3 size) {
        auto& wall = s.CreateObject("Wall", level);
        wall.transform().SetPosition(centre);
        wall.AddComponent<engine::BoxCollider>().size = size;
        return wall;
    }
    kit::KitNpc& Enemy(glm::vec3 at, float yaw = 180.0f) {
        // Built on the first call and then shared by every later enemy in the process.
        static const engine::Prefab prefab = kit::EnemyPrefab();
        auto& e = engine.activeScene().Instantiate(prefab, at, engine::EulerDegrees(0, yaw, 0));
        return *e.GetComponent<kit::KitNpc>();
    }
    void Frames(int n) { engine.RunFixedFrames(n); }
    // A click on the game view hands the mouse to the game.
    void TakeMouse() {
        // Press and release get a frame each, so that one whole frame runs with the button down.
        input.QueueMouseMove({640, 360}, {});
        input.QueueMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        input.QueueMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    // Converts at 60 frames a second and rounds to the nearest frame: 0.03 s is 1.8 and gives 2
    // frames, where plain truncation would give 1.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    kit::KitWeapon& Hold(int slot) {
        player.inventory->SetCarried(slot, true);
        player.inventory->Select(slot);
        return *player.inventory->current();
    }
    // Points the camera straight at a world point.
    void AimAt(glm::vec3 target) {
        // Angles are measured from the camera, not the player's feet. Yaw 0 looks along positive z
        // and 90 along positive x; a target above the camera gives a positive pitch. The look is
        // set once and does not follow a target that moves later.
        auto& cam = player.camera->transform();
        const glm::vec3 to = target - cam.position();
        const float yaw = glm::degrees(std::atan2(to.x, to.z));
        const float pitch = glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z))));
        player.kitPlayer->SetLook(yaw, pitch);
    }
};

}  // namespace kittest
