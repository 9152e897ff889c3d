/*
 * Exercises the console one line at a time on the fixture's test scene. Parse only checks a line,
 * Execute parses and runs it, and the fixture's Run does the same with a frame driver set for the
 * length of that line. Effects are then read from the engine, the store, the input or the result
 * message. Tests that call Execute directly therefore also show what happens when no frames can be
 * run.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "tests/console/ConsoleFixture.h"

using namespace engine;

TEST_F(ConsoleFixture, ParseChecksCommandNamesAndArguments) {
    struct Case {
        const char* line;
        const char* error;  // a piece of the error; empty when the line parses
    };
    // The cases cover two-word commands such as "store set", optional arguments such as the
    // tolerance of "expect value", and each kind of argument check. An unknown second word is
    // reported together with the first, as in 'expect colour'.
    for (auto [line, error] : {
             Case{"expect store coins 500", ""},
             Case{"expect value speed 2.5 0.1", ""},
             Case{"toggle Music off", ""},
             Case{"key Escape", ""},
             Case{"touch 640.5 -10", ""},
             Case{"# only a comment", ""},
             Case{"explode", "unknown command 'explode'"},
             Case{"expect colour Title red", "unknown command 'expect colour'"},
             Case{"store set coins", "too few arguments"},
             Case{"store set coins 5 6", "too many arguments"},
             Case{"store set coins five", "'five' is not a whole number"},
             Case{"frames -1", "'-1' is negative"},
             Case{"wait soon", "'soon' is not a number"},
             Case{"toggle Music maybe", "'maybe' is not one of on|off"},
             Case{"key Shift", ""},
             Case{"key Meta", "'Meta' is not a key name"},
             Case{"pad RT", ""},
             Case{"pad Z", "'Z' is not a gamepad button"},
             Case{"pad stick left 0 1", ""},
             Case{"pad stick middle 0 1", "'middle' is not one of left|right"},
             Case{"click 640 360 right", ""},
             Case{"expect value speed fast -1", "'-1' is negative"},
             Case{R"(expect text Title "open)", "quoted text is not closed"},
         }) {
        auto parsed = console.Parse(line);
        if (*error == '\0')
            EXPECT_TRUE(parsed.ok()) << line << ": " << parsed.error;
        else
            EXPECT_NE(parsed.error.find(error), std::string::npos) << line << ": " << parsed.error;
    }
}

TEST_F(ConsoleFixture, RegisteredCommandsParseRunAndShowInHelp) {
    std::vector<std::string> seen;
    // The usage text is more than help: its N makes the console demand a number, so "lots" is
    // refused at parsing. The handler gets the arguments without the command name, with quotes
    // already removed, so a[0] is Soldier 2.
    console.RegisterCommand("damage", "NAME N", "hurt an enemy", [&](Console::Args a) {
        seen.assign(a.begin(), a.end());
        return CommandResult::Ok("hurt " + a[0]);
    });
    EXPECT_FALSE(console.Parse("damage Soldier lots").ok());
    auto result = console.Execute(R"(damage "Soldier 2" 30)");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "hurt Soldier 2");
    EXPECT_EQ(seen, (std::vector<std::string>{"Soldier 2", "30"}));
    EXPECT_NE(console.HelpText().find("damage NAME N  - hurt an enemy\n"), std::string::npos);
    console.RegisterCommand("boom", "", "",
                            [](Console::Args) -> CommandResult { throw std::runtime_error("bang"); });
    EXPECT_EQ(console.Execute("boom").message, "boom: bang");  // a throwing handler fails the line, no more
    // Run takes a command already split into name and arguments, so it has to check the count
    // itself; here the value for the key is missing.
    EXPECT_FALSE(console.Run({"store set", {"coins"}}).ok);    // checked even when not parsed
}

TEST_F(ConsoleFixture, ValuesReadAndWriteInTheirOwnType) {
    int counter = 3;
    bool flag = false;
    std::string title = "Hunt";
    double readOnly = 0.5;
    // The console works on the variable itself, not on a copy: "set counter 12" changes the local
    // counter, as checked below. The last argument says whether "set" may write.
    console.RegisterVariable("counter", counter, true);
    console.RegisterVariable("flag", flag, true);
    console.RegisterVariable("title", title, true);
    console.RegisterVariable("half", readOnly, false);
    struct Case {
        const char* line;
        bool ok;
    };
    // A refused line leaves the variable alone, so counter still holds 12 after 2.5 and x are
    // turned down. A read-only value and an unregistered name are refused too.
    for (auto [line, ok] :
         {Case{"set counter 12", true}, Case{"set counter 2.5", false}, Case{"set counter x", false},
          Case{"set flag on", true}, Case{"set flag maybe", false}, Case{R"(set title "Big game")", true},
          Case{"set half 1", false}, Case{"set nothing 1", false}})
        EXPECT_EQ(console.Execute(line).ok, ok) << line;
    EXPECT_EQ(counter, 12);
    EXPECT_TRUE(flag);
    EXPECT_EQ(title, "Big game");
    EXPECT_EQ(readOnly, 0.5);
    const std::string listed = console.Execute("values").message;
    // The listing is sorted by name, so these three follow one another although title was
    // registered before half. A bool is listed as 1 or 0.
    EXPECT_NE(listed.find("counter = 12\nflag = 1\nhalf = 0.5\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\ntitle = Big game\n"), std::string::npos) << listed;
    // Numbers match within a tolerance. With none given 12.0005 still passes for 12, while 13
    // fails below; for half, 0.6 against 0.5 is within the given 0.2.
    for (const char* line :
         {"expect value counter 12", "expect value counter 12.0005", "expect value flag 1",
          "expect value flag true", R"(expect value title "Big game")", "expect value half 0.6 0.2"})
        EXPECT_TRUE(console.Execute(line).ok) << line;
    EXPECT_EQ(console.Execute("expect value counter 13").message, "expected value counter 13 got 12");
    // Text must match whole, and both sides are quoted in the message so that spaces can be seen.
    EXPECT_EQ(console.Execute("expect value title Big").message,
              R"(expected value title "Big" got "Big game")");
    EXPECT_FALSE(console.Execute("expect value flag 0").ok);
    EXPECT_FALSE(console.Execute("expect value missing 0").ok);
    console.UnregisterValue("counter");
    EXPECT_FALSE(console.Execute("expect value counter 12").ok);
}

TEST_F(ConsoleFixture, AKeyGoesDownInTheNextFrameAndUpInTheOneAfter) {
    // The command only queues the key. It runs no frame itself, even with a driver set, so the key
    // is still up until the test runs the next frame.
    ASSERT_TRUE(Run("key Space").ok);
    EXPECT_FALSE(input.GetKey(Key::Space));
    engine.RunFixedFrames(1);
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    engine.RunFixedFrames(1);
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST_F(ConsoleFixture, LogExpectationsCountFromTheLastClear) {
    engine.log.Write("Before");
    EXPECT_TRUE(Run(R"(expect log "Before")").ok);
    ASSERT_TRUE(Run("log clear").ok);
    EXPECT_EQ(Run(R"(expect log "Before")").message, R"(expected log "Before" got no such line)");
    EXPECT_TRUE(Run(R"(expect nolog "Before")").ok);
    // Someone empties the engine's log: what comes after it is still seen.
    engine.log.Clear();
    engine.log.Write("After");
    EXPECT_TRUE(Run(R"(expect log "After")").ok);
}

TEST_F(ConsoleFixture, PressAndToggleActOnlyOnLiveControls) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each refusal gives its own reason, so a scenario's author can tell a hidden control from a
    // missing, locked or wrong one. An object is named in the message as the line named it, path
    // included.
    for (auto [line, message] :
         {Case{"press Close", "'Close' is not active in the hierarchy"},
          Case{"press Nobody", "no object 'Nobody'"}, Case{"press Locked", "'Locked' is not interactable"},
          Case{"press Status", "'Status' has no button"}, Case{"toggle Play on", "'Play' has no toggle"},
          Case{"tap Menu/Close", "'Menu/Close' is not active in the hierarchy"},
          Case{"tap Probe", "'Probe' is not a widget"}}) {
        auto result = Run(line);
        EXPECT_FALSE(result.ok) << line;
        EXPECT_EQ(result.message, message) << line;
    }
    EXPECT_TRUE(Run("press Canvas/Play").ok);
    EXPECT_EQ(store.GetInt("plays"), 1);
    engine.Find("Music")->GetComponent<Toggle>()->SetInteractable(false);
    EXPECT_FALSE(Run("toggle Music on").ok);
    // The toggle's listener would have stored 1, so 0 shows that it never ran.
    EXPECT_EQ(store.GetInt("music"), 0);
}

TEST_F(ConsoleFixture, WithoutAFrameDriverLoadQueuesAndWaitingRefuses) {
    // Execute is called directly, so no driver is set. A load can still be left pending for the
    // engine, but wait and frames have nothing to run frames with and fail.
    auto load = console.Execute("load ConsoleTestNext");
    EXPECT_TRUE(load.ok);
    EXPECT_TRUE(engine.sceneLoadPending());
    EXPECT_FALSE(console.Execute("wait 1").ok);
    EXPECT_FALSE(console.Execute("frames 1").ok);
    EXPECT_FALSE(console.Execute("load Nowhere").ok);
}
