// The mission headless, as scenario runs step it: a mission frame with 14 enemies on each map and with
// 112 on a crowded map, a whole 300-second mission, each map's load with its enemies spawned, and each
// map's navigation mesh built afresh.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/CrowdMap.h"
#include "bench/Figures.h"
#include "bench/NavTriangles.h"
#include "engine/nav/NavigationSystem.h"
#include "kits/shooter/KitPlayer.h"
#include "scenes/MapScene.h"
#include "tests/quality/GameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

// One frame at 60 per second, about 16.67 ms. WriteFigure divides the median by it to show the
// share of a frame used.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kMissionEnemies = 14;
// Eight times kMissionEnemies: 8 x 14 = 112, matching the factor of 8 that AddCrowdMap passes to
// CrowdMap.
constexpr int kCrowdEnemies = 112;
// Dust with eight times its routes, so 112 enemies find a route each.
constexpr const char* kCrowdScene = "Only_de_crowd";

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// This thread's CPU time: on a machine shared with other work, a frame's cost without the time it
// waited for a core.
double ThreadCpuMillis() {
    // Seconds and nanoseconds are both brought to milliseconds: 2 s and 500,000,000 ns give 2000 +
    // 500 = 2500. Only differences between two readings on the same thread mean anything, and work
    // done on other threads is not counted.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Must run before the crowd scene is loaded, since the scene has no other registration here. The
// callback captures nothing, so it does not depend on this call's locals when the engine builds
// the scene later.
void AddCrowdMap(quality::GameHarness& game) {
    game.engine().RegisterScene(kCrowdScene, [](engine::Scene& scene) {
        const auto map = bench::CrowdMap(engine::AssetPath("maps/dust.map"), 8);
        scenes::BuildMapScene(scene, map, "dust");
    });
}

// A missing value gives -1, which no requested count equals, so SpawnedAsAsked reports it as a
// failure. The value must hold a double, otherwise std::get throws.
int EnemiesSpawned(quality::GameHarness& game) {
    const auto value = game.console().ReadValue("TotalEnemies");
    return value ? static_cast<int>(std::get<double>(*value)) : -1;
}

// A level-101 mission of `enemies` enemies loaded on the map, the tutorial already done.
void LoadMission(quality::GameHarness& game, const std::string& scene, int enemies) {
    // The settings go in before the load because the callers check the enemy count right after it,
    // with no frame stepped in between.
    game.Run("store set Instr 1");
    game.Run("store set SelectLevel 101");
    game.Run("set levelEnemies " + std::to_string(enemies));
    game.Run("load " + scene);
}

// The clock is set on the loaded level and before the start button is pressed. MissionFrame asks
// for 500 seconds but steps only 120 + 3000 frames, 52 seconds at 60 per second, so its mission
// cannot run out of time while being measured.
void StartMission(quality::GameHarness& game, const std::string& scene, int enemies, int seconds) {
    LoadMission(game, scene, enemies);
    game.Run("set timeCount " + std::to_string(seconds));
    game.Run("press Objective-Panel/Start");
}

// The enemies hunt a player who does not fall, so the frame carries their whole work throughout.
void KeepPlayerStanding(quality::GameHarness& game) {
    // Called before each measured frame, because damage taken in one frame would carry into the
    // next. If the player or its component is absent, nothing is changed.
    if (auto* object = game.engine().Find("FPS Player"))
        if (auto* player = object->GetComponent<kit::KitPlayer>()) player->hitPoints = 100.0f;
}

// Guards against timing a level with the wrong load. On false the run is already marked as failed,
// and the caller has to return without measuring further.
bool SpawnedAsAsked(benchmark::State& state, quality::GameHarness& game, int enemies) {
    const int spawned = EnemiesSpawned(game);
    if (spawned == enemies) return true;
    state.SkipWithError(
        ("the level spawned " + std::to_string(spawned) + " enemies, not " + std::to_string(enemies))
            .c_str());
    return false;
}

// One game serves the whole run, so the iterations are successive frames of a single mission
// rather than repeats of the same frame.
void MissionFrame(benchmark::State& state, std::string scene, int enemies) {
    quality::ScratchDir dir;
    quality::GameHarness game(dir.path());
    AddCrowdMap(game);
    StartMission(game, scene, enemies, 500);
    if (!SpawnedAsAsked(state, game, enemies)) return;
    // Two seconds of play, at 60 frames per second, are stepped unmeasured so that the work of
    // starting the mission stays out of the samples.
    game.Frames(120);
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        KeepPlayerStanding(game);
        // The CPU interval encloses the wall interval. The player's health is restored before
        // either clock is read, so that lookup is in neither figure.
        const double cpuStart = ThreadCpuMillis();
        const auto start = Clock::now();
        game.Frames(1);
        wall.push_back(MillisSince(start));
        cpu.push_back(ThreadCpuMillis() - cpuStart);
    }
    // Counters are the only way these results reach WriteFigure, which looks them up by the same
    // names. With 3000 samples, p99 leaves about 30 slower frames above it.
    state.counters["median_ms"] = bench::Quantile(cpu, 0.5);
    state.counters["p99_ms"] = bench::Quantile(cpu, 0.99);
    state.counters["wall_median_ms"] = bench::Quantile(wall, 0.5);
    state.counters["enemies"] = enemies;
}

