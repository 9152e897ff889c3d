/*
 * Runs the whole game in a harness with the console overlay added and drives it two ways. Lines
 * handed straight to app::RunConsoleLine show what a typed command answers. Keys queued on
 * engine::Input travel through real frames, so the tests see whether the overlay or the game's
 * controls get them. Scenario lines set up the state and check it afterwards.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/input/Input.h"
#include "engine/platform/ConsoleOverlay.h"
#include "engine/store/SettingsStore.h"
#include "tests/quality/GameHarness.h"

namespace {

using engine::Key;

// The game with the in-game console where a window puts it: after input, before the game's controls.
struct ConsoleGame {
    quality::ScratchDir dir;
    engine::ConsoleOverlay* overlay = nullptr;
    // Comes after dir and overlay because members are initialised in declaration order: it needs
    // dir.path(), and its callback stores into overlay.
    quality::GameHarness game{
        dir.path(), 1, [this](engine::Engine& e) {
            e.Add(std::make_unique<engine::Input>());
            overlay = &e.Add(std::make_unique<engine::ConsoleOverlay>());
            overlay->SetRunner([&e](const std::string& line) { return app::RunConsoleLine(e, line); });
        }};
    // Takes two frames, one with the key down and one with it up, so a second press of the same
    // key is a new edge.
    void Press(Key key) {
        auto& input = game.engine().Get<engine::Input>();
        input.QueueKey(key, true);
        game.Frames(1);
        input.QueueKey(key, false);
        game.Frames(1);
    }
};

TEST(InGameConsole, TypedLinesRunTheScenarioCommands) {
    ConsoleGame g;
    g.game.console().SetFrameDriver(nullptr);  // the game's own loop runs the frames
    engine::Engine& engine = g.game.engine();
    EXPECT_NE(app::RunConsoleLine(engine, "help").find("kill N"), std::string::npos)
        << "the game's own commands";
    EXPECT_EQ(app::RunConsoleLine(engine, "store set Probe 7"), "ok");
    EXPECT_EQ(engine::Prefs().GetInt("Probe"), 7);
    EXPECT_EQ(app::RunConsoleLine(engine, "expect store Probe 7"), "ok");
    // A failed expectation comes back as text too, naming the wanted and the found value.
    EXPECT_EQ(app::RunConsoleLine(engine, "expect store Probe 8"), "expected store Probe 8 got 7");
    EXPECT_NE(app::RunConsoleLine(engine, "values").find("TotalEnemies"), std::string::npos);
    EXPECT_EQ(app::RunConsoleLine(engine, "frames 3"), "frames runs in scenario files only");
    EXPECT_EQ(app::RunConsoleLine(engine, "fly away"), "unknown command 'fly'");
    EXPECT_FALSE(engine.quitRequested);
    app::RunConsoleLine(engine, "quit");
    EXPECT_TRUE(engine.quitRequested);
}

TEST(InGameConsole, TheEscapeThatClosesItDoesNotResumeAPausedGame) {
    ConsoleGame g;
    for (const char* line : {"adnet fill 0", "store set Instr 1", "load Only_de_dust",
                             "press Objective-Panel/Start", "press GamePlayPanel/Pause"})
        ASSERT_TRUE(g.game.Run(line).ok) << line;
    ASSERT_TRUE(g.game.Run("expect active Pause-Panel").ok);

    g.Press(Key::Backquote);
    ASSERT_TRUE(g.overlay->open());
    g.Press(Key::D);  // typed into the console, not a step to the right
    g.Press(Key::Escape);
    EXPECT_FALSE(g.overlay->open());
    // Extra frames give a late resume time to show before the panel and the time scale are
    // checked.
    g.game.Frames(2);
    EXPECT_TRUE(g.game.Run("expect active Pause-Panel").ok);
    EXPECT_TRUE(g.game.Run("expect timescale 0").ok);

    g.Press(Key::Escape);  // with the console closed, Escape resumes as always
    EXPECT_TRUE(g.game.Run("expect inactive Pause-Panel").ok);
}

}  // namespace
