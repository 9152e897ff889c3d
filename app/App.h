#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/core/Engine.h"

namespace app {

// An engine with every subsystem the game runs on, in main-loop order: input, UI events, screen,
// GUI draw list, audio (silent until a window brings sound), the settings store (in the data dir),
// the console.
std::unique_ptr<engine::Engine> CreateEngine(const Options& options);

// The runtime the options ask for; none (and why) when it can't start.
std::unique_ptr<Runtime> CreateRuntime(const Options& options, std::string& error);

// The whole program: options, engine, scenes, boot scene, then a scenario or play.
// `registerExtraScenes` lets test programs add their own scenes to the game's.
int Main(std::span<const std::string_view> args,
         const std::function<void(engine::Engine&)>& registerExtraScenes = nullptr);

}  // namespace app
