/*
 * Populates a mission when the scene is created: the selected level decides the enemy count, the
 * route set and where the player starts. Levels 1 to 3 use fixed slices of the first route set,
 * while higher levels draw a start point whose number also picks the route set, keeping player and
 * enemies matched. Every spawn goes through Spawn, which raises the shared enemy total, so that
 * total is cleared before any branch runs. Levels outside 1 to 1000 spawn nothing and leave the
 * player in place.
 */
#include "game/mission/EnemySpawningManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/mission/MyGame_Script.h"
#include "game/progress/CrossScreen.h"
#include "game/progress/Keys.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitPatrolRoute.h"

namespace {
// A draw from a to b including both ends.
int Draw(int a, int b) {
    // Range leaves out its upper bound, hence the added one: Draw(0, 3) can give 0, 1, 2 or 3.
    return engine::Engine::Current().random.Range(a, b + 1);
}
}  // namespace

void EnemySpawningManager::OnCreate() {
    auto& prefs = engine::Prefs();
    const int level = prefs.GetInt(keys::SelectLevel);
    MyGame_Script::TotalEnemies = 0;
    if (prefs.GetInt(keys::Music) == 1 && music) music->Play();

    const int enemies = progress::CrossScreen::levelEnemies;
    if (level >= 1 && level <= 3) {
        static constexpr int kMin[] = {0, 1, 3};
        static constexpr int kMax[] = {1, 3, 6};
        static constexpr float kTime[] = {120.0f, 120.0f, 180.0f};
        // Minimum and maximum are route indices, with the maximum excluded. Level 2 takes routes 1
        // and 2, and level 3 takes routes 3, 4 and 5, so the three levels use separate routes.
        minimumEnemies = kMin[level - 1];
        maximumEnemies = kMax[level - 1];
        MyGame_Script::timeCount = kTime[level - 1];
        SpawningEnemyInit(minimumEnemies, maximumEnemies);
        PlacePlayer(0, true);
    } else if (level >= 4 && level <= 10) {
        const int p = Draw(0, 3);
        engine::Log("Player Pos: " + std::to_string(p));
        SpawningEnemy(enemies, p);
        PlacePlayer(p, true);
    } else if (level >= 11 && level <= 100) {
        // Start points are 0 to 3 up to level 30, 3 to 5 up to level 50 and 2 to 6 up to level
        // 100. The same number goes to SpawningEnemy and PlacePlayer.
        const int p = level <= 30 ? Draw(0, 3) : level <= 50 ? Draw(3, 5) : Draw(2, 6);
        SpawningEnemy(enemies, p);
        PlacePlayer(p, true);
    } else if (level >= 101 && level <= 1000) {
        MyGame_Script::timeCount = 500.0f;
        const int p = Draw(0, 6);
        SpawningEnemy(enemies, p);
        // Here the player takes the start point's position but keeps its own rotation.
        PlacePlayer(p, false);
    }
    engine::Log("levelEnemies " + std::to_string(progress::CrossScreen::levelEnemies));
    audioSound = gameObject().GetComponent<engine::AudioSource>();
}

void EnemySpawningManager::OnEnable() {
    // The one-second delay lets OnCreate's lookup of audioSound finish before Go_Go_Go reads it.
    Invoke([this] { Go_Go_Go(); }, 1.0f);
}

void EnemySpawningManager::Go_Go_Go() {
    if (audioSound && go_Clip) audioSound->PlayOneShot(go_Clip);
}

void EnemySpawningManager::SpawningEnemyInit(int min, int max) {
    // A scene with fewer fixed routes than the level asks for spawns on those it has.
    const int available = static_cast<int>(enemiesWaypoints.size());
    if (max > available) {
        engine::Log("Route set 0 has " + std::to_string(available) + " routes, fixed placements need " +
                    std::to_string(max));
        max = available;
    }
    // If level 3 finds four routes, the maximum drops from 6 to 4 and route 3 alone is used; with
    // three or fewer the loop doesn't run. Null routes are skipped without a replacement.
    for (int k = std::max(min, 0); k < max; ++k)
        if (auto* route = enemiesWaypoints[static_cast<size_t>(k)]) Spawn(*route);
}