void WholeMission(benchmark::State& state, std::string scene) {
    constexpr int kSeconds = 300;
    for (auto _ : state) {
        quality::ScratchDir dir;
        quality::GameHarness game(dir.path());
        StartMission(game, scene, kMissionEnemies, kSeconds);
        if (!SpawnedAsAsked(state, game, kMissionEnemies)) return;
        const auto start = Clock::now();
        // 300 x 60 = 18,000 frames, run as fast as they can be computed.
        for (int frame = 0; frame < kSeconds * 60; ++frame) {
            KeepPlayerStanding(game);
            game.Frames(1);
        }
        // Converted to seconds so that the speedup has no unit: 300 simulated seconds in 1.5 s of
        // wall time is 200 x, the goal in WriteFigure.
        const double wall = MillisSince(start) / 1000.0;
        state.counters["wall_s"] = wall;
        state.counters["speedup"] = kSeconds / wall;
    }
}

// The map's first load in a new game with its 14 enemies spawned, and its load again after the menu (a
// restart or the next level on the same map, which finds the navigation mesh kept).
void MapLoad(benchmark::State& state, std::string scene) {
    std::vector<double> first, again;
    for (auto _ : state) {
        // A new directory and game for every iteration, otherwise only the first iteration would
        // measure a first load.
        quality::ScratchDir dir;
        quality::GameHarness game(dir.path());
        auto start = Clock::now();
        LoadMission(game, scene, kMissionEnemies);
        first.push_back(MillisSince(start));
        if (!SpawnedAsAsked(state, game, kMissionEnemies)) return;
        // The trip to the menu is left out of both timings. The enemy count is not set again, so
        // the check after the second load also shows that the setting survived the trip.
        game.Run("load Menu");
        start = Clock::now();
        game.Run("load " + scene);
        again.push_back(MillisSince(start));
        if (!SpawnedAsAsked(state, game, kMissionEnemies)) return;
    }
    state.counters["first_ms"] = bench::Quantile(first, 0.5);
    state.counters["again_ms"] = bench::Quantile(again, 0.5);
}

// The loaded map's navigation mesh built from its triangles every time, as on its first visit.
void NavMeshBuild(benchmark::State& state, std::string scene) {
    // The map is loaded and its triangles collected once, outside the timing. The settings are a
    // reference into the running engine, so the game has to stay alive until the loop ends.
    quality::ScratchDir dir;
    quality::GameHarness game(dir.path());
    game.Run("load " + scene);
    const bench::NavTriangles triangles = bench::CollectNavTriangles(game.engine());
    const auto& settings = game.engine().Get<engine::NavigationSystem>().settings;
    engine::NavMesh mesh;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool built = mesh.Build(triangles.vertices, triangles.indices, settings);
        samples.push_back(MillisSince(start));
        if (!built) {
            state.SkipWithError("the navigation mesh could not be built");
            return;
        }
    }
    state.counters["median_ms"] = bench::Quantile(samples, 0.5);
    state.counters["polygons"] = mesh.polygonCount();
    // Three indices describe one triangle.
    state.counters["triangles"] = static_cast<double>(triangles.indices.size() / 3);
}

