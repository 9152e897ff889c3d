#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Runtime.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"

namespace quality {

// The game as `huntdown --headless` runs it, in a data dir of its own, driven from code: the same
// subsystems, scenes and boot scene, console lines with frames stepped headless.
class GameHarness {
public:
    // `addFirst` may add subsystems ahead of the game's own (so their frame steps run first).
    explicit GameHarness(const std::filesystem::path& dataDir, std::uint64_t seed = 1,
                         const std::function<void(engine::Engine&)>& addFirst = nullptr);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Console& console() { return *console_; }
    // One console line, as a scenario file would run it.
    engine::CommandResult Run(std::string_view line);
    void Frames(int count);

    // Every button the player could press now: active in the hierarchy and interactable.
    std::vector<std::string> PressableButtons() const;
    // A random player action: a button, a key, a touch or nothing, then a few frames.
    void RandomInput(std::mt19937& random);

    // The process's resident memory now and at its peak, in KiB.
    static long ResidentKiB();
    static long PeakResidentKiB();

private:
    std::unique_ptr<engine::Engine> engine_;
    app::HeadlessRuntime runtime_;
    engine::Console* console_ = nullptr;
};

// A path that finds the object from the scene root: its name, with its parents' names before it
// when the name alone would find another object first.
std::string PathOf(const engine::GameObject& object);

// A fresh directory under the temp directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quality
