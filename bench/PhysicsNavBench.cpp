#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// A 120 x 120 m map with 60 box obstacles on a fixed grid of sizes.
void BuildMap(Scene& scene) {
    auto& level = scene.CreateObject("Level");
    level.AddComponent<NavMeshSource>();
    auto box = [&](glm::vec3 pos, glm::vec3 size) {
        auto& obj = scene.CreateObject("Box", &level);
        obj.transform().SetPosition(pos);
        obj.AddComponent<BoxCollider>().size = size;
    };
    box({0, -0.5f, 0}, {120, 1, 120});
    for (int i = 0; i < 60; ++i) {
        const float x = -50.0f + static_cast<float>(i % 10) * 11.0f;
        const float z = -50.0f + static_cast<float>(i / 10) * 18.0f;
        box({x, 1.5f, z}, {2.0f + static_cast<float>(i % 3), 3.0f, 2.0f + static_cast<float>(i % 4)});
    }
}

void BM_NavMeshBuild120m60Boxes(benchmark::State& state) {
    Engine engine;
    auto& nav = engine.Add(std::make_unique<NavigationSystem>());
    engine.RegisterScene("Map", BuildMap);
    engine.LoadSceneNow("Map");
    for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
    state.counters["polygons"] = nav.navMesh().polygonCount();
}
BENCHMARK(BM_NavMeshBuild120m60Boxes)->Unit(benchmark::kMillisecond);

void BM_Raycasts1000(benchmark::State& state) {
    Engine engine;
    auto& world = engine.Add(std::make_unique<PhysicsWorld>());
    engine.RegisterScene("Map", BuildMap);
    engine.LoadSceneNow("Map");
    std::vector<glm::vec3> directions;
    for (int i = 0; i < 1000; ++i) {
        const float a = static_cast<float>(i) * 0.00628f;
        directions.emplace_back(std::cos(a), -0.05f + 0.0001f * static_cast<float>(i % 100), std::sin(a));
    }
    for (auto _ : state) {
        int hits = 0;
        for (auto& d : directions) hits += world.Raycast({3, 1.5f, 4}, d, 150.0f).has_value();
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Raycasts1000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep15Characters(benchmark::State& state) {
    Engine engine;
    auto& world = engine.Add(std::make_unique<PhysicsWorld>());
    engine.RegisterScene("Map", BuildMap);
    engine.LoadSceneNow("Map");
    std::vector<CharacterController*> characters;
    for (int i = 0; i < 15; ++i) {
        auto& obj = engine.activeScene().CreateObject("Character");
        obj.transform().SetPosition({-45.0f + static_cast<float>(i) * 6.0f, 0.0f, 5.0f});
        auto& cc = obj.AddComponent<CharacterController>();
        cc.radius = 0.4f;
        cc.height = 1.8f;
        cc.center = {0, 0.9f, 0};
        cc.Refresh();
        characters.push_back(&cc);
    }
    int frame = 0;
    for (auto _ : state) {
        const float dir = (frame++ / 120) % 2 == 0 ? 1.0f : -1.0f;
        for (auto* cc : characters) cc->Move(glm::vec3(dir * 4.0f, -1.0f, 2.0f) / 60.0f);
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_PhysicsStep15Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