// Prints the row for one finished run and returns 1, or returns 0 for a name it does not know. The
// part of the name before the map picks the row, so the names registered in main must keep these
// prefixes.
int WriteFigure(const bench::Run& run) {
    using bench::Counter;
    using bench::Format;
    const auto [kind, map] = bench::SplitName(run);
    if (kind == "MissionFrame") {
        const double median = Counter(run, "median_ms");
        // The goal follows the enemy count, not the map: 14 is not above 14 and gets 0.04 ms,
        // while 112 gets 0.15 ms.
        const bool crowd = Counter(run, "enemies") > kMissionEnemies;
        const double goal = crowd ? 0.15 : 0.04;
        // The share is taken from the CPU median: 0.04 ms is 100 x 0.04 / 16.67, or 0.24% of a
        // frame.
        bench::PrintFigure(
            "mission frame, " + map + Format(", %.0f enemies", Counter(run, "enemies")),
            Format("%.3f ms CPU median", median) + Format(", %.3f ms p99", Counter(run, "p99_ms")),
            Format("%.2f%% of the 16.7 ms frame", 100 * median / kFrameBudgetMs) +
                Format("; %.3f ms wall median", Counter(run, "wall_median_ms")),
            Format("<= %.2f ms median", goal), median <= goal);
    } else if (kind == "WholeMission") {
        bench::PrintFigure("300 s mission, " + map, Format("%.2f s wall", Counter(run, "wall_s")),
                           Format("%.0f x real time", Counter(run, "speedup")), ">= 200 x",
                           Counter(run, "speedup") >= 200);
    } else if (kind == "MapLoad") {
        // Only the first load is held to the goal; the repeated load is shown for comparison.
        bench::PrintFigure("map load, " + map,
                           Format("%.1f ms median, first in a game", Counter(run, "first_ms")),
                           "geometry, baked light, navigation mesh, 14 enemies" +
                               Format("; %.1f ms loaded again", Counter(run, "again_ms")),
                           "<= 150 ms", Counter(run, "first_ms") <= 150);
    } else if (kind == "NavMeshBuild") {
        // No goal is set for this figure, so it passes whenever it is printed.
        bench::PrintFigure("navigation mesh build, " + map,
                           Format("%.1f ms median", Counter(run, "median_ms")),
                           Format("%.0f triangles", Counter(run, "triangles")) +
                               Format(", %.0f polygons, built afresh", Counter(run, "polygons")),
                           "", true);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* name : scenes::kMapNames) {
        const std::string scene = scenes::MapSceneName(name);
        benchmark::RegisterBenchmark(("MissionFrame/" + scene).c_str(), MissionFrame, scene, kMissionEnemies)
            ->Iterations(3000)
            ->Unit(benchmark::kMicrosecond);
    }
    // This scene is not among kMapNames. It can be loaded because MissionFrame registers it in
    // each game it creates.
    benchmark::RegisterBenchmark((std::string("MissionFrame/") + kCrowdScene).c_str(), MissionFrame,
                                 std::string(kCrowdScene), kCrowdEnemies)
        ->Iterations(3000)
        ->Unit(benchmark::kMicrosecond);
    // One iteration is enough, as it already steps a full mission.
    benchmark::RegisterBenchmark("WholeMission/Only_de_dust", WholeMission, std::string("Only_de_dust"))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const char* name : scenes::kMapNames) {
        const std::string scene = scenes::MapSceneName(name);
        benchmark::RegisterBenchmark(("MapLoad/" + scene).c_str(), MapLoad, scene)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NavMeshBuild/" + scene).c_str(), NavMeshBuild, scene)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    return bench::RunBenchmarks(argc, argv, WriteFigure);
}
