// The frame's passes visit only the components that take part in them (waiting to start, updating,
// drawing GUI, stepping delayed calls and sequences) yet behave as a walk over every component of the
// scene in scene order, whatever the components do to each other during the walk.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Notes its start and updates; `onStart` and `onUpdate` let a test act on other objects in the middle
// of a pass.
struct Script : Component {
    Events* events = nullptr;
    std::string label;
    std::function<void()> onStart, onUpdate;
    void OnStart() override {
        events->push_back(label + ":start");
        if (onStart) onStart();
    }
    void OnUpdate() override {
        events->push_back(label + ":update");
        if (onUpdate) onUpdate();
    }
};

// A part without steps of its own, as renderers and colliders are.
struct Data : Component {};

struct Fixture {
    Events events;  // outlives the engine, whose teardown still records
    Engine engine;

    Script& Add(GameObject& object, std::string label) {
        auto& script = object.AddComponent<Script>();
        script.events = &events;
        script.label = std::move(label);
        return script;
    }
    GameObject& Object(const std::string& name) { return engine.activeScene().CreateObject(name); }
    Events Frame() {
        events.clear();
        engine.RunFrame(kFixedFrameSeconds);
        return events;
    }
};

}  // namespace

TEST(FramePasses, AnObjectSwitchedOnMidFrameUpdatesThenOnlyIfThePassHasNotPassedIt) {
    Fixture f;
    auto& early = f.Object("early");
    auto& middle = f.Object("middle");
    auto& late = f.Object("late");
    f.Add(early, "early");
    auto& switcher = f.Add(middle, "middle");
    f.Add(late, "late");
    f.Frame();
    early.SetActive(false);
    late.SetActive(false);
    switcher.onUpdate = [&] {
        early.SetActive(true);
        late.SetActive(true);
    };
    EXPECT_EQ(f.Frame(), (Events{"middle:update", "late:update"}));
    switcher.onUpdate = nullptr;
    EXPECT_EQ(f.Frame(), (Events{"early:update", "middle:update", "late:update"}));
}

TEST(FramePasses, ComponentsSwitchedOffOrDestroyedAheadOfThePassAreSkipped) {
    Fixture f;
    auto& first = f.Object("first");
    auto& second = f.Object("second");
    auto& third = f.Object("third");
    auto& killer = f.Add(first, "first");
    auto& disabled = f.Add(second, "second");
    f.Add(third, "third");
    f.Frame();
    killer.onUpdate = [&] {
        disabled.SetEnabled(false);
        f.engine.activeScene().Destroy(third);
    };
    EXPECT_EQ(f.Frame(), (Events{"first:update"}));
    killer.onUpdate = [&] {
        // Off and on again within the pass: still one update, not two.
        disabled.SetEnabled(false);
        disabled.SetEnabled(true);
        disabled.SetEnabled(false);
        disabled.SetEnabled(true);
    };
    EXPECT_EQ(f.Frame(), (Events{"first:update", "second:update"}));
}

TEST(FramePasses, ComponentsAddedDuringAFrameStartInTheNextInTheirPlaceInSceneOrder) {
    Fixture f;
    auto& first = f.Object("first");
    auto& second = f.Object("second");
    auto& adder = f.Add(first, "first");
    f.Add(second, "second");
    adder.onStart = [&] { f.Add(second, "added-at-start"); };
    EXPECT_EQ(f.Frame(), (Events{"first:start", "second:start", "first:update", "second:update"}));
    adder.onUpdate = [&] {
        f.Add(second, "added-late");
        f.Add(first, "added-early");
        adder.onUpdate = nullptr;
    };
    EXPECT_EQ(f.Frame(),
              (Events{"added-at-start:start", "first:update", "second:update", "added-at-start:update"}));
    // A component belongs after the others of its object and before any later object's.
    EXPECT_EQ(f.Frame(),
              (Events{"added-early:start", "added-late:start", "first:update", "added-early:update",
                      "second:update", "added-at-start:update", "added-late:update"}));
}

TEST(FramePasses, InactiveObjectsAndPartsWithoutStepsAreOnNoPass) {
    Fixture f;
    auto& scene = f.engine.activeScene();
    for (int i = 0; i < 100; ++i) {
        auto& o = f.Object("off" + std::to_string(i));
        f.Add(o, "off");
        o.AddComponent<Data>();
        o.SetActive(false);
    }
    auto& on = f.Object("on");
    f.Add(on, "on");
    on.AddComponent<Data>();
    f.Frame();
    EXPECT_EQ(f.Frame(), (Events{"on:update"}));
    EXPECT_EQ(scene.updatingCount(), 1u) << "a part without an update leaves the pass after its first";
    EXPECT_EQ(scene.guiCount(), 0u);
    EXPECT_EQ(scene.startingCount(), 0u);
    on.SetActive(false);
    EXPECT_EQ(scene.updatingCount(), 0u);
}

TEST(FramePasses, DelayedCallsAndSequencesAreSteppedOnlyWhileTheyHaveWork) {
    Fixture f;
    auto& scene = f.engine.activeScene();
    auto& first = f.Object("first");
    auto& second = f.Object("second");
    auto& caller = f.Add(first, "first");
    auto& callee = f.Add(second, "second");
    f.Frame();
    EXPECT_EQ(scene.steppingCount(), 0u);
    // A call scheduled by an earlier component's call, due at once, runs in the same pass; calls on an
    // inactive object still come due.
    second.SetActive(false);
    caller.Invoke([&] { callee.Invoke([&] { f.events.push_back("second:called"); }, 0.0f); }, 0.1f);
    f.engine.RunFixedFrames(5);
    EXPECT_EQ(scene.steppingCount(), 1u);
    EXPECT_EQ(f.Frame(), (Events{"first:update", "second:called"}));
    EXPECT_EQ(scene.steppingCount(), 0u);
}

TEST(FramePasses, ObjectsThatSurviveASceneLoadKeepStepping) {
    Fixture f;
    f.engine.RegisterScene("A", [&](Scene& s) {
        f.Add(s.CreateObject("menu"), "menu");
        auto& ads = s.CreateObject("ads");
        ads.DontDestroyOnLoad();
        f.Add(s.CreateObject("banner", &ads), "banner");
        f.Add(ads, "ads").Invoke([&] { f.events.push_back("ads:called"); }, 0.5f);
    });
    f.engine.RegisterScene("B", [&](Scene& s) { f.Add(s.CreateObject("map"), "map"); });
    f.engine.LoadSceneNow("A");
    f.Frame();
    f.engine.LoadScene("B");
    f.Frame();
    // The survivors now live in the persistent scene, whose passes come first, root before child.
    EXPECT_EQ(f.Frame(), (Events{"map:start", "ads:update", "banner:update", "map:update"}));
    f.engine.RunFixedFrames(30);
    EXPECT_NE(std::find(f.events.begin(), f.events.end(), "ads:called"), f.events.end());
}
