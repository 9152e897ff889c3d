// The game's own figures: a mission frame with 14 enemies, a whole 300-second mission, map loads,
// peak resident memory, start-up beside a bare SDL2 + OpenGL program, and frames per second of each
// map in the window. The windowed figures need an X server: bench/run starts this under xvfb-run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/Figures.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/WindowedRuntime.h"
#include "engine/render/Camera.h"
#include "kits/shooter/KitPlayer.h"
#include "scenes/MapScene.h"
#include "scenes/SceneRegistry.h"
#include "tests/quality/GameHarness.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kMissionEnemies = 14;

// The process's CPU time so far, all threads, in seconds.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A level-101 mission of 14 enemies started on the map, the tutorial already done.
void StartMission(quality::GameHarness& game, const std::string& scene, int seconds) {
    game.Run("store set Instr 1");
    game.Run("store set SelectLevel 101");
    game.Run("set levelEnemies " + std::to_string(kMissionEnemies));
    game.Run("set timeCount " + std::to_string(seconds));
    game.Run("load " + scene);
    game.Run("press Objective-Panel/Start");
}

// The enemies hunt a player who does not fall, so the frame carries their whole work throughout.
void KeepPlayerStanding(engine::Engine& engine) {
    if (auto* object = engine.Find("FPS Player"))
        if (auto* player = object->GetComponent<kit::KitPlayer>()) player->hitPoints = 100.0f;
}

void MissionFrame(benchmark::State& state, std::string scene) {
    quality::ScratchDir dir;
    quality::GameHarness game(dir.path());
    StartMission(game, scene, 500);
    game.Frames(120);
    std::vector<double> samples;
    for (auto _ : state) {
        KeepPlayerStanding(game.engine());
        const auto start = Clock::now();
        game.Frames(1);
        samples.push_back(MillisSince(start));
    }
    state.counters["median_ms"] = bench::Quantile(samples, 0.5);
    state.counters["p99_ms"] = bench::Quantile(samples, 0.99);
    state.counters["enemies"] = game.console().ReadValue("TotalEnemies").has_value()
                                    ? std::get<double>(*game.console().ReadValue("TotalEnemies"))
                                    : 0;
}

void WholeMission(benchmark::State& state, std::string scene) {
    constexpr int kSeconds = 300;
    for (auto _ : state) {
        quality::ScratchDir dir;
        quality::GameHarness game(dir.path());
        StartMission(game, scene, kSeconds);
        int frames = 0;
        const auto start = Clock::now();
        for (; frames < kSeconds * 60; ++frames) {
            KeepPlayerStanding(game.engine());
            game.Frames(1);
        }
        const double wall = MillisSince(start) / 1000.0;
        state.counters["wall_s"] = wall;
        state.counters["speedup"] = kSeconds / wall;
        state.counters["frames"] = frames;
    }
}

// The map's first load in a new game, and its load again after the menu (a restart or the next
// level on the same map).
void MapLoad(benchmark::State& state, std::string scene) {
    std::vector<double> first, again;
    for (auto _ : state) {
        quality::ScratchDir dir;
        quality::GameHarness game(dir.path());
        game.Run("store set Instr 1");
        game.Run("set levelEnemies " + std::to_string(kMissionEnemies));
        auto start = Clock::now();
        game.Run("load " + scene);
        first.push_back(MillisSince(start));
        game.Run("load Menu");
        start = Clock::now();
        game.Run("load " + scene);
        again.push_back(MillisSince(start));
    }
    state.counters["first_ms"] = bench::Quantile(first, 0.5);
    state.counters["again_ms"] = bench::Quantile(again, 0.5);
}

// Runs a program to its end; its wall time and peak resident memory, or a negative time.
struct ProgramRun {
    double millis = -1;
    double peakMb = 0;
};

ProgramRun RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ProgramRun run;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) run.millis = MillisSince(start);
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

