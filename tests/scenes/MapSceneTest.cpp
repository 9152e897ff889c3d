/*
 * Builds the game's map scenes in an engine with in-memory settings and steps them by fixed
 * frames, then checks the resulting objects, layout and play. A shared fixture adds the engine
 * systems, clears class-wide game state, registers the scenes and offers a loader that stores
 * level, enemy count and time before opening a map. Input goes in as queued taps and touches, and
 * takes effect when the next frame runs, so the tests alternate between queueing, stepping and
 * looking. The checks run from map contents and enemy behaviour through touch controls, HUD layout
 * and firing to the tutorial and a map file that cannot be opened.
 */
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEventSystem.h"
#include "game/frontend/LevelObjective.h"
#include "game/mission/EnemyBehaviour.h"
#include "game/mission/EnemySpawningManager.h"
#include "game/mission/MissionLayers.h"
#include "game/mission/MyGame_Script.h"
#include "game/mission/NPCTexture.h"
#include "game/mission/Navigation.h"
#include "game/mission/Radar.h"
#include "game/progress/Keys.h"
#include "kits/shooter/KitMap.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/TouchLayout.h"
#include "scenes/MapScene.h"
#include "scenes/SceneRegistry.h"

namespace {

// GoogleTest constructs a new fixture for each test, so engine, settings and scene start fresh.
// The engine has to stay the first member: members initialise in declaration order, and the
// references below it are bound to what engine.Add returns.
struct MapScenes : ::testing::Test {
    engine::Engine engine;
    engine::Input& input = engine.Add(std::make_unique<engine::Input>());
    engine::UiEventSystem& ui = engine.Add(std::make_unique<engine::UiEventSystem>());
    engine::AudioSystem& audio = engine.Add(std::make_unique<engine::AudioSystem>());
    engine::SettingsStore& prefs = engine.Add(engine::SettingsStore::InMemory());
    engine::PhysicsWorld& physics = engine.Add(std::make_unique<engine::PhysicsWorld>());
    engine::NavigationSystem& nav = engine.Add(std::make_unique<engine::NavigationSystem>());
    engine::GuiDrawList& gui = engine.Add(std::make_unique<engine::GuiDrawList>());
    engine::Screen& screen = engine.Add(std::make_unique<engine::Screen>());

