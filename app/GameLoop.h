#pragma once
#include <memory>
#include <optional>

#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/console/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/WindowedRuntime.h"

namespace app {

// A windowed run of the game frame by frame, for engine::RunMainLoop: the scenario file of the options
// (each frame its lines ask for run by the runtime, drawn), else play on the real clock until the game
// quits or the options' frame count has run. It owns the game, and at the end saves what the last
// frame wrote.
class GameLoop final : public engine::FrameLoop {
public:
    GameLoop(std::unique_ptr<engine::Engine> engine, std::unique_ptr<Runtime> runtime,
             const Options& options);

    bool Frame() override;
    int Finish() override;

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<engine::ScenarioRunner> scenario_;
    engine::RealClockFrames clock_;
    std::optional<int> framesLeft_;
};

}  // namespace app
