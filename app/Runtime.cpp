/*
 * Both runtimes advance the engine by the same fixed step when a scenario drives them, so game
 * time per scenario frame doesn't depend on having a window. They differ in Play, which loops over
 * fixed steps when headless and hands over to the real clock in a window, and in whether a
 * screenshot can succeed.
 */
#include "app/Runtime.h"

#include "engine/platform/Platform.h"
#include "engine/platform/WindowedRuntime.h"

namespace app {

void HeadlessRuntime::StepFrame(engine::Engine& engine) {
    engine.RunFrame(engine::kFixedFrameSeconds);
}

engine::CommandResult HeadlessRuntime::Screenshot(engine::Engine&, const std::filesystem::path& file) {
    return engine::CommandResult::Fail("screenshot " + file.string() +
                                       ": a headless run has no window to take a picture of");
}

int HeadlessRuntime::Play(engine::Engine& engine, std::optional<int> frames) {
    // The quit request is tested before each frame, so one made during a frame lets that frame
    // finish; a count of 0 runs none.
    for (int i = frames.value_or(kDefaultFrames); i > 0 && !engine.quitRequested; --i) StepFrame(engine);
    return 0;
}

void WindowedAppRuntime::StepFrame(engine::Engine& engine) {
    engine.RunFrame(engine::kFixedFrameSeconds);
}

engine::CommandResult WindowedAppRuntime::Screenshot(engine::Engine&, const std::filesystem::path& file) {
    if (engine::Screenshot(file.string())) return engine::CommandResult::Ok("wrote " + file.string());
    return engine::CommandResult::Fail("screenshot " + file.string() + ": the picture could not be written");
}

int WindowedAppRuntime::Play(engine::Engine& engine, std::optional<int> frames) {
    engine::RunRealClock(engine, frames.value_or(0));
    return 0;
}

}  // namespace app