fs::path WriteScenario(const fs::path& dir, const std::string& name, const std::string& text) {
    const fs::path file = dir / name;
    std::ofstream(file) << text;
    return file;
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Process start to the first presented frame and exit, beside the bare program doing the same.
void StartupToFirstFrame(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    quality::ScratchDir dir;
    const std::string dataDir = dir.path().string();
    RunProgram({HUNTDOWN_EXE, "--frames", "1", "--data-dir", dataDir});  // a returning player's start
    std::vector<double> game, bare;
    for (auto _ : state) {
        const ProgramRun g = RunProgram({HUNTDOWN_EXE, "--frames", "1", "--data-dir", dataDir});
        const ProgramRun b = RunProgram({BARE_GL_CLEAR});
        if (g.millis < 0 || b.millis < 0) {
            state.SkipWithError("a program failed to start");
            return;
        }
        game.push_back(g.millis);
        bare.push_back(b.millis);
    }
    state.counters["game_ms"] = bench::Quantile(game, 0.5);
    state.counters["bare_ms"] = bench::Quantile(bare, 0.5);
    state.counters["ratio"] = bench::Quantile(game, 0.5) / bench::Quantile(bare, 0.5);
}

// Peak resident memory of the game in the menu and in a level-101 mission, each in its own process,
// in the window when there is one; there, beside the bare SDL2 + GL program's (Mesa's software
// renderer and SDL alone take most of it).
void PeakResident(benchmark::State& state, bool mission) {
    quality::ScratchDir dir;
    const std::string text = mission
                                 ? "store set Instr 1\nstore set SelectLevel 101\nload LevelObjective\n"
                                   "wait 1\nload Only_de_dust\npress Objective-Panel/Start\nwait 10\nquit\n"
                                 : "load Menu\nwait 10\nquit\n";
    const fs::path scenario = WriteScenario(dir.path(), "peak.scn", text);
    std::vector<std::string> args = {HUNTDOWN_EXE, "--exec", scenario.string(), "--data-dir",
                                     dir.path().string()};
    if (!HasDisplay()) args.insert(args.begin() + 1, "--headless");
    for (auto _ : state) {
        const ProgramRun run = RunProgram(args);
        if (run.millis < 0) {
            state.SkipWithError("the game failed");
            return;
        }
        state.counters["peak_mb"] = run.peakMb;
        if (HasDisplay()) state.counters["bare_mb"] = RunProgram({BARE_GL_CLEAR}).peakMb;
    }
    state.SetLabel(HasDisplay() ? "windowed" : "headless");
}

// Brings every enemy in front of the player, 6 to 18 m ahead across the view, each on the nearest
// point of the navigation mesh, so that the frame draws them all.
void GatherEnemiesInView(engine::Engine& engine) {
    const engine::Camera* eye = engine::Camera::Main(engine);
    if (!eye) return;
    const glm::vec3 at = eye->transform().position();
    glm::vec3 ahead = eye->transform().forward();
    ahead = glm::normalize(glm::vec3(ahead.x, 0.0f, ahead.z));
    const glm::vec3 across = glm::cross(glm::vec3(0, 1, 0), ahead);
    int i = 0;
    for (auto* agent : engine.activeScene().FindObjectsOfType<engine::NavMeshAgent>()) {
        const float distance = 6.0f + 4.0f * static_cast<float>(i % 4);
        const float side = (static_cast<float>(i / 4) - 1.5f) * 0.25f * distance;
        agent->Warp(at + ahead * distance + across * side);
        ++i;
    }
}

// Frames per second of a map in a window of `width` x `height` with the mission running and its
// fourteen enemies brought into view, vsync off.
void MapFps(benchmark::State& state, std::string scene, int width, int height) {
    if (!HasDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    quality::ScratchDir dir;
    engine::Engine engine;
    engine::WindowOptions window;
    window.vsync = false;
    window.width = width;
    window.height = height;
    const auto parts = engine::CreateWindowedRuntime(engine, window);
    if (!parts.platform) {
        state.SkipWithError("no window");
        return;
    }
    app::Options options;
    options.dataDir = dir.path();
    app::AddGameSubsystems(engine, options);
    scenes::RegisterAll(engine);
    auto& console = engine.Get<engine::Console>();
    app::WindowedAppRuntime runtime;
    console.SetFrameDriver(&runtime);
    for (const char* line : {"store set Instr 1", "store set SelectLevel 101", "set levelEnemies 14"})
        console.Execute(line);
    console.Execute("load " + scene);
    console.Execute("press Objective-Panel/Start");
    engine.RunFixedFrames(30);
    GatherEnemiesInView(engine);
    engine.RunFixedFrames(10);
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    for (auto _ : state) {
        KeepPlayerStanding(engine);
        engine.RunFrame(engine::kFixedFrameSeconds);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / (MillisSince(start) / 1000.0);
    // The work a frame costs on every thread (the software renderer's included): steadier than the
    // frame rate on a shared machine.
    state.counters["cpu_ms"] = 1000.0 * (CpuSeconds() - cpuStart) / frames;
}

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) Figure(run);
    }

private:
    // "Kind/argument" as registered: the kind, then its argument.
    static std::pair<std::string, std::string> Split(const Run& run) {
        const std::string& name = run.run_name.function_name;
        const auto slash = name.find('/');
        if (slash == std::string::npos) return {name, ""};
        return {name.substr(0, slash), name.substr(slash + 1)};
    }
    static void Figure(const Run& run) {
        const auto [kind, map] = Split(run);
        auto c = [&run](const char* name) { return run.counters.at(name).value; };
        using bench::Format;
        if (kind == "MissionFrame") {
            const double median = c("median_ms");
            bench::PrintFigure("mission frame, " + map + Format(", %.0f enemies", c("enemies")),
                               Format("%.3f ms median", median) + Format(", %.3f ms p99", c("p99_ms")),
                               Format("%.2f%% of the 16.7 ms frame", 100 * median / kFrameBudgetMs),
                               "<= 0.1 ms median", median <= 0.1);
        } else if (kind == "WholeMission") {
            bench::PrintFigure("300 s mission, " + map, Format("%.2f s wall", c("wall_s")),
                               Format("%.0f x real time", c("speedup")), ">= 200 x", c("speedup") >= 200);
        } else if (kind == "MapLoad") {
            bench::PrintFigure("map load, " + map, Format("%.1f ms median, first in a game", c("first_ms")),
                               "geometry, baked light, navigation mesh, enemies" +
                                   Format("; %.1f ms loaded again", c("again_ms")),
                               "<= 150 ms", c("first_ms") <= 150);
        } else if (kind == "StartupToFirstFrame") {
            bench::PrintFigure(
                "start-up to first frame", Format("%.0f ms", c("game_ms")),
                Format("%.2f x bare SDL2 + GL", c("ratio")) + Format(" (%.0f ms)", c("bare_ms")), "<= 1.3 x",
                c("ratio") <= 1.3);
        } else if (kind == "PeakResident") {
            const bool mission = map == "Mission101";
            std::string comparison = run.report_label;
            if (run.counters.count("bare_mb"))
                comparison += Format("; bare SDL2 + GL %.1f MB", c("bare_mb")) +
                              Format(", the game adds %.1f MB", c("peak_mb") - c("bare_mb"));
            // A textured, baked world may add 64 MB to what the bare program holds.
            const bool measured = run.counters.count("bare_mb") > 0;
            bench::PrintFigure(std::string("peak resident, ") + (mission ? "level-101 mission" : "menu"),
                               Format("%.1f MB", c("peak_mb")), comparison, mission ? "<= bare + 64 MB" : "",
                               !mission || !measured || c("peak_mb") <= c("bare_mb") + 64);
        } else if (kind == "MapFps" || kind == "MapFps1080") {
            const bool full = kind == "MapFps1080";
            bench::PrintFigure("frames per second, " + map, Format("%.0f fps", c("fps")),
                               std::string(full ? "1920 x 1080" : "1280 x 720") +
                                   ", Mesa software renderer, 14 enemies in view" +
                                   Format("; %.1f ms of CPU a frame", c("cpu_ms")),
                               full ? ">= 30 fps" : ">= 60 fps", c("fps") >= (full ? 30 : 60));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const char* name : scenes::kMapNames) {
        const std::string scene = scenes::MapSceneName(name);
        benchmark::RegisterBenchmark(("MissionFrame/" + scene).c_str(), MissionFrame, scene)
            ->Iterations(3000)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("WholeMission/Only_de_dust", WholeMission, std::string("Only_de_dust"))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const char* name : scenes::kMapNames) {
        const std::string scene = scenes::MapSceneName(name);
        benchmark::RegisterBenchmark(("MapLoad/" + scene).c_str(), MapLoad, scene)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("StartupToFirstFrame", StartupToFirstFrame)
        ->Iterations(7)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PeakResident/Menu", PeakResident, false)->Iterations(1);
    benchmark::RegisterBenchmark("PeakResident/Mission101", PeakResident, true)->Iterations(1);
    for (const char* name : scenes::kMapNames) {
        const std::string scene = scenes::MapSceneName(name);
        benchmark::RegisterBenchmark(("MapFps/" + scene).c_str(), MapFps, scene, 1280, 720)
            ->Iterations(300)
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* name : scenes::kMapNames) {
        const std::string scene = scenes::MapSceneName(name);
        benchmark::RegisterBenchmark(("MapFps1080/" + scene).c_str(), MapFps, scene, 1920, 1080)
            ->Iterations(150)
            ->Unit(benchmark::kMillisecond);
    }
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
