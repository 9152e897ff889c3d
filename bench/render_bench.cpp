// Frames per second of the windowed renderer (run under Xvfb with Mesa's software renderer:
// `xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render_bench`), and the time from process
// start to the first presented frame beside a bare SDL2 + OpenGL program that only clears.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowedRuntime.h"
#include "engine/render/Renderer.h"
#include "tests/platform/TestScenes.h"

// Handed to posix_spawn so that the child sees the same environment, including the DISPLAY that
// xvfb-run sets.
extern char** environ;

namespace {

// All three scenes are registered each time and the argument picks the one to load, so it has to
// be one of these names.
void SceneFrames(benchmark::State& state, const char* scene) {
    engine::Engine engine;
    engine.log.SetEcho(true);
    engine.RegisterScene("box", testscenes::BuildLitBoxScene);
    engine.RegisterScene("heavy", testscenes::BuildHeavyScene);
    engine.RegisterScene("features", testscenes::BuildFeatureScene);
    engine::WindowOptions options;
    options.vsync = false;  // measure what the renderer can do, not the display's rate
    const auto runtime = engine::CreateWindowedRuntime(engine, options);
    // The scene is loaded only if a platform was created. Either failure ends the run with the
    // same message.
    if (!runtime.platform || !engine.LoadSceneNow(scene)) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    // Frames stepped before the clock starts, so that first-use costs do not lower the rate.
    engine.RunFixedFrames(3);
    const auto start = std::chrono::steady_clock::now();
    // Each frame advances by the same fixed step however long it took to draw, so a slow machine
    // plays through the same scene times as a fast one.
    for (auto _ : state) engine.RunFrame(engine::kFixedFrameSeconds);
    // Wall-clock rate: a software renderer does much of its work on threads of its own.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 240 iterations in 2 seconds are 120 fps.
    state.counters["fps"] = static_cast<double>(state.iterations()) / seconds;
    state.counters["triangles"] = static_cast<double>(runtime.renderer->stats().triangles);
    state.counters["drawCalls"] = runtime.renderer->stats().drawCalls;
    state.SetLabel(runtime.platform->videoDriver());
}

// Seconds from spawning the program to reading its "first-frame" line.
double SecondsToFirstFrame(std::vector<std::string> args) {
    // Returns -1 if the pipe or the spawn fails, or if the output ends without the line. out[0] is
    // the end read here, out[1] the end the child writes to.
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, and the read end is closed
    // because only the parent reads.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn.
    // The list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument must be the program's path.
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or read would never report end of file after the
    // child exits and the loop below would hang.
    close(out[1]);
    if (err != 0) {
        close(out[0]);
        return -1;
    }
    double seconds = -1;
    std::string seen;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        // The line may be split between two reads, so the search covers all text so far. Only the
        // first match sets the time, but reading goes on to the end so that the child cannot block
        // on a full pipe.
        seen.append(buffer, static_cast<size_t>(n));
        if (seconds < 0 && seen.find("first-frame") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    // Reaps the child, so the next program starts only after this one has ended.
    waitpid(pid, &status, 0);
    return seconds;
}

void StartupToFirstFrame(benchmark::State& state) {
    double game = 0, bare = 0;
    int runs = 0;
    for (auto _ : state) {
        // The two programs take turns, so a change in the machine's load affects both sums.
        const double g = SecondsToFirstFrame({RENDER_TEST_SCENE, "--report-first-frame", "--frames", "1"});
        const double b = SecondsToFirstFrame({BARE_GL_CLEAR});
        if (g < 0 || b < 0) {
            state.SkipWithError("no window (run under xvfb-run)");
            return;
        }
        game += g;
        bare += b;
        ++runs;
    }
    // Means over the completed runs. The ratio can use the sums directly because both cover the
    // same number of runs.
    state.counters["game_ms"] = 1000.0 * game / runs;
    state.counters["bare_ms"] = 1000.0 * bare / runs;
    state.counters["ratio"] = game / bare;
}

int WriteFigure(const bench::Run& run) {
    using bench::Counter;
    using bench::Format;
    const std::string name = run.run_name.function_name;
    // Captured benchmarks are named "SceneFrames/" plus the case name, so this tests only the
    // start of the name.
    if (name.rfind("SceneFrames", 0) == 0) {
        const bool heavy = name.find("Heavy") != std::string::npos;
        bench::PrintFigure(
            heavy ? "frames per second, 50k triangles and 200 widgets" : "frames per second, lit box",
            Format("%.0f fps", Counter(run, "fps")),
            Format("%.0f triangles", Counter(run, "triangles")) +
                Format(", %.0f draw calls, Mesa software renderer", Counter(run, "drawCalls")),
            ">= 60 fps", Counter(run, "fps") >= 60);
    } else if (name == "StartupToFirstFrame") {
        bench::PrintFigure("render test scene, start to first frame",
                           Format("%.0f ms", Counter(run, "game_ms")),
                           Format("%.2f x bare SDL2 + GL", Counter(run, "ratio")) +
                               Format(" (%.0f ms)", Counter(run, "bare_ms")),
                           "", true);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

BENCHMARK_CAPTURE(SceneFrames, LitBoxScene, "box")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK_CAPTURE(SceneFrames, Features, "features")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK_CAPTURE(SceneFrames, Heavy50kTriangles200Widgets, "heavy")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
// Each iteration starts two processes, hence a small fixed count.
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, WriteFigure);
}