    MapScenes() {
        // Static members such as LevelObjective::levelEnemies and MyGame_Script::timeCount outlive
        // the fixture's engine, so values left by an earlier test are cleared before anything
        // loads.
        scenes::ResetGameClassWideState();
        scenes::RegisterAll(engine);
        prefs.SetInt(keys::Instr, 1);  // a player who has done the tutorial, unless a test says otherwise
    }
    // Puts the level, enemy count and clock in place before the scene opens, so that the mission
    // starts with them. The single frame afterwards gives the new objects one update before a test
    // looks at them.
    void Load(const char* map, int level, int enemies) {
        prefs.SetInt(keys::SelectLevel, level);
        LevelObjective::levelEnemies = enemies;
        MyGame_Script::timeCount = 300.0f;
        ASSERT_TRUE(engine.LoadSceneNow(scenes::MapSceneName(map)));
        engine.RunFixedFrames(1);
    }
    // Searches the active scene anew on each call, so the result follows deaths and scene changes.
    // The pointers belong to the scene and should not be kept across another Load.
    std::vector<kit::KitNpc*> Enemies() { return engine.activeScene().FindObjectsOfType<kit::KitNpc>(); }
};

// Walks through all the map names in one test, loading each over the previous one. SCOPED_TRACE
// adds the map's name to a failure, and the fixed seed makes random choices repeatable from map to
// map.
TEST_F(MapScenes, EveryMapSceneHoldsAPlayableMission) {
    for (const char* map : scenes::kMapNames) {
        SCOPED_TRACE(map);
        engine.random.Seed(5);
        // The first map loads with music off and the others with it on, so the isPlaying check
        // below meets both positions of the switch. It must be set before Load, since the scene
        // reads it while starting.
        prefs.SetInt(keys::Music, map == scenes::kMapNames[0] ? 0 : 1);
        Load(map, 120, 14);
        auto* player = engine.Find("FPS Player");
        ASSERT_TRUE(player);
        EXPECT_TRUE(player->GetComponent<kit::KitPlayer>());
        EXPECT_TRUE(player->GetComponent<engine::CharacterController>());
        EXPECT_TRUE(engine.Find("FPS Player/Main Camera"));
        EXPECT_TRUE(engine.FindObjectOfType<MyGame_Script>());
        EXPECT_TRUE(engine.Find("Move") && engine.Find("jump"));
        EXPECT_EQ(MyGame_Script::TotalEnemies, 14);
        auto* spawner = engine.FindObjectOfType<EnemySpawningManager>();
        ASSERT_TRUE(spawner);
        // Indexes 0 to 6 must each give a route set with at least 14 entries, the same number as
        // the enemies requested from Load.
        for (int p = 0; p < 7; ++p) EXPECT_GE(spawner->RouteSetOf(p)->size(), 14u);
        ASSERT_TRUE(spawner->music);
        EXPECT_EQ(spawner->music->isPlaying(), prefs.GetInt(keys::Music) == 1) << "music follows its switch";
        // An empty mesh would make the position checks below fail one enemy at a time; this states
        // the cause first.
        EXPECT_FALSE(nav.navMesh().empty());
        // Every enemy stands on the mesh, tagged, with its hit zones.
        for (auto* npc : Enemies()) {
            EXPECT_EQ(npc->gameObject().tag(), "Enemy");
            EXPECT_EQ(npc->gameObject().FindChild("Head")->tag(), "Flesh");
            // The 0.5 is the search distance: an enemy may stand slightly off the mesh, but mesh
            // must be found within that reach.
            EXPECT_TRUE(nav.navMesh().SamplePosition(npc->transform().position(), 0.5f));
        }
        // The player stands on the floor of its start point, not inside a wall.
        engine.RunFixedFrames(30);
        // Thirty frames are half a second of play, enough for a bad start to show. A player pushed
        // up by a wall or falling through the floor ends more than 0.1 from height zero.
        EXPECT_NEAR(player->transform().position().y, 0.0f, 0.1f);
    }
}

TEST_F(MapScenes, EveryMapCarriesTheAidsWithItsDetailsOnOpenFloor) {
    for (const char* map : scenes::kMapNames) {
        SCOPED_TRACE(map);
        engine.random.Seed(3);
        // Five enemies are one more than the four shooting points, which forces at least one point
        // to be shared in the checks below.
        Load(map, 5, 5);
        auto* camera = engine.Find("FPS Player/Main Camera");
        ASSERT_TRUE(camera && camera->GetComponent<Navigation>());
        // The radar's objects have a layer of their own. The main camera must leave it out and the
        // radar camera must include it, or the markers would show up in the player's view.
        EXPECT_FALSE(camera->GetComponent<engine::Camera>()->Sees(mission::layers::Radar));
        EXPECT_TRUE(engine.Find("FPS Player/Radar") &&
                    engine.Find("FPS Player/Radar")->GetComponent<Radar>());
        EXPECT_TRUE(engine.Find("FPS Player/RadarCamera")
                        ->GetComponent<engine::Camera>()
                        ->Sees(mission::layers::Radar));

        // Reads the map file separately from the loaded scene, so object positions are compared
        // with the floor the file describes and not with what the scene builder made of it.
        const kit::KitMap file = kit::LoadMap(engine::AssetPath(std::string("maps/") + map + ".map"));
        std::vector<engine::GameObject*> details;
        // The four shooting points are required. A missing one enters the list as null and stops
        // the test at the ASSERT_TRUE in the loop below.
        for (int i = 0; i < 4; ++i)
            details.push_back(engine.Find("ShootingPoints/ShootingPoint" + std::to_string(i)));
        // These details are optional: a map without one of them is accepted, but where one exists
        // it has to stand on open floor.
        for (const char* name : {"Civilian", "DogPoint1", "DogPoint2", "EdgeClimbZone"})
            if (auto* o = engine.Find(name)) details.push_back(o);
        for (auto* o : details) {
            ASSERT_TRUE(o);
            EXPECT_TRUE(file.OnFloor(o->transform().position())) << o->name();
        }

        // Every enemy runs to a firing point, wears a skin and is found by the radar and the map.
        ASSERT_EQ(Enemies().size(), 5u);
        // A set keeps distinct points only, so its final size tells how many different points were
        // handed out, however many enemies share one.
        std::set<engine::GameObject*> points;
        for (auto* npc : Enemies()) {
            auto& enemy = npc->gameObject();
            auto* behaviour = enemy.GetComponent<EnemyBehaviour>();
            ASSERT_TRUE(behaviour && behaviour->shooting_Point);
            points.insert(behaviour->shooting_Point);
            auto* skin = enemy.GetComponentInChildren<NPCTexture>();
            ASSERT_TRUE(skin);
            // The search in children may also return a component on the enemy itself, so this
            // makes sure that the skin sits on a separate body object.
            EXPECT_NE(&skin->gameObject(), &enemy);
            EXPECT_EQ(skin->enemyTexture.size(), 3u);
            // The skin is on the body that is drawn, untinted.
            auto& look = skin->gameObject().GetComponent<engine::MeshRenderer>()->material();
            // The drawn texture must be one of the three the skin can choose from. A count of
            // exactly one also rules out the chosen texture being listed twice.
            EXPECT_TRUE(look.mainTexture() &&
                        std::ranges::count(skin->enemyTexture, look.mainTexture()) == 1);
            EXPECT_EQ(look.color, glm::vec4(1.0f));
            EXPECT_EQ(enemy.tag(), "Enemy");
        }
        EXPECT_EQ(points.size(), 4u);  // five enemies share the four points in turn
        EXPECT_EQ(engine.FindGameObjectsWithTag("Flesh").size(), 10u);  // head and body of each

        // A dead enemy is no longer flesh: the map shows it with the dead marker only.
        Enemies().front()->gameObject().GetComponent<kit::KitNpcDamage>()->ApplyDamage(1000.0f);
        // The tags are counted after one more frame. Five enemies carry ten Flesh tags; the death
        // removes that enemy's two, leaving 8, and adds a single Dead tag.
        engine.RunFixedFrames(1);
        EXPECT_EQ(engine.FindGameObjectsWithTag("Flesh").size(), 8u);
        EXPECT_EQ(engine.FindGameObjectsWithTag("Dead").size(), 1u);
    }
}

// Covers both halves of a patrol mission in one run: undisturbed enemies walk about, then repeated
// gunfire brings them to the player. The seed fixes the random choices, so the timing stays
// repeatable.
TEST_F(MapScenes, ALevelFourMissionPatrolsThenHuntsTheShooter) {
    engine.random.Seed(11);
    Load("industrial", 4, 4);
    ASSERT_EQ(Enemies().size(), 4u);
    std::vector<glm::vec3> before;
    for (auto* npc : Enemies()) before.push_back(npc->transform().position());
    engine.RunFixedFrames(120);
    // Two seconds have passed since the positions were stored. The index pairs each old position
    // with the same enemy, which relies on Enemies() listing them in the same order both times;
    // nobody dies in between.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_GT(glm::distance(before[i], Enemies()[i]->transform().position()), 1.0f) << "enemies patrol";
        EXPECT_EQ(Enemies()[i]->state(), kit::KitNpc::State::Patrol);
    }
    // Keep firing for a while: the enemies hear it, come and shoot.
    auto* player = engine.Find("FPS Player")->GetComponent<kit::KitPlayer>();
    auto* inventory = player->gameObject().GetComponent<kit::KitWeaponInventory>();
    // Each turn is one shot followed by a second of play, for at most 40 seconds. The loop ends
    // early at the first wound, when hit points fall below 100, so the usual run is shorter than
    // the limit.
    for (int second = 0; second < 40 && player->hitPoints >= 100.0f; ++second) {
        // Topping up the reserve on each turn keeps the weapon supplied, so a long wait cannot end
        // in silence for lack of ammunition.
        inventory->current()->reserve = 100;
        inventory->current()->Fire();
        engine.RunFixedFrames(60);
    }
    // Fails only if the whole 40 seconds went by without a hit on the player.
    EXPECT_LT(player->hitPoints, 100.0f);
}

