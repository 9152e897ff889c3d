/*
 * Runs the navigator, the radar and the tutorial together in one small map scene and checks them
 * mainly through the console. The fixture registers a builder with the engine and loads it before
 * each test; finishing or skipping the tutorial makes the engine run that builder again. The
 * object pointers kept in the fixture are refilled by each build, while the load count and the
 * settings store carry on across loads. Tests send touch and tap lines, let fixed frames pass,
 * then read console values, object paths or the store.
 */
#include <map>
#include <string>

#include "engine/console/Console.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/mission/InstructionController.h"
#include "game/mission/MissionLayers.h"
#include "game/mission/Navigation.h"
#include "game/mission/Radar.h"
#include "scenes/NavigatorAndRadar.h"
#include "scenes/Tutorial.h"
#include "tests/missionaids/AidsFixture.h"

using engine::GameObject;

namespace {

// A map scene with the aids on plain objects: a player with "Main Camera", enemies, and the
// tutorial's controls as widgets named by their step keys, laid out as the touch kit lays them.
class AidsSceneFixture : public AidsFixture {
protected:
    engine::Console& console = engine.Add(std::make_unique<engine::Console>(engine));
    // Holds the current scene's widgets. Each key is also the object's name under TouchControls,
    // so path lookups and this map share one spelling.
    std::map<std::string, GameObject*> controls;
    GameObject* player = nullptr;
    // The load in SetUp brings this to 1, so a test that reads 2 has seen exactly one reload.
    int loads = 0;

