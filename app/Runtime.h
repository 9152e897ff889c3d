#pragma once
#include <optional>

#include "engine/console/Console.h"

namespace app {

// How the game meets the world: headless (fixed steps, no window, silent audio) or windowed
// (events, the real clock, drawing). Scenario files step frames through the same interface.
class Runtime : public engine::FrameDriver {
public:
    // Plays until the game asks to quit, or for `frames` frames when given. Returns the exit code.
    virtual int Play(engine::Engine& engine, std::optional<int> frames) = 0;
};

// Fixed 1/60 s frames with nothing drawn.
class HeadlessRuntime final : public Runtime {
public:
    static constexpr int kDefaultFrames = 60;

    void StepFrame(engine::Engine& engine) override;
    engine::CommandResult Screenshot(engine::Engine& engine, const std::filesystem::path& file) override;
    int Play(engine::Engine& engine, std::optional<int> frames) override;
};

// A window: events and drawing every frame; play runs on the real clock, scenario files in fixed
// 1/60 s steps with every frame drawn.
class WindowedAppRuntime final : public Runtime {
public:
    void StepFrame(engine::Engine& engine) override;
    engine::CommandResult Screenshot(engine::Engine& engine, const std::filesystem::path& file) override;
    int Play(engine::Engine& engine, std::optional<int> frames) override;
};

}  // namespace app