TEST_F(MapScenes, OnScreenControlsTakeTouchesBesideTheMissionsPanels) {
    Load("dust", 4, 2);
    auto& controls = engine.Get<touch::TouchControls>();
    // Looks the widget up and measures it at the moment of the call, so a tap lands on its current
    // place.
    auto centre = [this](const char* name) {
        return engine.Find(name)->GetComponent<engine::RectTransform>()->WorldRect().center();
    };
    // The objective panel is up first and takes the touch.
    input.QueueTap(centre("jump"));
    engine.RunFixedFrames(1);
    EXPECT_FALSE(controls.Pressed(touch::Control::Jump));
    // A spare frame separates the blocked tap from the next one, so that the press seen later can
    // only come from the second tap.
    engine.RunFixedFrames(1);
    // Click reports whether the button accepted the press. The rest of the test needs the panel
    // gone, hence an assertion that stops here.
    ASSERT_TRUE(engine.Find("Objective-Panel/Start")->GetComponent<engine::Button>()->Click());
    input.QueueTap(centre("jump"));
    engine.RunFixedFrames(1);
    EXPECT_TRUE(controls.Pressed(touch::Control::Jump));
    engine.RunFixedFrames(1);
    // The look pad behind the buttons turns the player.
    auto* player = engine.Find("FPS Player")->GetComponent<kit::KitPlayer>();
    const float yaw = player->yaw();
    // The drag takes two frames under one finger id: Began sets the starting point and Moved
    // supplies the distance, here 760 - 700 = 60 units to the right.
    input.QueueTouch(3, {700, 300}, engine::TouchPhase::Began);
    engine.RunFixedFrames(1);
    input.QueueTouch(3, {760, 300}, engine::TouchPhase::Moved);
    engine.RunFixedFrames(1);
    // Adding 360 before fmod keeps the difference positive when the yaw wraps. A turn from 350 to
    // 10 degrees gives 10 - 350 + 360 = 20, not -340.
    EXPECT_NEAR(std::fmod(player->yaw() - yaw + 360.0f, 360.0f), 60 * controls.touchDegreesPerUnit, 1e-3f);
}

