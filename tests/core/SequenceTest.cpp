/*
 * Tests sequences, coroutines that a component starts and the engine resumes frame by frame,
 * together with delayed calls, which run on the same game time. The fixture loads a scene with one
 * object and a Typist whose marks carry frame numbers, so a test can tell exactly when each step
 * ran. A frame is a sixtieth of a second here, so Wait(1.0) takes 60 frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Typist : Component {
    std::vector<std::pair<std::int64_t, std::string>> marks;
    // Takes the frame number from the current engine, so an Engine must be alive whenever a step
    // runs.
    void Mark(std::string what) { marks.emplace_back(Engine::Current().time.frameCount, std::move(what)); }
    Sequence Steps() {
        Mark("begin");
        co_await Wait(1.0);
        Mark("after 1s");
        co_await NextFrame();
        Mark("next frame");
        co_await Wait(0.5);
        Mark("end");
    }
};

struct Fixture {
    Engine engine;
    Typist* typist = nullptr;
    GameObject* object = nullptr;
    Fixture() {
        // The builder captures this and fills in the pointers during LoadSceneNow, so the fixture
        // must stay where it was constructed.
        engine.RegisterScene("S", [this](Scene& s) {
            object = &s.CreateObject("t");
            typist = &object->AddComponent<Typist>();
        });
        engine.LoadSceneNow("S");
    }
};

}  // namespace

TEST(Sequence, WaitsCountGameTimeInFixedFrames) {
    Fixture f;
    f.typist->StartSequence(f.typist->Steps());
    ASSERT_EQ(f.typist->marks.size(), 1u);  // runs up to its first wait at once
    f.engine.RunFixedFrames(200);
    using M = std::vector<std::pair<std::int64_t, std::string>>;
    // The waits add up from the frame each one began in: 60 frames for 1 s, one for NextFrame,
    // then 30 for 0.5 s, giving 60, 61 and 91.
    EXPECT_EQ(f.typist->marks, (M{{0, "begin"}, {60, "after 1s"}, {61, "next frame"}, {91, "end"}}));
    EXPECT_EQ(f.typist->RunningSequences(), 0u);
}

TEST(Sequence, HoldsWhileTimeScaleIsZero) {
    Fixture f;
    f.typist->StartSequence(f.typist->Steps());
    f.engine.time.timeScale = 0;
    f.engine.RunFixedFrames(300);
    EXPECT_EQ(f.typist->marks.size(), 1u);
    f.engine.time.timeScale = 1;
    // The 300 frames at zero scale counted nothing, so the full second is still to be waited out.
    f.engine.RunFixedFrames(60);
    EXPECT_EQ(f.typist->marks.size(), 2u);
}

TEST(Sequence, StopsWhenOwnerIsDeactivatedOrDestroyed) {
    Fixture f;
    f.typist->StartSequence(f.typist->Steps());
    f.typist->StartSequence(f.typist->Steps());
    EXPECT_EQ(f.typist->RunningSequences(), 2u);
    f.object->SetActive(false);
    // Switching the object back on does not revive the dropped sequences.
    f.object->SetActive(true);
    f.engine.RunFixedFrames(200);
    EXPECT_EQ(f.typist->marks.size(), 2u);  // only the two "begin" marks

    f.typist->StartSequence(f.typist->Steps());
    f.engine.activeScene().Destroy(*f.object);
    f.engine.RunFixedFrames(200);  // the frame is freed with its owner; nothing dangles
}

TEST(Sequence, ASequenceMayHideItsOwnObject) {
    Fixture f;
    struct Closer : Component {
        int after = 0;
        Sequence Close() {
            co_await Wait(0.5);
            gameObject().SetActive(false);
            ++after;  // runs on to its next wait, then is dropped
            co_await NextFrame();
            ++after;
        }
    };
    auto& closer = f.object->AddComponent<Closer>();
    closer.StartSequence(closer.Close());
    f.typist->StartSequence(f.typist->Steps());
    // Closer hides the object at about frame 30, before the Typist's one-second wait is over, so
    // that sequence is dropped too.
    f.engine.RunFixedFrames(60);
    EXPECT_FALSE(f.object->activeSelf());
    EXPECT_EQ(closer.after, 1);
    EXPECT_EQ(closer.RunningSequences(), 0u);
    f.object->SetActive(true);
    closer.StartSequence(closer.Close());
    f.engine.RunFixedFrames(60);
    // The second run adds one. A count of 3 would mean the first run had been resumed past its
    // NextFrame.
    EXPECT_EQ(closer.after, 2);
    EXPECT_EQ(f.typist->marks.size(), 1u);
}

TEST(Sequence, ASequenceThatHidesItsOwnObjectEndsAtItsNextWait) {
    struct Closer : Component {
        int steps = 0;
        Sequence Close() {
            ++steps;
            co_await Wait(0.5);
            gameObject().SetActive(false);
            ++steps;  // runs on to the next wait
            co_await Wait(0.5);
            ++steps;
        }
    };
    Fixture f;
    auto& closer = f.object->AddComponent<Closer>();
    closer.StartSequence(closer.Close());
    f.engine.RunFixedFrames(120);
    EXPECT_EQ(closer.steps, 2);
    EXPECT_EQ(closer.RunningSequences(), 0u);
}

TEST(Sequence, DelayedCallsRunOnceInGameTime) {
    Fixture f;
    int calls = 0;
    f.typist->Invoke([&] { ++calls; }, 1.0f);
    // Adding 10 here and 1 above lets a single total show which call ran and how often: 10 after
    // half a second, 11 after a full one.
    f.typist->OnMessage("Go_Go_Go", [&](const MessageArg&) { calls += 10; });
    f.typist->Invoke("Go_Go_Go", 0.5f);
    f.engine.RunFixedFrames(29);
    EXPECT_EQ(calls, 0);
    f.engine.RunFixedFrames(1);
    EXPECT_EQ(calls, 10);
    f.engine.RunFixedFrames(30);
    EXPECT_EQ(calls, 11);
    f.engine.RunFixedFrames(100);
    EXPECT_EQ(calls, 11);
}

TEST(Sequence, ErrorInsideASequenceIsLoggedNotThrown) {
    Fixture f;
    struct Thrower : Component {
        Sequence Boom() {
            // Waiting first makes the throw happen while the engine steps the sequence, not inside
            // StartSequence.
            co_await NextFrame();
            throw std::runtime_error("bad data");
        }
    };
    auto& t = f.object->AddComponent<Thrower>();
    t.StartSequence(t.Boom());
    f.engine.RunFixedFrames(2);
    EXPECT_TRUE(f.engine.log.Contains("sequence stopped by an error: bad data"));
}
