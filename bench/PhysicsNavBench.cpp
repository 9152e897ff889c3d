/*
 * Times three pieces of engine work on the same generated map: a full navigation mesh build, a fan
 * of 1000 ray casts, and a physics step with 15 moving characters. Each benchmark sets up its own
 * Engine, adds the subsystem it needs, then registers and loads the map, all outside the timed
 * loop. Results leave the benchmarks as timings and named counters, which WriteFigure turns into
 * printed figures by matching the benchmark's function name.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Figures.h"
#include "bench/NavTriangles.h"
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
    // The floor is 1 thick and centred at y = -0.5, so its top lies at y = 0, where the 3 high
    // obstacles centred at y = 1.5 stand.
    box({0, -0.5f, 0}, {120, 1, 120});
    for (int i = 0; i < 60; ++i) {
        // Ten columns 11 apart run from x = -50 to 49, and six rows 18 apart from z = -50 to 40.
        // For i = 35 the box lands at (5, 4) and measures 4 x 3 x 5.
        const float x = -50.0f + static_cast<float>(i % 10) * 11.0f;
        const float z = -50.0f + static_cast<float>(i / 10) * 18.0f;
        box({x, 1.5f, z}, {2.0f + static_cast<float>(i % 3), 3.0f, 2.0f + static_cast<float>(i % 4)});
    }
}

// A real build every time: the navigation system would hand back its mesh for the same triangles.
void BM_NavMeshBuild120m60Boxes(benchmark::State& state) {
    Engine engine;
    auto& nav = engine.Add(std::make_unique<NavigationSystem>());
    engine.RegisterScene("Map", BuildMap);
    engine.LoadSceneNow("Map");
    const bench::NavTriangles triangles = bench::CollectNavTriangles(engine);
    NavMesh mesh;
    for (auto _ : state)
        if (!mesh.Build(triangles.vertices, triangles.indices, nav.settings)) {
            state.SkipWithError("the navigation mesh could not be built");
            return;
        }
    state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_NavMeshBuild120m60Boxes)->Unit(benchmark::kMillisecond);

void BM_Raycasts1000(benchmark::State& state) {
    Engine engine;
    auto& world = engine.Add(std::make_unique<PhysicsWorld>());
    engine.RegisterScene("Map", BuildMap);
    engine.LoadSceneNow("Map");
    std::vector<glm::vec3> directions;
    for (int i = 0; i < 1000; ++i) {
        // 1000 steps of 0.00628 radians add up to about one full turn.
        const float a = static_cast<float>(i) * 0.00628f;
        // The slope runs from -0.05 to -0.0401, so a ray starting at height 1.5 comes down to
        // floor level after roughly 30 to 37 units, well inside the 150 range.
        directions.emplace_back(std::cos(a), -0.05f + 0.0001f * static_cast<float>(i % 100), std::sin(a));
    }
    int hits = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the hits of one pass and not a sum that grows
        // with the iteration count.
        hits = 0;
        for (auto& d : directions) hits += world.Raycast({3, 1.5f, 4}, d, 150.0f).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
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
        // The sideways direction flips every 120 steps, which is 2 simulated seconds or 8 units of
        // requested travel; the z part never reverses.
        const float dir = (frame++ / 120) % 2 == 0 ? 1.0f : -1.0f;
        for (auto* cc : characters) cc->Move(glm::vec3(dir * 4.0f, -1.0f, 2.0f) / 60.0f);
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_PhysicsStep15Characters)->Unit(benchmark::kMicrosecond);

// Returns how many figures it printed. The names are compared as strings, so a renamed benchmark
// falls through to 0 and loses its figure.
int WriteFigure(const bench::Run& run) {
    using bench::Format;
    // The adjusted time is per iteration in the benchmark's own unit, so 2500 in microseconds
    // becomes 2500 * 1e3 / 1e6 = 2.5 ms.
    const double ms = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const std::string name = run.run_name.function_name;
    if (name == "BM_NavMeshBuild120m60Boxes") {
        bench::PrintFigure("navigation mesh build, 120 m x 120 m, 60 boxes", Format("%.1f ms", ms),
                           Format("%.0f polygons, built afresh each time", bench::Counter(run, "polygons")),
                           "", true);
    } else if (name == "BM_Raycasts1000") {
        bench::PrintFigure("1000 ray casts", Format("%.2f ms", ms),
                           Format("%.0f hits, 60 boxes", bench::Counter(run, "hits")), "", true);
    } else if (name == "BM_PhysicsStep15Characters") {
        bench::PrintFigure("physics step, 15 characters", Format("%.3f ms", ms),
                           Format("%.2f%% of a 60 fps frame", ms / (1000.0 / 60.0) * 100), "", true);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, WriteFigure);
}
