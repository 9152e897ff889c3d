/*
 * Checks where the spawner puts the player and the enemies, and what it does to the clock, by
 * loading a small map scene into a real engine. A test may first change the route set sizes or the
 * number of start points; Load then stores the level, resets the static counters and builds the
 * scene. The results are read back from those statics, the enemies in the active scene, the
 * player's position and the log. Each start point and route has a position that spells out its
 * index, so a position alone tells which one the spawner picked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/frontend/LevelObjective.h"
#include "game/mission/EnemySpawningManager.h"
#include "game/mission/MyGame_Script.h"
#include "game/progress/Keys.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitPatrolRoute.h"

using namespace engine;

namespace {

// A map scene cut down to what the spawner touches: start points, route sets of known sizes,
// the player and the enemy template.
struct Spawner : ::testing::Test {
    Engine engine;
    SettingsStore& prefs = engine.Add(SettingsStore::InMemory());
    AudioSystem& audio = engine.Add(std::make_unique<AudioSystem>());
    // The KitNpc component is what Enemies() searches for, so a prefab without it would make every
    // spawn look empty.
    Prefab enemy{"enemyPref", [](GameObject& root) {
                     root.SetTag("Enemy");
                     root.AddComponent<kit::KitNpc>();
                 }};
    // One set for each of the seven start points, each with more routes than the 14 enemies the
    // band test asks for. A test that changes these two fields has to do so before Load, since the
    // scene is built from them.
    std::vector<size_t> setSizes = std::vector<size_t>(7, 16);
    size_t startPoints = 7;
    EnemySpawningManager* spawner = nullptr;
    GameObject* player = nullptr;

    void Load(int level, int levelEnemies) {
        prefs.SetInt(keys::SelectLevel, level);
        LevelObjective::levelEnemies = levelEnemies;
        // 77 is a marker: a test that still reads 77 after the load knows the spawner left the
        // clock alone.
        MyGame_Script::timeCount = 77.0f;
        engine.RegisterScene("Map", [this](Scene& s) {
            player = &s.CreateObject("FPS Player");
            // No start point lies here, as they all have z = 0, so StartPointOfPlayer gives -1 for
            // a player that was not moved.
            player->transform().SetPosition({-5, 0, -5});
            auto& object = s.CreateObject("EnemySpawner");
            object.AddComponent<AudioSource>();
            auto& sp = object.AddComponent<EnemySpawningManager>();
            sp.enemyPref = &enemy;
            sp.player = player;
            sp.go_Clip = AudioClip::Tone("go", 440, 0.5);
            for (size_t p = 0; p < startPoints; ++p) {
                auto& start = s.CreateObject("Start" + std::to_string(p));
                // Start point 2 stands at x = 20, turned by 60 degrees. The differing turns let a
                // test tell whether the player took the orientation as well as the position.
                start.transform().SetPositionAndRotation({float(p) * 10.0f, 0, 0},
                                                         EulerDegrees(0, float(p) * 30.0f, 0));
                sp.playerPosition.push_back(&start);
            }
            // The order matters: set k belongs to start point k, and the tests compare the two
            // indices.
            EnemySpawningManager::RouteSet* sets[] = {
                &sp.enemiesWaypoints,  &sp.enemiesWaypoints1, &sp.enemiesWaypoints2, &sp.enemiesWaypoints3,
                &sp.enemiesWaypoints4, &sp.enemiesWaypoints5, &sp.enemiesWaypoints6};
            for (size_t k = 0; k < setSizes.size(); ++k)
                for (size_t r = 0; r < setSizes[k]; ++r) {
                    auto& route = s.CreateObject("Route" + std::to_string(k) + "_" + std::to_string(r));
                    // The position encodes the route: x is its index in the set and z is 100 plus
                    // the set's index, so route 3 of set 2 stands at (3, 0, 102).
                    route.transform().SetPosition({float(r), 0, 100.0f + float(k)});
                    sets[k]->push_back(&route.AddComponent<kit::KitPatrolRoute>());
                }
            spawner = &sp;
        });
        engine.LoadSceneNow("Map");
    }
    std::vector<kit::KitNpc*> Enemies() { return engine.activeScene().FindObjectsOfType<kit::KitNpc>(); }
    // The start point the player stands on, or -1.
    int StartPointOfPlayer() const {
        // The comparison is exact, so a player merely near a start point counts as not placed. It
        // reads the pointers the latest Load set.
        for (size_t p = 0; p < spawner->playerPosition.size(); ++p)
            if (spawner->playerPosition[p]->transform().position() == player->transform().position())
                return static_cast<int>(p);
        return -1;
    }
};

// The 99 enemies asked for must not change the number placed here; they only appear in the log.
// The routes run on from level to level: 0, then 1 and 2, then 3 to 5.
TEST_F(Spawner, FirstThreeLevelsUseFixedPlacements) {
    struct Case {
        int level;
        std::vector<int> routes;
        float time;
    };
    for (const auto& c : {Case{1, {0}, 120}, Case{2, {1, 2}, 120}, Case{3, {3, 4, 5}, 180}}) {
        SCOPED_TRACE(c.level);
        Load(c.level, 99);
        std::vector<int> routes;
        for (auto* npc : Enemies()) {
            ASSERT_TRUE(npc->patrolRoute);
            EXPECT_EQ(npc->transform().position(), npc->patrolRoute->transform().position());
            EXPECT_EQ(npc->transform().rotation(), glm::quat(1, 0, 0, 0));
            routes.push_back(static_cast<int>(npc->patrolRoute->transform().position().x));
        }
        // Sorted because the order in which the scene returns its enemies is no part of the check.
        std::sort(routes.begin(), routes.end());
        EXPECT_EQ(routes, c.routes);
        EXPECT_EQ(MyGame_Script::TotalEnemies, static_cast<int>(c.routes.size()));
        EXPECT_EQ(MyGame_Script::timeCount, c.time);
        EXPECT_EQ(StartPointOfPlayer(), 0);
        EXPECT_TRUE(engine.log.Contains("levelEnemies 99"));
    }
}

TEST_F(Spawner, LevelsOutsideTheTableSpawnNothingAndLeaveThePlayer) {
    for (int level : {0, -4, 1001}) {
        Load(level, 5);
        EXPECT_EQ(MyGame_Script::TotalEnemies, 0);
        EXPECT_TRUE(Enemies().empty());
        EXPECT_EQ(player->transform().position(), glm::vec3(-5, 0, -5));
        EXPECT_EQ(MyGame_Script::timeCount, 77.0f);
        EXPECT_TRUE(engine.log.Contains("levelEnemies 5"));
    }
}

// Levels 30 and 31 sit on either side of a band border: the start points drawn change from 0 to 3
// into 3 to 5. Level 500 differs in two more ways, since it sets the clock and leaves the player's
// orientation alone.
TEST_F(Spawner, EachLevelBandDrawsItsStartPointsAndDistinctRoutes) {
    struct Band {
        int level;
        int firstStart, lastStart;
        float time;
        bool orientation;
    };
    for (const auto& band : {Band{4, 0, 3, 77, true}, Band{30, 0, 3, 77, true}, Band{31, 3, 5, 77, true},
                             Band{75, 2, 6, 77, true}, Band{500, 0, 6, 500, false}}) {
        std::set<int> startsSeen;
        // The seeds are fixed, so a failure repeats. There must be enough of them for each start
        // point of the band to come up, which the count after the loop demands.
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << band.level << " seed " << seed);
            engine.random.Seed(seed);
            player = nullptr;
            Load(band.level, 14);
            const int p = StartPointOfPlayer();
            ASSERT_GE(p, band.firstStart);
            ASSERT_LE(p, band.lastStart);
            startsSeen.insert(p);
            // The absolute value is needed because a quaternion and its negative are the same
            // rotation. Start points 30 degrees apart give cos(15°), about 0.966, well under the
            // limit.
            const float same = std::abs(glm::dot(player->transform().rotation(),
                                                 spawner->playerPosition[size_t(p)]->transform().rotation()));
            // Start point 0 is not turned at all, so there the rotations match even when the
            // spawner never sets one.
            EXPECT_EQ(same > 0.9999f, band.orientation || p == 0);
            EXPECT_EQ(MyGame_Script::timeCount, band.time);
            // Every enemy stands on a route of the start point's own set, no route twice.
            ASSERT_EQ(MyGame_Script::TotalEnemies, 14) << "start points 4 to 6 have routes of their own";
            std::set<kit::KitPatrolRoute*> routes;
            for (auto* npc : Enemies()) {
                ASSERT_TRUE(npc->patrolRoute);
                EXPECT_EQ(npc->patrolRoute->transform().position().z, 100.0f + float(p));
                routes.insert(npc->patrolRoute);
            }
            // The set drops duplicates, so 14 entries mean 14 different routes.
            EXPECT_EQ(routes.size(), 14u);
            // The drawn order is a permutation of the whole set.
            auto order = spawner->randomNumbers;
            std::sort(order.begin(), order.end());
            for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], int(i));
            EXPECT_EQ(order.size(), setSizes[size_t(p)]);
        }
        EXPECT_EQ(startsSeen.size(), size_t(band.lastStart - band.firstStart + 1)) << "level " << band.level;
    }
}

TEST_F(Spawner, ShortRouteSetsSpawnOnePerRouteAndSayWhy) {
    // Set 0 is longer than the others, and the count of 3 below holds only if seed 3 draws another
    // start point.
    setSizes = {6, 3, 3, 3, 3, 3, 3};
    engine.random.Seed(3);
    Load(7, 10);
    EXPECT_EQ(MyGame_Script::TotalEnemies, 3);
    const int p = StartPointOfPlayer();
    EXPECT_TRUE(
        engine.log.Contains("Route set " + std::to_string(p) + " has 3 routes for 10 enemies; spawning 3"));

    // Level 3 on a route set 0 of five routes spawns on routes 3 and 4.
    setSizes = {5, 3, 3, 3, 3, 3, 3};
    Load(3, 3);
    EXPECT_EQ(MyGame_Script::TotalEnemies, 2);
    EXPECT_TRUE(engine.log.Contains("Route set 0 has 5 routes, fixed placements need 6"));

    // A scene with too few start points keeps the player where it stands.
    startPoints = 2;
    setSizes = std::vector<size_t>(7, 16);
    engine.random.Seed(9);
    Load(600, 4);
    EXPECT_EQ(MyGame_Script::TotalEnemies, 4);
    // Only start points 0 and 1 exist now, but the draw can still land on one of them; the log
    // line is due only when it did not.
    if (StartPointOfPlayer() == -1) {
        const auto& lines = engine.log.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.ends_with("is missing; the player stays where the scene put it");
        }));
    }
}

TEST_F(Spawner, ZeroEnemiesSpawnNothingAndGoPlaysOnceAfterASecond) {
    Load(12, 0);
    EXPECT_EQ(MyGame_Script::TotalEnemies, 0);
    // The sound has to start between frame 55 and frame 65, and after 185 frames in all it must
    // still have played just once.
    engine.RunFixedFrames(55);
    EXPECT_EQ(audio.PlayCount("go"), 0);
    engine.RunFixedFrames(10);
    EXPECT_EQ(audio.PlayCount("go"), 1);
    engine.RunFixedFrames(120);
    EXPECT_EQ(audio.PlayCount("go"), 1);
}

}  // namespace
