// The game in its window: start-up to the first presented frame timed from outside the process, cold
// (a new player: no shader cache) and warm, beside a bare SDL2 + OpenGL program; peak resident memory;
// CPU seconds per wall second on the real clock in the idle main menu and in a mission; frames per
// second of each map. The figures need an X server: bench/run starts this under xvfb-run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/Figures.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Platform.h"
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

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// A program run to its end: whether it exited 0, its peak resident memory, and the moment it reported
// for its first presented frame, counted from its launch.
struct ProgramRun {
    bool ok = false;
    double peakMb = 0;
    std::optional<double> firstFrameMs;
};

ProgramRun RunProgram(std::vector<std::string> args, const fs::path& reportFile = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(app::kFirstFrameFileVariable + std::string("="), 0) != 0)
            variables.push_back(*e);
    if (!reportFile.empty()) {
        fs::remove(reportFile);
        variables.push_back(app::kFirstFrameFileVariable + std::string("=") + reportFile.string());
    }
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto launched = Clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ProgramRun run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    long long presentedNs = 0;
    if (!reportFile.empty() && std::ifstream(reportFile) >> presentedNs) {
        const Clock::time_point presented{std::chrono::nanoseconds(presentedNs)};
        run.firstFrameMs = 1000.0 * Seconds(presented - launched);
    }
    return run;
}

fs::path WriteScenario(const fs::path& dir, const std::string& name, const std::string& text) {
    const fs::path file = dir / name;
    std::ofstream(file) << text;
    return file;
}

// Launch to the first presented frame, as the game reports it: a new player's start (a new data dir
// each time, so no shader cache nor store), a returning player's (the same data dir again) and the bare
// program's, as medians of fifteen.
void StartupToFirstFrame(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    quality::ScratchDir dir;
    const fs::path report = dir.path() / "first-frame";
    const std::string warmDir = (dir.path() / "returning").string();
    auto game = [&](const std::string& dataDir) {
        return RunProgram({HUNTDOWN_EXE, "--frames", "1", "--data-dir", dataDir}, report);
    };
    // The returning player has played before: a few frames, as any session has.
    RunProgram({HUNTDOWN_EXE, "--frames", "5", "--data-dir", warmDir});
    std::vector<double> cold, warm, bare;
    int run = 0;
    for (auto _ : state) {
        // Each run goes first, second and third in turn: a program started right after another finds
        // the machine's caches as that one left them.
        const std::string newDir = (dir.path() / ("new" + std::to_string(run))).string();
        const std::function<ProgramRun()> programs[] = {[&] { return game(newDir); },
                                                        [&] { return game(warmDir); },
                                                        [&] { return RunProgram({BARE_GL_CLEAR}, report); }};
        ProgramRun runs[3];
        for (int i = 0; i < 3; ++i) {
            const int which = (i + run) % 3;
            runs[which] = programs[which]();
            if (!runs[which].ok || !runs[which].firstFrameMs) {
                state.SkipWithError("a program failed or reported no presented frame");
                return;
            }
        }
        ++run;
        cold.push_back(*runs[0].firstFrameMs);
        warm.push_back(*runs[1].firstFrameMs);
        bare.push_back(*runs[2].firstFrameMs);
    }
    state.counters["cold_ms"] = bench::Quantile(cold, 0.5);
    state.counters["warm_ms"] = bench::Quantile(warm, 0.5);
    state.counters["bare_ms"] = bench::Quantile(bare, 0.5);
}