    void SetUp() override {
        // This name is static and outlives the fixture, so it is set again for each test, to the
        // name the scene is registered under.
        LevelSelection_Script::loadedLevelName = "Only_de_industrial";
        engine.RegisterScene("Only_de_industrial", [this](engine::Scene& s) { BuildMap(s); });
        ASSERT_TRUE(engine.LoadSceneNow("Only_de_industrial"));
    }
    void BuildMap(engine::Scene& s) {
        ++loads;
        // A rebuild makes new objects, so pointers into the previous scene are dropped first.
        controls.clear();
        player = &s.CreateObject("FPS Player");
        auto& camera = s.CreateObject("Main Camera", player);
        camera.AddComponent<engine::Camera>();
        scenes::AddMissionAids(s, *player, camera);
        // Seen from the origin these stand 10, 45 and 70 m away: one inside the radar's 30 m, one
        // beyond that but within the navigator's range, and one beyond both.
        for (glm::vec3 at : {glm::vec3(10, 0, 0), glm::vec3(0, 0, 45), glm::vec3(-70, 0, 0)}) {
            auto& enemy = s.CreateObject("enemyPref(Clone)");
            enemy.SetTag("Enemy");
            enemy.transform().SetPosition(at);
            s.CreateObject("Body", &enemy).SetTag("Flesh");
        }
        auto& canvas = s.CreateObject("TouchControls");
        canvas.AddComponent<engine::Canvas>().sortingOrder = 10;
        canvas.AddComponent<engine::RectTransform>(engine::Rect{0, 0, 0, 0},
                                                   engine::RectTransform::Anchor::Stretch);
        const struct {
            const char* name;
            engine::Rect rect;
        } places[] = {{"Move", {60, 440, 220, 220}},    {"Rotate", {860, 100, 160, 160}},
                      {"cronch", {1150, 440, 90, 90}},  {"jump", {1140, 560, 100, 100}},
                      {"shoot", {1000, 420, 130, 130}}, {"reload", {1150, 300, 90, 90}},
                      {"pick", {910, 300, 90, 90}},     {"switch", {1150, 180, 90, 90}},
                      {"zoom", {890, 570, 90, 90}},     {"run", {770, 570, 90, 90}},
                      {"grenade", {1030, 300, 90, 90}}, {"health", {24, 140, 150, 64}},
                      {"Pause", {1146, 16, 110, 64}},   {"AutoFire", {1082, 432, 150, 56}},
                      {"KillsBack", {24, 16, 220, 64}}, {"TimerBack", {540, 16, 200, 64}}};
        for (const auto& p : places) {
            auto& o = s.CreateObject(p.name, &canvas);
            o.AddComponent<engine::RectTransform>(p.rect);
            o.AddComponent<engine::Image>(glm::vec4(1, 1, 1, 0.3f));
            controls[p.name] = &o;
        }
        // Reading with [] yields a null pointer, not an error, for a name missing from the table
        // above, so the spellings here must match it.
        scenes::TutorialControls c;
        c.moveBtn = controls["Move"], c.rotateBtn = controls["Rotate"], c.cronchBtn = controls["cronch"];
        c.jumpBtn = controls["jump"], c.shootBtn = controls["shoot"], c.reloadBtn = controls["reload"];
        c.pickBtn = controls["pick"], c.switchBtn = controls["switch"], c.zoomBtn = controls["zoom"];
        c.runBtn = controls["run"], c.grenadeBtn = controls["grenade"], c.healthBtn = controls["health"];
        c.pauseBtn = controls["Pause"], c.autoFire = controls["AutoFire"],
        c.enemyCountBg = controls["KillsBack"];
        c.timerBg = controls["TimerBack"];
        scenes::AddTutorial(s, *player, c, {60, 0, 60}, 90);
    }
    // An ASSERT in a helper leaves only the helper: a refused command is recorded as a failure,
    // but the calling test still goes on.
    void Run(const std::string& line) {
        const auto result = console.Execute(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.message;
    }
    // Gives -1 for a value that is missing or not a double. Counts are not negative, so an
    // unregistered name cannot pass for an expected 0.
    double Value(const char* name) {
        auto v = console.ReadValue(name);
        return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : -1;
    }
    bool Active(const char* path) { return engine.Find(path) != nullptr; }
    // Aims at the middle of the widget: Move, 220 square at 60, 440, gives 170, 550 when the
    // canvas starts at the screen's origin. An unknown name throws from at().
    std::string TouchAt(const char* control) {
        const auto c = controls.at(control)->GetComponent<engine::RectTransform>()->WorldRect().center();
        return "touch " + std::to_string(c.x) + " " + std::to_string(c.y);
    }
};

}  // namespace

TEST_F(AidsSceneFixture, MapAndRadarReportTheirMarkersOnTheConsole) {
    player->transform().SetPosition({0, 0, 0});  // back from the practice spot, among the enemies
    Frames(2);
    auto shown = console.ReadValue("navigator.shown");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(std::get<bool>(*shown));
    // Two enemies are already within range, yet a hidden map counts none.
    EXPECT_EQ(Value("navigator.markers"), 0);
    engine.Find("Main Camera")->SendMessage("ShowNavigator", true);
    Frames(1);
    EXPECT_TRUE(std::get<bool>(*console.ReadValue("navigator.shown")));
    EXPECT_EQ(Value("navigator.markers"), 2);  // the one 70 m away is out of range
    // The radar's radius is 30 m: one enemy near, two on the rim.
    EXPECT_EQ(Value("radar.near"), 1);
    EXPECT_EQ(Value("radar.far"), 2);

    // Radar markers are shown and hidden by moving them between layers, which works only while the
    // camera masks agree: the main view must miss Radar and Invisible, and the radar view must see
    // Radar but neither Invisible nor Dead.
    auto* camera = engine.Find("Main Camera")->GetComponent<engine::Camera>();
    EXPECT_FALSE(camera->Sees(mission::layers::Radar));
    EXPECT_FALSE(camera->Sees(mission::layers::Invisible));
    auto* radarView = engine.Find("RadarCamera")->GetComponent<engine::Camera>();
    EXPECT_TRUE(radarView->Sees(mission::layers::Radar));
    EXPECT_FALSE(radarView->Sees(mission::layers::Invisible));
    EXPECT_FALSE(radarView->Sees(mission::layers::Dead));
}

TEST_F(AidsSceneFixture, TutorialRunsOnTenTouchesAndFinishesIntoTheMission) {
    Frames(1);
    EXPECT_TRUE(Active("Instructions/moveObj"));
    EXPECT_FALSE(Active("TouchControls/Rotate"));
    EXPECT_EQ(player->transform().position(), glm::vec3(60, 0, 60));
    // Each row's panel is the one that belongs to the next row's control, so the rows have to stay
    // in tutorial order.
    const struct {
        const char* control;
        double wait;
        const char* panel;
    } steps[] = {{"Move", 3, "rotateObj"}, {"Rotate", 4, "cronchObj"}, {"cronch", 2, "jumpObj"},
                 {"jump", 2, "shootObj"},  {"shoot", 3, "reloadObj"},  {"reload", 2, "pickObj"},
                 {"pick", 2, "switchObj"}, {"switch", 2, "zoomObj"},   {"zoom", 2, "runObj"},
                 {"run", 2, "thanksObj"}};
    for (const auto& step : steps) {
        Run(TouchAt(step.control));
        // The extra 0.1 s is a margin of six frames: a wait of 3 runs 186 frames.
        Seconds(step.wait + 0.1);
        EXPECT_TRUE(Active((std::string("Instructions/") + step.panel).c_str())) << step.control;
    }
    Run("tap Instructions/thanksObj/Procced");
    Frames(3);
    EXPECT_EQ(store.GetInt("Instr"), 1);
    EXPECT_EQ(loads, 2);
    // BuildMap calls AddTutorial on this second load too, so these checks show that the tutorial
    // stays away once Instr is 1.
    EXPECT_FALSE(Active("ShootingRange"));
    EXPECT_FALSE(Active("Instructions/Procced"));
    EXPECT_TRUE(Active("TouchControls/Rotate"));
}

TEST_F(AidsSceneFixture, SkipEndsTheTutorialAtOnce) {
    Frames(1);
    // This button sits directly under Instructions and is there from the first step, unlike the
    // one inside thanksObj that ends the full run.
    Run("tap Instructions/Procced");
    Frames(3);
    EXPECT_EQ(store.GetInt("Instr"), 1);
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(Active("ShootingRange"));
    EXPECT_TRUE(Active("TouchControls/Pause"));
    // The rebuild has pointed player at the new object, which stays at the origin because nothing
    // moved it to the practice spot.
    EXPECT_EQ(player->transform().position(), glm::vec3(0));
}
