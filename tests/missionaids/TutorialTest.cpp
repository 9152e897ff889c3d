/*
 * Drives the in-game tutorial with simulated taps and game time, then checks which controls and
 * instruction panels are active. The fixture registers a scene builder under one map name; each
 * load runs it again, refills the lookup maps and wires the widgets into an InstructionController.
 * Tests call Load first, because control, panel, player and range are filled only there, and then
 * work through Touch, Seconds and Shown. The stored "Instr" value decides whether a load starts
 * the tutorial or leaves the controls as the scene built them.
 */
#include <map>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/mission/InstructionController.h"
#include "game/mission/ShootingRange.h"
#include "tests/missionaids/AidsFixture.h"

using engine::GameObject;

namespace {

// The tutorial on plain widgets: one control per step key along the top, instruction panels,
// the HUD backgrounds and the skip button.
class TutorialFixture : public AidsFixture {
protected:
    static constexpr const char* kKeys[] = {"Move", "Rotate", "cronch", "jump", "shoot",   "reload",
                                            "pick", "switch", "zoom",   "run",  "grenade", "health"};
    std::map<std::string, GameObject*> control;  // by step key
    std::map<std::string, GameObject*> panel;    // by field name
    InstructionController* tutorial = nullptr;
    GameObject *player = nullptr, *range = nullptr;
    int loads = 0;

    // Only registers the builder under the same name as the static level name; nothing is built
    // until Load. A test can therefore still change the store first, as the finished-tutorial test
    // does.
    void SetUp() override {
        LevelSelection_Script::loadedLevelName = "Only_de_test";
        engine.RegisterScene("Only_de_test", [this](engine::Scene& s) { BuildScene(s); });
    }
    // A failed ASSERT_TRUE returns from this helper only, so the calling test would run on with
    // null pointers. The extra frame lets the new components run once before a test looks at them.
    void Load() {
        ASSERT_TRUE(engine.LoadSceneNow("Only_de_test"));
        Frames(1);
    }
    // Runs again on each load, so pointers a test took from an earlier scene must not be used
    // after a reload; the fields here then name the new objects.
    void BuildScene(engine::Scene& s) {
        ++loads;
        control.clear();
        panel.clear();
        player = &s.CreateObject("FPS Player");
        // Far from the practice spot at (-3, 0, 8), so the position alone tells whether the player
        // was moved there.
        player->transform().SetPosition({50, 0, 50});
        range = &s.CreateObject("ShootingRange");
        auto& spot = s.CreateObject("playerPoint", range);
        spot.transform().SetPositionAndRotation({-3, 0, 8}, engine::EulerDegrees(0, 180, 0));
        auto& sr = range->AddComponent<ShootingRange>();
        sr.playerPostion = player;
        sr.playerPoint = &spot;

        auto& canvas = s.CreateObject("Instructions");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>(engine::Rect{0, 0, 1280, 720});
        canvas.AddComponent<engine::GraphicRaycaster>();
        float x = 0;
        // Widgets are 90 wide and placed 100 apart, so neighbours never overlap and a tap on a
        // centre meets one control. The twelfth control spans x 1100 to 1190, still inside the
        // 1280 canvas.
        auto widget = [&](const std::string& name, float y) -> GameObject& {
            auto& o = s.CreateObject(name, &canvas);
            o.AddComponent<engine::RectTransform>(engine::Rect{x, y, 90, 90});
            o.AddComponent<engine::Image>(glm::vec4(1));
            x += 100;
            return o;
        };
        for (const char* key : kKeys) control[key] = &widget(key, 0);
        x = 0;
        for (const char* name : {"pauseBtn", "autoFire", "enemyCountBg", "timerBg"})
            panel[name] = &widget(name, 200);
        auto& skip = widget("Procced", 200);
        // Looked up under the field name, although the object itself is called Procced.
        panel["skipBtn"] = &skip;
        for (const char* name : {"moveObj", "rotateObj", "cronchObj", "jumpObj", "grenadeObj", "shootObj",
                                 "pickObj", "reloadObj", "zoomObj", "switchObj", "runObj", "thanksObj"}) {
            auto& p = s.CreateObject(name, &canvas);
            // Panels start inactive, so one that is shown later was switched on by the controller.
            p.SetActive(false);
            panel[name] = &p;
        }
        tutorial = &canvas.AddComponent<InstructionController>();
        auto& t = *tutorial;
        // Since t is itself a reference, the capture refers to the component and stays valid after
        // BuildScene returns.
        skip.AddComponent<engine::Button>().AddListener([&t] { t.Procced(); });
        t.moveObj = panel["moveObj"], t.rotateObj = panel["rotateObj"], t.cronchObj = panel["cronchObj"];
        t.jumpObj = panel["jumpObj"], t.grenadeObj = panel["grenadeObj"], t.shootObj = panel["shootObj"];
        t.pickObj = panel["pickObj"], t.reloadObj = panel["reloadObj"], t.zoomObj = panel["zoomObj"];
        t.switchObj = panel["switchObj"], t.runObj = panel["runObj"], t.thanksObj = panel["thanksObj"];
        t.moveBtn = control["Move"], t.rotateBtn = control["Rotate"], t.cronchBtn = control["cronch"];
        t.jumpBtn = control["jump"], t.grenadeBtn = control["grenade"], t.shootBtn = control["shoot"];
        t.pickBtn = control["pick"], t.reloadBtn = control["reload"], t.zoomBtn = control["zoom"];
        t.switchBtn = control["switch"], t.runBtn = control["run"], t.healthBtn = control["health"];
        t.autoFire = panel["autoFire"], t.pauseBtn = panel["pauseBtn"], t.skipBtn = &skip;
        t.enemyCountBg = panel["enemyCountBg"], t.timerBg = panel["timerBg"];
    }
    // Taps the middle of the object's rectangle and runs one frame so that the tap is handled on
    // return. The object needs a RectTransform, which the instruction panels do not have.
    void Touch(const GameObject& o) {
        const auto r = o.GetComponent<engine::RectTransform>()->WorldRect();
        input.QueueTap(r.center());
        Frames(1);
    }
    // Looks among the controls first, then the panels; a name in neither makes at() throw. It
    // reads the object's own flag, not that of its parents.
    bool Shown(const char* name) {
        auto it = control.find(name);
        return (it != control.end() ? it->second : panel.at(name))->activeSelf();
    }
};

}  // namespace