// Peak resident memory of the game in the menu and in a level-101 mission, each in its own process,
// beside the bare SDL2 + GL program's (Mesa's software renderer and SDL alone take most of it).
void PeakResident(benchmark::State& state, bool mission) {
    if (!HasDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    quality::ScratchDir dir;
    const std::string text = mission
                                 ? "store set Instr 1\nstore set SelectLevel 101\nload LevelObjective\n"
                                   "wait 1\nload Only_de_dust\npress Objective-Panel/Start\nwait 10\nquit\n"
                                 : "load Menu\nwait 10\nquit\n";
    const fs::path scenario = WriteScenario(dir.path(), "peak.scn", text);
    for (auto _ : state) {
        const ProgramRun run =
            RunProgram({HUNTDOWN_EXE, "--exec", scenario.string(), "--data-dir", dir.path().string()});
        const ProgramRun bare = RunProgram({BARE_GL_CLEAR});
        if (!run.ok || !bare.ok) {
            state.SkipWithError("a program failed");
            return;
        }
        state.counters["peak_mb"] = run.peakMb;
        state.counters["bare_mb"] = bare.peakMb;
    }
}

// The whole game in a window in this process, as app::Main builds it, booted at its first scene.
struct WindowedGame {
    quality::ScratchDir dir;
    engine::Engine engine;
    std::unique_ptr<app::Runtime> runtime;

    explicit WindowedGame(app::Options options) {
        options.dataDir = dir.path();
        std::string error;
        runtime = app::CreateRuntime(options, engine, error);
        if (!runtime) return;
        app::AddGameSubsystems(engine, options);
        scenes::RegisterAll(engine);
        engine.Get<engine::Console>().SetFrameDriver(runtime.get());
        engine.LoadSceneNow(scenes::kBootScene);
    }
    bool ok() const { return runtime != nullptr; }
    void Run(const std::string& line) { engine.Get<engine::Console>().Execute(line); }
};

// A level-101 mission of 14 enemies on dust, started, the tutorial already done.
void StartMission(WindowedGame& game) {
    for (const char* line : {"store set Instr 1", "store set SelectLevel 101", "set levelEnemies 14",
                             "set timeCount 500", "load Only_de_dust", "press Objective-Panel/Start"})
        game.Run(line);
}

// The enemies hunt a player who does not fall, so the frame carries their whole work throughout.
void KeepPlayerStanding(engine::Engine& engine) {
    if (auto* object = engine.Find("FPS Player"))
        if (auto* player = object->GetComponent<kit::KitPlayer>()) player->hitPoints = 100.0f;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Watches the real-clock loop from the end of each frame (after the platform presented it): once the
// screen has been ready for `settle` seconds it measures for `span` seconds the process's CPU time, the
// loop's frame times and the frames presented, then asks the game to quit.
struct LoopFigures {
    double cpuPerWallSecond = 0;
    std::vector<double> frameMs;
    double presentedPerSecond = 0;
};

class LoopProbe final : public engine::Subsystem {
public:
    std::function<bool(engine::Engine&)> ready;
    std::function<void(engine::Engine&)> eachFrame;
    double settle = 3.0, span = 10.0;

    LoopFigures figures;
    bool done = false;

    void BeginFrame(engine::Engine& engine) override {
        if (eachFrame) eachFrame(engine);
    }
    void EndFrame(engine::Engine& engine) override {
        const auto now = Clock::now();
        if (!measuring_) {
            // Frames run while the screen is still being set up (the console's load runs some) wait.
            if (!ready || !ready(engine)) return;
            if (!readySince_) readySince_ = now;
            if (Seconds(now - *readySince_) < settle) return;
            measuring_ = true;
            start_ = last_ = now;
            cpuAtStart_ = CpuSeconds();
            presentedAtStart_ = Presented(engine);
            return;
        }
        figures.frameMs.push_back(1000.0 * Seconds(now - last_));
        last_ = now;
        const double wall = Seconds(now - start_);
        if (wall < span) return;
        figures.cpuPerWallSecond = (CpuSeconds() - cpuAtStart_) / wall;
        figures.presentedPerSecond = static_cast<double>(Presented(engine) - presentedAtStart_) / wall;
        done = true;
        engine.quitRequested = true;
    }

private:
    static std::int64_t Presented(engine::Engine& engine) {
        auto* platform = engine.Find<engine::Platform>();
        return platform ? platform->framesPresented() : 0;
    }

    bool measuring_ = false;
    std::optional<Clock::time_point> readySince_;
    Clock::time_point start_, last_;
    double cpuAtStart_ = 0;
    std::int64_t presentedAtStart_ = 0;
};

enum class Screen { IdleMenu, Mission };

// The game's own real-clock loop in a window, untouched by input; false when it could not run.
bool MeasureLoop(Screen screen, std::optional<int> maxFps, LoopFigures& result, std::string& error) {
    app::Options options;
    options.maxFps = maxFps;
    WindowedGame game(options);
    if (!game.ok()) {
        error = "no window";
        return false;
    }
    auto& probe = game.engine.Add(std::make_unique<LoopProbe>());
    if (screen == Screen::IdleMenu) {
        // Booted as a player boots it: the splash, then the menu with the banner ad over it.
        probe.ready = [](engine::Engine& e) { return e.activeScene().name() == "Menu"; };
    } else {
        StartMission(game);
        probe.settle = 2.0;
        probe.ready = [](engine::Engine&) { return true; };
        probe.eachFrame = KeepPlayerStanding;
    }
    game.runtime->Play(game.engine, std::nullopt);
    if (!probe.done) {
        error = "the game stopped before the measurement ended";
        return false;
    }
    result = probe.figures;
    return true;
}

void SetLoopCounters(benchmark::State& state, const std::string& prefix, const LoopFigures& loop) {
    state.counters[prefix + "cpu_per_s"] = loop.cpuPerWallSecond;
    state.counters[prefix + "p95_ms"] = bench::Quantile(loop.frameMs, 0.95);
    state.counters[prefix + "median_ms"] = bench::Quantile(loop.frameMs, 0.5);
    state.counters[prefix + "presented_per_s"] = loop.presentedPerSecond;
}

// CPU seconds per wall second over 10 s: the idle main menu as the game paces it; a mission as the
// game paces it and, in the same run, with no limit at all (every frame drawn as fast as it comes, as
// the game ran before it was paced).
void CpuPerWallSecond(benchmark::State& state, Screen screen) {
    if (!HasDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        LoopFigures paced, unlimited;
        std::string error;
        if (!MeasureLoop(screen, std::nullopt, paced, error) ||
            (screen == Screen::Mission && !MeasureLoop(screen, 0, unlimited, error))) {
            state.SkipWithError(error.c_str());
            return;
        }
        SetLoopCounters(state, "", paced);
        if (screen == Screen::Mission) SetLoopCounters(state, "unlimited_", unlimited);
    }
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
// fourteen enemies brought into view, vsync off and no cap: what the renderer can do.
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
    options.seed = 1;  // the same start point, view and enemies every run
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
    state.counters["fps"] = frames / Seconds(Clock::now() - start);
    // The work a frame costs on every thread (the software renderer's included): steadier than the
    // frame rate on a shared machine.
    state.counters["cpu_ms"] = 1000.0 * (CpuSeconds() - cpuStart) / frames;
}

int WriteFigure(const bench::Run& run) {
    using bench::Counter;
    using bench::Format;
    const auto [kind, argument] = bench::SplitName(run);
    if (kind == "StartupToFirstFrame") {
        const double bare = Counter(run, "bare_ms");
        for (const char* which : {"cold", "warm"}) {
            const double ms = Counter(run, (std::string(which) + "_ms").c_str());
            bench::PrintFigure(
                std::string("start-up to first presented frame, ") +
                    (which == std::string("cold") ? "new player (no shader cache)" : "returning player"),
                Format("%.0f ms median", ms),
                Format("%.2f x bare SDL2 + GL", ms / bare) + Format(" (%.0f ms)", bare), "<= 1.3 x",
                ms / bare <= 1.3);
        }
        return 2;
    }
    if (kind == "PeakResident") {
        const bool mission = argument == "Mission101";
        bench::PrintFigure(
            std::string("peak resident, ") + (mission ? "level-101 mission" : "menu"),
            Format("%.1f MB", Counter(run, "peak_mb")),
            Format("bare SDL2 + GL %.1f MB", Counter(run, "bare_mb")) +
                Format(", the game adds %.1f MB", Counter(run, "peak_mb") - Counter(run, "bare_mb")),
            // A textured, baked world may add 64 MB to what the bare program holds.
            mission ? "<= bare + 64 MB" : "",
            !mission || Counter(run, "peak_mb") <= Counter(run, "bare_mb") + 64);
        return 1;
    }
    if (kind == "CpuPerWallSecond") {
        const auto frames = [&run](const std::string& prefix) {
            return Format("%.0f frames presented a second",
                          Counter(run, (prefix + "presented_per_s").c_str())) +
                   Format(", frame time %.1f ms median", Counter(run, (prefix + "median_ms").c_str())) +
                   Format(", %.1f ms p95", Counter(run, (prefix + "p95_ms").c_str()));
        };
        const double cpu = Counter(run, "cpu_per_s");
        if (argument == "IdleMenu") {
            bench::PrintFigure("CPU per wall second, idle main menu", Format("%.2f cores", cpu), frames(""),
                               "<= 0.5 cores", cpu <= 0.5);
            return 1;
        }
        const double unlimited = Counter(run, "unlimited_cpu_per_s");
        bench::PrintFigure("CPU per wall second, mission on dust, 14 enemies, unlimited (as before)",
                           Format("%.2f cores", unlimited), frames("unlimited_"), "", true);
        // Where the window cannot keep up with the pace both run the same frames, and the CPU a presented
        // frame costs tells them apart.
        const double perFrame = cpu / Counter(run, "presented_per_s");
        const double unlimitedPerFrame = unlimited / Counter(run, "unlimited_presented_per_s");
        bench::PrintFigure("CPU per wall second, mission on dust, 14 enemies, paced",
                           Format("%.2f cores", cpu),
                           frames("") + Format("; %.2f x unlimited", cpu / unlimited) +
                               Format(", %.2f x its CPU a presented frame", perFrame / unlimitedPerFrame),
                           "<= 1 x unlimited", cpu <= unlimited);
        return 2;
    }
    if (kind == "MapFps" || kind == "MapFps1080") {
        const bool full = kind == "MapFps1080";
        const double fps = Counter(run, "fps");
        bench::PrintFigure("frames per second, " + argument, Format("%.0f fps", fps),
                           std::string(full ? "1920 x 1080" : "1280 x 720") +
                               ", Mesa software renderer, 14 enemies in view" +
                               Format("; %.1f ms of CPU a frame", Counter(run, "cpu_ms")),
                           full ? ">= 30 fps" : ">= 60 fps", fps >= (full ? 30 : 60));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("StartupToFirstFrame", StartupToFirstFrame)
        ->Iterations(15)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PeakResident/Menu", PeakResident, false)->Iterations(1);
    benchmark::RegisterBenchmark("PeakResident/Mission101", PeakResident, true)->Iterations(1);
    benchmark::RegisterBenchmark("CpuPerWallSecond/IdleMenu", CpuPerWallSecond, Screen::IdleMenu)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("CpuPerWallSecond/Mission", CpuPerWallSecond, Screen::Mission)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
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
    return bench::RunBenchmarks(argc, argv, WriteFigure);
}