// Resizes the window and the HUD within one running mission and measures the layout again for each
// combination, so it also proves that the display follows a change during play.
TEST_F(MapScenes, TheInPlayDisplayKeepsToTheWindowsCornersAtEveryShapeAndHudSize) {
    Load("dust", 4, 2);
    ASSERT_TRUE(engine.Find("Objective-Panel/Start")->GetComponent<engine::Button>()->Click());
    auto& display = engine.Get<engine::DisplaySettings>();
    const auto rectOf = [this](const char* path) {
        return engine.Find(path)->GetComponent<engine::RectTransform>()->WorldRect();
    };
    // The comparisons are strict, so rectangles that merely share an edge do not overlap. With a
    // spanning x 0 to 100 and b starting at 100, 100 < 100 is false and the pair counts as clear.
    const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    struct Shape {
        int w, h;
        float hud;
    };
    // The shapes range from 4:3 (800x600) through 16:9 to about 2.37:1 (2560x1080), and the last
    // two entries add a smaller HUD.
    for (auto [w, h, hud] : {Shape{1280, 720, 1.0f},
                             {800, 600, 1.0f},
                             {800, 450, 1.0f},
                             {2560, 1080, 1.0f},
                             {1024, 768, 0.8f},
                             {2560, 1080, 0.7f}}) {
        screen.SetPixels(w, h);
        display.hudScale = hud;
        // The layout is recomputed during a frame, so the new size and scale must be stepped once
        // before any rectangle is read.
        engine.RunFixedFrames(1);
        const std::string shape = std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(hud);
        // Widgets are measured in canvas units, not pixels, so the limits come from the canvas
        // rectangle and are read again for each shape.
        const engine::Rect canvas = engine::CanvasRect();
        for (const char* widget : {"KillsBack", "TimerBack", "Pause", "Fire", "Move", "jump", "switch",
                                   "RadarFrame", "MiniMap", "HealthText", "AmmoText"}) {
            const engine::Rect r = rectOf(widget);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= canvas.width + 0.01f &&
                        r.y + r.height <= canvas.height + 0.01f)
                << widget << " leaves the window at " << shape;
        }
        // The corners and edges are the window's own.
        EXPECT_NEAR(rectOf("Pause").x + rectOf("Pause").width, canvas.width - 24 * hud, 0.01f) << shape;
        EXPECT_NEAR(rectOf("Fire").y + rectOf("Fire").height, canvas.height - touch::kFireSpot.y * hud, 0.01f)
            << shape;
        EXPECT_NEAR(rectOf("TimerBack").center().x, canvas.width / 2, 0.01f) << shape;
        // The mini-map stands where its widget does, clear of the move stick and the displays above it.
        auto* navigator = engine.Find("Main Camera")->GetComponent<Navigation>();
        const engine::Rect map = rectOf("MiniMap");
        // Navigation draws from its own position and size, so both must be refreshed from the
        // widget; otherwise the map would stay behind when the layout moves.
        EXPECT_EQ(navigator->inposition, map.min()) << shape;
        EXPECT_FLOAT_EQ(navigator->Size, map.width) << shape;
        for (const char* neighbour : {"Move", "GrenadeBack", "MoreHealthAdd"})
            EXPECT_FALSE(overlap(map, rectOf(neighbour))) << neighbour << " at " << shape;
        // The radar view is drawn inside its frame.
        const glm::vec4 view = engine.Find("RadarCamera")->GetComponent<engine::Camera>()->rect;
        const engine::Rect frame = rectOf("RadarFrame");
        // The view leaves a border of 4 scaled units on each side of the frame, which is why the
        // width check subtracts it twice.
        const float inset = 4 * hud;
        EXPECT_NEAR(view.x * canvas.width, frame.x + inset, 0.01f) << shape;
        EXPECT_NEAR((1 - view.y - view.w) * canvas.height, frame.y + inset, 0.01f) << shape;
        EXPECT_NEAR(view.z * canvas.width, frame.width - 2 * inset, 0.01f) << shape;
        EXPECT_FALSE(overlap(frame, rectOf("TimerBack"))) << shape;
        // No on-screen control covers a display: a read-out or its backing, the mini-map and radar, the
        // display's own buttons.
        std::vector<const char*> controls = {"GamePlayPanel/Fire", "AutoFire"};
        // Taking the children of the controls object brings a newly added control into the check
        // by itself. Rotate is left out because it is the look pad, which lies behind the other
        // controls. The stored name pointers stay usable because no frame runs before they are
        // read.
        for (const auto* control : engine.Find("OnScreenControls")->children())
            if (control->name() != "Rotate") controls.push_back(control->name().c_str());
        for (const char* control : controls)
            for (const char* readout :
                 {"KitDisplays/HealthBack", "KitDisplays/AmmoBack", "HealthText", "AmmoText", "AmmoCueBack",
                  "WeaponNameBack", "KillsBack", "TimerBack", "GamePlayPanel/HealthBack", "MoreHealthAdd",
                  "GrenadeBack", "RadarFrame", "MiniMap", "Alert", "Pause"})
                EXPECT_FALSE(overlap(rectOf(control), rectOf(readout)))
                    << control << " covers " << readout << " at " << shape;
    }
}

