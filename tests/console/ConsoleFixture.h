#pragma once
#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/console/ConsoleTestScenes.h"

// An engine with the console's test scene built and no frame run, as a scenario starts.
struct ConsoleFixture : ::testing::Test {
    engine::Engine engine;
    engine::Input& input = engine.Add(std::make_unique<engine::Input>());
    engine::UiEventSystem& events = engine.Add(std::make_unique<engine::UiEventSystem>());
    engine::SettingsStore& store = engine.Add(engine::SettingsStore::InMemory());
    engine::Console& console = engine.Add(std::make_unique<engine::Console>(engine));
    app::HeadlessRuntime runtime;

    void SetUp() override {
        RegisterConsoleTestScenes(engine);
        engine.LoadSceneNow("ConsoleTest");
    }
    // Runs a line as a scenario does, with frames available.
    engine::CommandResult Run(std::string_view line) {
        console.SetFrameDriver(&runtime);
        auto result = console.Execute(line);
        console.SetFrameDriver(nullptr);
        return result;
    }
};
