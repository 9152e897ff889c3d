// A small windowed program: shows a test scene, can take a screenshot, and quits.
//   render_test_scene [--scene box|heavy|features] [--width N] [--height N] [--frames N] [--screenshot FILE]
//                     [--report-first-frame] [--program-cache FILE]
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowedRuntime.h"
#include "tests/platform/TestScenes.h"

// Exit codes tell the caller what failed: 3 for no window platform, 2 for a scene that did not
// load, 4 for a failed screenshot, 0 for success.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::Engine engine;
    engine.log.SetEcho(true);
    std::string scene = "box", screenshot, programCache;
    long frames = 3;
    bool reportFirstFrame = false;
    // An option that takes a value is ignored when it comes last. Unknown arguments are skipped
    // without complaint, because ParseWindowOptions reads its own from the same list.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--scene" && i + 1 < args.size()) scene = args[++i];
        if (args[i] == "--frames" && i + 1 < args.size()) frames = std::stol(args[++i]);
        if (args[i] == "--screenshot" && i + 1 < args.size()) screenshot = args[++i];
        if (args[i] == "--report-first-frame") reportFirstFrame = true;
        if (args[i] == "--program-cache" && i + 1 < args.size()) programCache = args[++i];
    }
    engine.RegisterScene("box", testscenes::BuildLitBoxScene);
    engine.RegisterScene("heavy", testscenes::BuildHeavyScene);
    engine.RegisterScene("features", testscenes::BuildFeatureScene);
    engine::WindowOptions options = engine::ParseWindowOptions(args, engine.log);
    // Set after parsing, which returns a whole new options value, and before the runtime is
    // created from it.
    options.programCache = programCache;
    const engine::WindowedRuntime runtime = engine::CreateWindowedRuntime(engine, options);
    if (!runtime.platform) return 3;
    if (!engine.LoadSceneNow(scene)) return 2;
    if (reportFirstFrame) {
        // This frame comes on top of the requested count. The flush matters when stdout is a pipe,
        // where the line would otherwise sit in the buffer until exit.
        engine.RunFrame(engine::kFixedFrameSeconds);
        std::printf("first-frame\n");
        std::fflush(stdout);
    }
    engine::RunRealClock(engine, frames);
    if (!screenshot.empty() && !runtime.platform->Screenshot(screenshot)) return 4;
    return 0;
}
