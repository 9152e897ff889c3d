#include "app/GameLoop.h"

#include <iostream>

#include "engine/store/SettingsStore.h"

namespace app {

GameLoop::GameLoop(std::unique_ptr<engine::Engine> engine, std::unique_ptr<Runtime> runtime,
                   const Options& options)
    : engine_(std::move(engine)), runtime_(std::move(runtime)), framesLeft_(options.frames) {
    if (!options.exec) return;
    scenario_ = std::make_unique<engine::ScenarioRunner>(*engine_, *runtime_, std::cout, std::cerr);
    // An unreadable file leaves the runner stopped with its status; Frame then ends the run.
    scenario_->Start(*options.exec);
}

bool GameLoop::Frame() {
    if (scenario_) {
        if (!scenario_->Advance()) return false;
        runtime_->StepFrame(*engine_);
        return true;
    }
    if (engine_->quitRequested || framesLeft_ == 0) return false;
    clock_.RunFrame(*engine_);
    if (framesLeft_) --*framesLeft_;
    return true;
}

int GameLoop::Finish() {
    if (!scenario_) engine::RealClockFrames::Stop(*engine_);
    // Whatever the frame in progress wrote reaches the file on the way out.
    engine_->Get<engine::SettingsStore>().Commit();
    return scenario_ ? static_cast<int>(scenario_->status()) : 0;
}

}  // namespace app