const EnemySpawningManager::RouteSet* EnemySpawningManager::RouteSetOf(int playerP) const {
    const std::array<const RouteSet*, 7> sets = {&enemiesWaypoints,  &enemiesWaypoints1, &enemiesWaypoints2,
                                                 &enemiesWaypoints3, &enemiesWaypoints4, &enemiesWaypoints5,
                                                 &enemiesWaypoints6};
    // Seven sets allow start points 0 to 6, the widest range OnCreate draws. Null tells the caller
    // that there is no such set, which differs from a set that is empty.
    if (playerP < 0 || playerP >= static_cast<int>(sets.size())) return nullptr;
    return sets[static_cast<size_t>(playerP)];
}

void EnemySpawningManager::SpawningEnemy(int levelEnemy, int playerP) {
    const RouteSet* set = RouteSetOf(playerP);
    if (!set) {
        engine::Log("Start point " + std::to_string(playerP) + " has no route set");
        return;
    }
    const int routes = static_cast<int>(set->size());
    // Shuffles all route indices, not just as many as there are enemies, so any route can be
    // chosen. This must come before the loop, which reads the first entries of the result.
    DecimalRandomGenerate(routes);
    // No route carries two enemies: a set shorter than the count spawns one per route.
    if (levelEnemy > routes) {
        engine::Log("Route set " + std::to_string(playerP) + " has " + std::to_string(routes) +
                    " routes for " + std::to_string(levelEnemy) + " enemies; spawning " +
                    std::to_string(routes));
        levelEnemy = routes;
    }
    for (int i = 0; i < levelEnemy; ++i) {
        const int r = randomNumbers[static_cast<size_t>(i)];
        engine::Log(std::to_string(r));
        if (auto* route = (*set)[static_cast<size_t>(r)]) Spawn(*route);
    }
}

// Builds a random order of 0 to genPos - 1 by drawing again on duplicates. For 3, the draws 2, 2,
// 0, 1 leave 2, 0, 1. Zero or less gives an empty list and no draw.
void EnemySpawningManager::DecimalRandomGenerate(int genPos) {
    randomNumbers.assign(static_cast<size_t>(std::max(genPos, 0)), 0);
    int i = 0;
    while (i < genPos) {
        const int r = Draw(0, genPos - 1);
        randomNumbers[static_cast<size_t>(i)] = r;
        // The search covers just the slots before i. Including slot i would always find the value
        // just written, and the loop would never advance.
        if (std::find(randomNumbers.begin(), randomNumbers.begin() + i, r) == randomNumbers.begin() + i) ++i;
    }
}

void EnemySpawningManager::Spawn(kit::KitPatrolRoute& route) {
    if (!enemyPref) {
        engine::Log("EnemySpawningManager has no enemy template");
        return;
    }
    // The enemy starts at the route's position with the identity rotation, whatever way the route
    // object faces.
    auto& enemy =
        scene().Instantiate(*enemyPref, route.transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* npc = enemy.GetComponent<kit::KitNpc>()) npc->SetPatrolRoute(&route);
    // Counted after instantiation, so a missing template adds nothing, while an enemy without a
    // KitNpc still counts.
    ++MyGame_Script::TotalEnemies;
}

void EnemySpawningManager::PlacePlayer(int p, bool withOrientation) {
    if (!player) return;
    // Covers both a list that is too short and an unwired slot, so the dereference below has a
    // valid start point.
    if (p < 0 || p >= static_cast<int>(playerPosition.size()) || !playerPosition[static_cast<size_t>(p)]) {
        engine::Log("Start point " + std::to_string(p) +
                    " is missing; the player stays where the scene put it");
        return;
    }
    const auto& start = playerPosition[static_cast<size_t>(p)]->transform();
    player->transform().SetPosition(start.position());
    if (withOrientation) player->transform().SetRotation(start.rotation());
}
