/*
 * Runs whole scenario texts through ScenarioRunner and checks the status, the error text and how
 * far the run got. Most tests let the runner step frames itself through RunText; the last one
 * drives it from outside with StartText and Advance. A "store set" line placed before or after the
 * interesting one serves as a marker, since its key shows whether that line was reached.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine/console/ScenarioRunner.h"
#include "engine/ui/Selectable.h"
#include "tests/console/ConsoleFixture.h"

using namespace engine;

namespace {

struct RunnerFixture : ConsoleFixture {
    std::ostringstream out, err;
    // Makes a new runner for each text, but the engine, the store and the two streams carry over
    // from one run to the next.
    ScenarioStatus RunText(std::string_view text) {
        ScenarioRunner runner(engine, runtime, out, err);
        return runner.RunText(text, "test.scn");
    }
};

}  // namespace

TEST_F(RunnerFixture, AMalformedLineStopsTheRunBeforeAnythingRuns) {
    EXPECT_EQ(RunText("store set ran 1\nframes 5\n\nstore set coins 1 2\n"), ScenarioStatus::Unreadable);
    EXPECT_EQ(store.GetInt("ran"), 0);
    EXPECT_EQ(engine.time.frameCount, 0);
    EXPECT_EQ(err.str(),
              "test.scn:4: cannot parse: store set coins 1 2\ntest.scn:4: too many arguments (usage: store "
              "set KEY INT)\n");
}

TEST_F(RunnerFixture, WaitAndFramesBeyondADayAreMalformedLines) {
    for (const char* line : {"wait 1e30", "wait 86400.5", "frames 5000001", "frames 2147483647"}) {
        // The stream keeps earlier messages, so it is emptied to make sure the match comes from
        // this line.
        err.str("");
        EXPECT_EQ(RunText(std::string("store set ran 1\n") + line + "\n"), ScenarioStatus::Unreadable)
            << line;
        EXPECT_EQ(store.GetInt("ran"), 0) << line;
        EXPECT_NE(err.str().find(line[0] == 'w' ? "test.scn:2: SECONDS must be at most 86400"
                                                : "test.scn:2: N must be at most 5000000"),
                  std::string::npos)
            << err.str();
    }
    // The limits themselves are allowed. These lines are only parsed, since running them would
    // take millions of frames.
    for (const char* line : {"wait 86400", "frames 5000000", "wait 0", "frames 0"})
        EXPECT_TRUE(console.Parse(line).ok()) << line;
}

TEST_F(RunnerFixture, TheFirstFailureEndsTheRunWithItsLine) {
    EXPECT_EQ(RunText("# header\nexpect scene ConsoleTest\nexpect text Status \"Done\"\nstore set after 1\n"),
              ScenarioStatus::Failed);
    EXPECT_EQ(err.str(), "test.scn:3: expected text Status \"Done\" got \"Ready\"\n");
    EXPECT_EQ(store.GetInt("after"), 0);
}

TEST_F(RunnerFixture, QuitAndTheGamesOwnQuitEndTheRunWithTheResultSoFar) {
    // The expectation after quit would fail if it ran, so Passed shows that the run ended there.
    EXPECT_EQ(RunText("store set a 1\nquit\nexpect scene Elsewhere\n"), ScenarioStatus::Passed);
    EXPECT_EQ(store.GetInt("a"), 1);
    engine.Find("Play")->GetComponent<Button>()->AddListener([this] { engine.quitRequested = true; });
    EXPECT_EQ(RunText("press Play\nexpect scene Elsewhere\n"), ScenarioStatus::Passed);
}

TEST_F(RunnerFixture, LoadRunsTheNewScenesFirstFrameAndWaitCountsUnscaledTime) {
    EXPECT_EQ(RunText("load ConsoleTestNext\nexpect log \"Next started\"\n"), ScenarioStatus::Passed)
        << err.str();
    const auto frames = engine.time.frameCount;
    // With the time scale at 0 a wait on scaled time would never end. Half a second at 60 frames a
    // second gives the 30 frames checked below, and zero waits add none.
    engine.time.timeScale = 0.0f;
    EXPECT_EQ(RunText("wait 0.5\n"), ScenarioStatus::Passed);
    EXPECT_EQ(engine.time.frameCount - frames, 30);
    EXPECT_EQ(RunText("wait 0\nframes 0\n"), ScenarioStatus::Passed);
    EXPECT_EQ(engine.time.frameCount - frames, 30);
}

TEST_F(RunnerFixture, AnUnreadableFileIsReported) {
    ScenarioRunner runner(engine, runtime, out, err);
    EXPECT_EQ(runner.RunFile("/nonexistent/dir/x.scn"), ScenarioStatus::Unreadable);
    // A directory exists but cannot be read as a scenario, so it counts as unreadable like a
    // missing path.
    EXPECT_EQ(runner.RunFile(std::filesystem::temp_directory_path()), ScenarioStatus::Unreadable);
    EXPECT_NE(err.str().find("cannot read the scenario file"), std::string::npos);
}

TEST_F(RunnerFixture, SteppedFromOutsideTheRunAsksForTheFramesItsLinesNeedAndNoMore) {
    const std::string_view text =
        "frames 3\nstore set after 1\nload ConsoleTestNext\nwait 0.05\nexpect log \"Next started\"\n";
    const auto before = engine.time.frameCount;
    ASSERT_EQ(RunText(text), ScenarioStatus::Passed) << err.str();
    const auto framesRunByItself = engine.time.frameCount - before;

    // The first run left "after" at 1, so the store is cleared for the loop to see it change.
    store.DeleteAll();
    ScenarioRunner runner(engine, runtime, out, err);
    ASSERT_TRUE(runner.StartText(text, "test.scn"));
    EXPECT_EQ(console.frameDriver(), &runtime) << "the scenario's commands may run frames";
    int asked = 0;
    // Advance runs lines until one needs a frame and then returns true, leaving the frame to the
    // caller. "frames 3" asks at 0, 1 and 2, so "after" is first set when asked is 3.
    for (; runner.Advance(); ++asked) {
        EXPECT_EQ(store.GetInt("after"), asked < 3 ? 0 : 1) << "frame " << asked;
        runtime.StepFrame(engine);
    }
    EXPECT_EQ(asked, framesRunByItself);
    EXPECT_EQ(runner.status(), ScenarioStatus::Passed) << err.str();
    EXPECT_EQ(console.frameDriver(), nullptr) << "the console's driver is put back at the end";
    // Asking again after the end is harmless and still answers false.
    EXPECT_FALSE(runner.Advance());
}
