// A mission frame with 14 enemies on a real map, and each map's load with its navigation-mesh build.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiEventSystem.h"
#include "game/frontend/LevelObjective.h"
#include "game/mission/MyGame_Script.h"
#include "game/progress/Keys.h"
#include "kits/shooter/KitFactory.h"
#include "kits/shooter/KitMap.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "scenes/MapScene.h"
#include "scenes/SceneRegistry.h"

namespace {

struct Game {
    engine::Engine engine;
    Game() {
        engine.Add(std::make_unique<engine::Input>());
        engine.Add(std::make_unique<engine::UiEventSystem>());
        engine.Add(std::make_unique<engine::AudioSystem>());
        engine.Add(engine::SettingsStore::InMemory());
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        engine.Add(std::make_unique<engine::NavigationSystem>());
        scenes::RegisterAll(engine);
    }
};

// Level 120 puts 14 enemies on the map; the player fires now and then so they chase it.
void BM_MissionFrame14Enemies(benchmark::State& state) {
    Game game;
    auto& engine = game.engine;
    engine.Get<engine::SettingsStore>().SetInt(keys::SelectLevel, 120);
    LevelObjective::levelEnemies = 14;
    engine.LoadSceneNow(scenes::MapSceneName(scenes::kMapNames[static_cast<size_t>(state.range(0))]));
    // Keep the mission running: no offers, no end.
    MyGame_Script::timeCount = 1.0e6f;
    engine.RunFixedFrames(2);
    auto* inventory = engine.Find("FPS Player")->GetComponent<kit::KitWeaponInventory>();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            inventory->current()->reserve = 1000;
            inventory->current()->Fire();
        }
        if (auto* player = engine.Find("FPS Player")->GetComponent<kit::KitPlayer>())
            player->hitPoints = 100.0f;
        engine.RunFrame(engine::kFixedFrameSeconds);
    }
    int chasing = 0;
    for (auto* npc : engine.activeScene().FindObjectsOfType<kit::KitNpc>())
        if (npc->state() != kit::KitNpc::State::Patrol) ++chasing;
    state.counters["enemies"] = static_cast<double>(MyGame_Script::TotalEnemies);
    state.counters["hunting"] = chasing;
}
BENCHMARK(BM_MissionFrame14Enemies)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// Reading the map file, building its geometry and the navigation mesh.
void BM_MapLoadAndNavMesh(benchmark::State& state) {
    const char* name = scenes::kMapNames[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    const auto file = std::filesystem::path(HUNTDOWN_MAP_DIR) / (std::string(name) + ".map");
    size_t boxes = 0;
    int polygons = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        auto& nav = engine.Add(std::make_unique<engine::NavigationSystem>());
        const kit::KitMap map = kit::LoadMap(file);
        boxes = map.Boxes().size();
        engine.RegisterScene(name, [&](engine::Scene& s) { kit::BuildMapGeometry(s, map); });
        engine.LoadSceneNow(name);
        polygons = nav.navMesh().polygonCount();
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_MapLoadAndNavMesh)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The navigation-mesh build alone, from the already loaded map.
void BM_NavMeshBuild(benchmark::State& state) {
    const char* name = scenes::kMapNames[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    engine::Engine engine;
    engine.Add(std::make_unique<engine::PhysicsWorld>());
    auto& nav = engine.Add(std::make_unique<engine::NavigationSystem>());
    const kit::KitMap map =
        kit::LoadMap(std::filesystem::path(HUNTDOWN_MAP_DIR) / (std::string(name) + ".map"));
    engine.RegisterScene(name, [&](engine::Scene& s) { kit::BuildMapGeometry(s, map); });
    engine.LoadSceneNow(name);
    for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
}
BENCHMARK(BM_NavMeshBuild)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
