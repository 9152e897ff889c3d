/*
 * Covers the layer name table, the folder asset paths are joined to, and the pausing of scenes.
 * The tests change an engine service through its public members and read the result back; the
 * pause test steps fixed frames by hand to tell game time from real time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

TEST(LayerNames, TheEngineNamesItsOwnLayersAndTheLayersAboveNameTheRest) {
    Engine engine;
    LayerNames& names = engine.layerNames;
    EXPECT_EQ(names.Find("Default"), layers::Default);
    EXPECT_EQ(names.Find("Ignore Raycast"), layers::IgnoreRaycast);
    EXPECT_EQ(names.Find("UI"), layers::UI);
    EXPECT_EQ(names.Find("Markers"), -1) << "nothing names a layer the engine does not use";
    EXPECT_EQ(names.Name(8), "");

    EXPECT_TRUE(names.Set(8, "Markers"));
    EXPECT_EQ(names.Find("Markers"), 8);
    EXPECT_EQ(names.Name(8), "Markers");
    // The nearest values on either side of the valid slots, 0 to kCount - 1: the write must be
    // refused and the read give an empty name.
    for (int outside : {-1, layers::kCount}) {
        EXPECT_FALSE(names.Set(outside, "Nowhere")) << outside;
        EXPECT_EQ(names.Name(outside), "") << outside;
    }
    EXPECT_EQ(names.Find("Nowhere"), -1);
    EXPECT_EQ(names.Find(""), -1) << "an unnamed layer is not found by the empty name";
}

TEST(AssetFolder, FilesAreFoundUnderTheFolderTheAppNames) {
    EXPECT_EQ(AssetPath("maps/dust.map"), "assets/maps/dust.map") << "without an engine: ./assets";
    Engine engine;
    EXPECT_EQ(AssetPath("maps/dust.map"), "assets/maps/dust.map");
    engine.assets.SetRoot("/opt/game/data");
    EXPECT_EQ(AssetPath("fonts/a.ttf"), "/opt/game/data/fonts/a.ttf");
}

namespace {
struct Counter : Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};
struct FrameCounter : Subsystem {
    int begun = 0;
    void BeginFrame(Engine&) override { ++begun; }
};
}  // namespace

TEST(PausedScenes, RealTimePassesAndSubsystemsRunWhileNothingInTheScenesDoes) {
    Engine engine;
    auto& frames = engine.Add(std::make_unique<FrameCounter>());
    auto& counter = engine.activeScene().CreateObject("Counter").AddComponent<Counter>();
    bool invoked = false;
    counter.Invoke([&] { invoked = true; }, 0.1f);
    bool paused = false;
    // The condition is a function, so flipping the captured flag between frames pauses and resumes
    // with no further call.
    engine.PauseScenesWhile([&] { return paused; });

    engine.RunFixedFrames(2);
    paused = true;
    engine.RunFixedFrames(30);
    EXPECT_TRUE(engine.scenesPaused());
    EXPECT_EQ(counter.updates, 2);
    EXPECT_FALSE(invoked) << "a delayed call waits in game time";
    EXPECT_NEAR(engine.time.time, 2 * kFixedFrameSeconds, 1e-9);
    EXPECT_NEAR(engine.time.unscaledTime, 32 * kFixedFrameSeconds, 1e-9);
    EXPECT_EQ(engine.time.deltaTime, 0.0f);
    EXPECT_EQ(frames.begun, 32);

    paused = false;
    // 2 frames before the pause and 6 after it make 8, about 0.133 s of game time, so the 0.1 s
    // call has come due.
    engine.RunFixedFrames(6);
    EXPECT_FALSE(engine.scenesPaused());
    EXPECT_EQ(counter.updates, 8);
    EXPECT_TRUE(invoked);
}
