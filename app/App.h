#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/core/Engine.h"

namespace app {

// The game's folder in the user's data folder (see engine::DefaultDataDir).
inline constexpr const char* kDataFolderName = "huntdown";

// Where the settings store lives: --data-dir, else the user's data folder; none when the user has no
// home folder to put it in.
std::optional<std::filesystem::path> DataDir(const Options& options);

// Beside the settings store: the renderer's linked shaders, so a returning player's start skips the
// GLSL compiler.
inline constexpr const char* kProgramCacheFileName = "shaders.cache";
// An environment variable naming a file the game writes the moment of its first presented frame to
// (nanoseconds of the monotonic clock).
inline constexpr const char* kFirstFrameFileVariable = "HUNTDOWN_FIRST_FRAME_FILE";
// And the world's textures as the generator made them, so a map's first load on a machine makes them
// and later loads read them back.
inline constexpr const char* kTextureCacheFolderName = "textures";

// A headless engine with every subsystem the game runs on (see AddGameSubsystems).
std::unique_ptr<engine::Engine> CreateEngine(const Options& options);

// Adds, in main-loop order and keeping any the engine already has: input, UI events, screen, GUI
// draw list, audio (silent until a window brings sound), the settings store (in the data dir),
// physics, navigation, the world's materials (their textures kept in the data dir), the ad network,
// the console.
void AddGameSubsystems(engine::Engine& engine, const Options& options);

// The runtime the options ask for; a windowed one opens the window and adds its parts to the engine
// first, so events reach the frame they happen in (its shaders kept in the data dir). None (and why)
// when it can't start. `contextReady` runs once a window and its GL context are up, before the first
// shader program builds.
std::unique_ptr<Runtime> CreateRuntime(const Options& options, engine::Engine& engine, std::string& error,
                                       std::function<void()> contextReady = nullptr);

// Runs a line typed into the in-game console through the scenario files' commands (`load` queues the
// load; `wait`, `frames` and `screenshot` are refused there) and returns the reply to show; `quit`
// asks the game to quit.
std::string RunConsoleLine(engine::Engine& engine, const std::string& line);

// The whole program: options, engine, scenes, boot scene, then a scenario or play.
// `registerExtraScenes` lets test programs add their own scenes to the game's.
int Main(std::span<const std::string_view> args,
         const std::function<void(engine::Engine&)>& registerExtraScenes = nullptr);

}  // namespace app