// The builder leaves the controls active and moveObj inactive, so both the hiding and the showing
// checked here are the controller's work.
TEST_F(TutorialFixture, NewPlayerSeesOnlyMovementAndSkip) {
    Load();
    EXPECT_TRUE(Shown("moveObj"));
    EXPECT_TRUE(Shown("Move"));
    EXPECT_TRUE(Shown("skipBtn"));
    for (const char* hidden :
         {"rotateObj", "Rotate", "cronch", "jump", "run", "shoot", "reload", "switch", "zoom", "pick",
          "grenade", "autoFire", "health", "pauseBtn", "enemyCountBg", "timerBg"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // The practice area takes the player to its spot.
    EXPECT_EQ(player->transform().position(), glm::vec3(-3, 0, 8));
    EXPECT_TRUE(range->activeSelf());
}

TEST_F(TutorialFixture, TenTouchesWalkThroughEveryStep) {
    Load();
    struct Step {
        const char* key;
        double wait;
        const char* hides;
        const char* reveals;  // a control, or none for the last step
        const char* shows;
    };
    // The order of the rows matters: each step's control is hidden until the row before it reveals
    // it, and a tap on a hidden control does nothing.
    for (auto [key, wait, hides, reveals, shows] : {
             Step{"Move", 3, "moveObj", "Rotate", "rotateObj"},
             Step{"Rotate", 4, "rotateObj", "cronch", "cronchObj"},
             Step{"cronch", 2, "cronchObj", "jump", "jumpObj"},
             Step{"jump", 2, "jumpObj", "shoot", "shootObj"},
             Step{"shoot", 3, "shootObj", "reload", "reloadObj"},
             Step{"reload", 2, "reloadObj", "pick", "pickObj"},
             Step{"pick", 2, "pickObj", "switch", "switchObj"},
             Step{"switch", 2, "switchObj", "zoom", "zoomObj"},
             Step{"zoom", 2, "zoomObj", "run", "runObj"},
             Step{"run", 2, "runObj", nullptr, "thanksObj"},
         }) {
        Touch(*control[key]);
        // Brackets the change: for Move the old panel must still stand 2.9 s after the touch and
        // be gone at 3.05 s.
        Seconds(wait - 0.1);
        EXPECT_TRUE(Shown(hides)) << key;
        EXPECT_FALSE(Shown(shows)) << key;
        Seconds(0.15);
        EXPECT_FALSE(Shown(hides)) << key;
        EXPECT_TRUE(Shown(shows)) << key;
        // The run row has no control to reveal, and Shown would build a std::string from the null
        // pointer.
        if (reveals) {
            EXPECT_TRUE(Shown(reveals)) << key;
        }
    }
    EXPECT_FALSE(Shown("grenade"));
    EXPECT_FALSE(Shown("health"));
}

TEST_F(TutorialFixture, OnlyBeganTouchesOnShownControlsStartASteps) {
    Load();
    // The look control is still hidden: the raycast never reaches it.
    Touch(*control["Rotate"]);
    // Longer than the 4 s wait of the Rotate step, so a step started by mistake would show by now.
    Seconds(5);
    EXPECT_FALSE(Shown("cronchObj"));
    // A touch that moves or ends without beginning in this frame starts nothing.
    const glm::vec2 move = control["Move"]->GetComponent<engine::RectTransform>()->WorldRect().center();
    input.QueueTouch(0, move, engine::TouchPhase::Moved);
    Frames(1);
    input.QueueTouch(0, move, engine::TouchPhase::Ended);
    Seconds(4);
    EXPECT_TRUE(Shown("moveObj"));
    EXPECT_FALSE(Shown("Rotate"));
    // Two touches within the wait end the same as one.
    Touch(*control["Move"]);
    Seconds(1);
    Touch(*control["Move"]);
    // 3.1 s after the second touch and 4.1 s after the first, so the 3 s wait is over whichever
    // touch it counts from. Only one step may have been taken.
    Seconds(3.1);
    EXPECT_FALSE(Shown("moveObj"));
    EXPECT_TRUE(Shown("Rotate"));
    EXPECT_TRUE(Shown("rotateObj"));
}

TEST_F(TutorialFixture, HealthFinishesLikeRunEvenWithTheRunPanelHidden) {
    Load();
    // The tutorial hides this control and no step reveals it, so the test switches it on to make
    // it tappable.
    control["health"]->SetActive(true);
    Touch(*control["health"]);
    Seconds(2.1);
    EXPECT_FALSE(Shown("runObj"));
    EXPECT_TRUE(Shown("thanksObj"));
}

TEST_F(TutorialFixture, SkipStoresTheTutorialAsDoneAndReloadsTheMap) {
    Load();
    ASSERT_EQ(loads, 1);
    Touch(*panel["skipBtn"]);
    Frames(2);
    EXPECT_EQ(store.GetInt("Instr"), 1);
    EXPECT_EQ(loads, 2);
    // The real mission: no practice area, and the controls keep their scene state.
    EXPECT_FALSE(range->activeSelf());
    EXPECT_EQ(player->transform().position(), glm::vec3(50, 0, 50));
    for (const char* shown : {"Move", "Rotate", "shoot", "pauseBtn", "timerBg"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_FALSE(Shown("moveObj"));
}

TEST_F(TutorialFixture, FinishedTutorialLeavesTheSceneAsItIs) {
    // Has to be stored before Load, since the state of the controls is settled while the scene
    // starts.
    store.SetInt("Instr", 1);
    Load();
    EXPECT_FALSE(range->activeSelf());
    EXPECT_FALSE(Shown("moveObj"));
    EXPECT_TRUE(Shown("cronch"));
    EXPECT_TRUE(Shown("enemyCountBg"));
    // Touches still start steps: the dispatch does not depend on the key.
    Touch(*control["jump"]);
    Seconds(2.1);
    EXPECT_TRUE(Shown("shootObj"));
}
