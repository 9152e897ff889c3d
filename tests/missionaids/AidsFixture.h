#pragma once
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiEventSystem.h"

// An engine with input, UI events, the GUI, sound and an in-memory store; each test builds its map
// scene with a builder, so scripts see their fields filled before they are created.
class AidsFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Input& input = engine.Add(std::make_unique<engine::Input>());
    engine::UiEventSystem& events = engine.Add(std::make_unique<engine::UiEventSystem>());
    engine::GuiDrawList& gui = engine.Add(std::make_unique<engine::GuiDrawList>());
    engine::Screen& screen = engine.Add(std::make_unique<engine::Screen>());
    engine::SettingsStore& store = engine.Add(engine::SettingsStore::InMemory());
    engine::AudioSystem& audio = engine.Add(std::make_unique<engine::AudioSystem>());

    void Build(std::function<void(engine::Scene&)> builder, const char* name = "Only_de_test") {
        engine.RegisterScene(name, std::move(builder));
        ASSERT_TRUE(engine.LoadSceneNow(name));
    }
    void Frames(int n) { engine.RunFixedFrames(n); }
    // Runs frames until `seconds` of game time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};