// Uses the rounds left in the magazine as the shot counter, first for a tap, then for a held touch
// and last for the time after release.
TEST_F(MapScenes, TheFireButtonShootsOncePerTapAndKeepsAnAutomaticWeaponFiringWhileHeld) {
    Load("dust", 4, 2);
    ASSERT_TRUE(engine.Find("Objective-Panel/Start")->GetComponent<engine::Button>()->Click());
    engine.RunFixedFrames(1);
    auto* inventory = engine.Find("FPS Player")->GetComponentInChildren<kit::KitWeaponInventory>();
    auto* rifle = inventory->current();
    ASSERT_TRUE(rifle && rifle->automatic);
    const glm::vec2 fire =
        engine.Find("GamePlayPanel/Fire")->GetComponent<engine::RectTransform>()->WorldRect().center();

    const int full = rifle->rounds;
    input.QueueTap(fire);
    // The half second after the tap leaves room for more shots, so a trigger that stayed down
    // would cost more than one round.
    engine.RunFixedFrames(30);
    EXPECT_EQ(rifle->rounds, full - 1) << "a tap is one shot";

    // Held for half a second: a shot every fire interval.
    input.QueueTouch(4, fire, engine::TouchPhase::Began);
    engine.RunFixedFrames(30);
    input.QueueTouch(4, fire, engine::TouchPhase::Ended);
    engine.RunFixedFrames(1);
    // The tap has already used one round, so it is taken off first: with 30 rounds at the start
    // and 25 left now, the hold fired 30 - 1 - 25 = 4.
    const int held = full - 1 - rifle->rounds;
    // The bounds leave room for where the first and last shots fall within the frames. A fire
    // interval of 0.125 gives 0.5 / 0.125 = 4, so 3 to 6 shots pass.
    EXPECT_GE(held, static_cast<int>(0.5f / rifle->fireInterval) - 1);
    EXPECT_LE(held, static_cast<int>(0.5f / rifle->fireInterval) + 2);
    const int afterRelease = rifle->rounds;
    engine.RunFixedFrames(30);
    EXPECT_EQ(rifle->rounds, afterRelease) << "letting go stops the fire";
}

