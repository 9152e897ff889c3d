#include "app/Runtime.h"

namespace app {

void HeadlessRuntime::StepFrame(engine::Engine& engine) {
    engine.RunFrame(engine::kFixedFrameSeconds);
}

engine::CommandResult HeadlessRuntime::Screenshot(engine::Engine&, const std::filesystem::path& file) {
    return engine::CommandResult::Fail("screenshot " + file.string() +
                                       ": a headless run has no window to take a picture of");
}

int HeadlessRuntime::Play(engine::Engine& engine, std::optional<int> frames) {
    for (int i = frames.value_or(kDefaultFrames); i > 0 && !engine.quitRequested; --i) StepFrame(engine);
    return 0;
}

}  // namespace app