// Follows a new player through the first tutorial steps and then skips the rest. The steps build
// on each other, so the order of taps and waits matters.
TEST_F(MapScenes, TheIndustrialMapTrainsANewPlayerOnItsPracticeSpotAndNoOtherMapDoes) {
    // Overrides the fixture's finished tutorial. It has to come before Load, and the dust map
    // below shows that the flag alone does not start the training.
    prefs.SetInt(keys::Instr, 0);
    Load("dust", 1, 1);
    EXPECT_FALSE(engine.activeScene().FindIncludingInactive("ShootingRange"));
    EXPECT_TRUE(engine.Find("jump"));

    Load("industrial", 1, 1);
    auto& scene = engine.activeScene();
    // Most tutorial steps and controls are still hidden at this stage, and engine.Find passes over
    // inactive objects, so this lookup includes them.
    auto object = [&scene](const char* name) { return scene.FindIncludingInactive(name); };
    auto centre = [](engine::GameObject* o) {
        return o->GetComponent<engine::RectTransform>()->WorldRect().center();
    };
    const kit::KitMap file = kit::LoadMap(engine::AssetPath("maps/industrial.map"));
    auto* player = engine.Find("FPS Player");
    // The position is copied, because it is compared once more at the end, when the practice range
    // no longer exists.
    const glm::vec3 spot = engine.Find("ShootingRange/playerPoint")->transform().position();
    EXPECT_TRUE(file.OnFloor(spot));
    for (const char* target : {"Target0", "Target1", "Target2"})
        EXPECT_TRUE(file.OnFloor(engine.Find(target)->transform().position())) << target;
    engine.RunFixedFrames(30);
    EXPECT_LT(glm::distance(player->transform().position(), spot), 0.1f)
        << "the spawner's placement is undone";
    EXPECT_TRUE(engine.Find("Move") && engine.Find("Instructions/Procced") &&
                engine.Find("Instructions/moveObj"));
    // At the first step only movement is offered; the jump button and the look pad are still
    // hidden.
    EXPECT_FALSE(engine.Find("jump") || engine.Find("Rotate"));
    ASSERT_TRUE(engine.Find("Objective-Panel/Start")->GetComponent<engine::Button>()->Click());
    engine.RunFixedFrames(1);
    EXPECT_TRUE(engine.Find("GamePlayPanel"));
    for (const char* hidden : {"Fire", "Pause", "AutoFire", "MoreHealthAdd", "KillsBack", "TimerBack"})
        EXPECT_FALSE(engine.Find(std::string("GamePlayPanel/") + hidden)) << hidden;

    // Every picture points at the control its step asks for; the fire button carries the step key.
    const struct {
        const char* panel;
        const char* control;
    } pictures[] = {{"moveObj", "Move"},       {"cronchObj", "cronch"}, {"jumpObj", "jump"},
                    {"grenadeObj", "grenade"}, {"shootObj", "Fire"},    {"pickObj", "pick"},
                    {"reloadObj", "reload"},   {"zoomObj", "zoom"},     {"switchObj", "switch"},
                    {"runObj", "run"}};
    // The centre of each instruction's picture must lie inside the rectangle of the control it
    // explains, so moving a control without its picture fails here.
    for (const auto& p : pictures)
        EXPECT_TRUE(object(p.control)->GetComponent<engine::RectTransform>()->WorldRect().Contains(
            centre(object(p.panel)->FindChild("Picture"))))
            << p.panel;
    EXPECT_TRUE(object("Fire")->FindChild("shoot"));

    // The instruction box is clear of the objective panel; the result panels and pop-ups come over the
    // tutorial.
    const auto rectOf = [](engine::GameObject* o) {
        return o->GetComponent<engine::RectTransform>()->WorldRect();
    };
    const engine::Rect box = rectOf(object("moveObj")),
                       objective = rectOf(object("Objective-Panel")->FindChild("Frame"));
    // The box may sit entirely above or entirely below the panel's frame; either way the two share
    // no height.
    EXPECT_TRUE(box.y > objective.y + objective.height || box.y + box.height < objective.y);
    const auto canvases = engine::ActiveCanvases();
    // Gives a canvas's place in the list of active canvases. A higher number is drawn later and so
    // lies on top, which turns the layering into plain comparisons.
    const auto order = [&](const char* path) {
        auto* canvas = object(path)->GetComponentInParent<engine::Canvas>();
        return std::find(canvases.begin(), canvases.end(), canvas) - canvases.begin();
    };
    EXPECT_LT(order("Objective-Panel"), order("moveObj"));
    for (const char* over : {"GameOver-Panel", "MissionComplete-Panel", "Pause-Panel", "killPoints"})
        EXPECT_GT(order(over), order("moveObj")) << over;

    // Moving reveals the look pad. A hidden button leaves no hole in it: a touch where the jump button
    // will be is a look.
    input.QueueTap(centre(engine.Find("Move")));
    // Three seconds of play plus six spare frames, 186 in all, give the next step time to appear.
    // The later steps get four seconds and the same margin, 246 frames.
    engine.RunFixedFrames(3 * 60 + 6);
    ASSERT_TRUE(engine.Find("Rotate") && engine.Find("Instructions/rotateObj"));
    input.QueueTap(centre(object("jump")));
    engine.RunFixedFrames(4 * 60 + 6);
    EXPECT_TRUE(engine.Find("Instructions/cronchObj") && engine.Find("cronch"));
    // A touch on a button in front of the pad is no look: it crouches, and no second look brings the
    // crouch instruction back after the crouch step hid it.
    input.QueueTap(centre(object("cronch")));
    engine.RunFixedFrames(4 * 60 + 6);
    EXPECT_FALSE(engine.Find("Instructions/cronchObj"));
    EXPECT_TRUE(engine.Find("Instructions/jumpObj"));

    // Skipping stores the tutorial as done and opens the real mission at a start point.
    ASSERT_TRUE(engine.Find("Instructions/Procced")->GetComponent<engine::Button>()->Click());
    // Two frames let the skip take effect before the stored flag and the rebuilt objects are
    // checked.
    engine.RunFixedFrames(2);
    EXPECT_EQ(prefs.GetInt(keys::Instr), 1);
    EXPECT_FALSE(engine.Find("ShootingRange") || engine.Find("Instructions"));
    EXPECT_TRUE(engine.Find("jump") && engine.Find("Rotate"));
    // A distance above 1 shows that the player was placed anew and not left on the practice spot.
    EXPECT_GT(glm::distance(engine.Find("FPS Player")->transform().position(), spot), 1.0f);
}

// Registers a scene for a map that does not exist. Loading still succeeds; the failure appears as
// a log line and as a scene without a player.
TEST_F(MapScenes, AMissingMapFileIsLoggedWithItsName) {
    engine.RegisterScene("Only_de_nowhere", [](engine::Scene& s) { scenes::BuildMapScene(s, "nowhere"); });
    ASSERT_TRUE(engine.LoadSceneNow("Only_de_nowhere"));
    const auto& lines = engine.log.Lines();
    // Searches for the message inside each line, so a folder path or prefix in front of the map's
    // name does not matter.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("maps/nowhere.map: cannot open the map file") != std::string::npos;
    }));
    EXPECT_FALSE(engine.Find("FPS Player"));
}

}  // namespace
