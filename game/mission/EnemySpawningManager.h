#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace kit {
class KitPatrolRoute;
}

// Spawns a map scene's enemies when the scene starts: the stored level decides the timer, the start
// point of the player, the number of enemies and their patrol routes. One second later it plays "go".
class EnemySpawningManager final : public engine::Component {
public:
    using RouteSet = std::vector<kit::KitPatrolRoute*>;

    const engine::Prefab* enemyPref = nullptr;
    RouteSet enemiesWaypoints;   // start point 0; also the fixed placements of levels 1 to 3
    RouteSet enemiesWaypoints1;  // start point 1
    RouteSet enemiesWaypoints2;
    RouteSet enemiesWaypoints3;
    // Start points 4 to 6 (levels 31 and up) have route sets of their own.
    RouteSet enemiesWaypoints4;
    RouteSet enemiesWaypoints5;
    RouteSet enemiesWaypoints6;
    int minimumEnemies = 0;
    int maximumEnemies = 0;
    engine::AudioClipRef go_Clip;
    engine::AudioSource* audioSound = nullptr;
    engine::AudioSource* music = nullptr;
    std::vector<engine::GameObject*> playerPosition;
    engine::GameObject* player = nullptr;
    std::vector<int> randomNumbers;

    void Go_Go_Go();
    void SpawningEnemyInit(int min, int max);
    void SpawningEnemy(int levelEnemy, int playerP);
    void DecimalRandomGenerate(int genPos);

    // The route set of a start point, or nullptr for a start point without one.
    const RouteSet* RouteSetOf(int playerP) const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void Spawn(kit::KitPatrolRoute& route);
    void PlacePlayer(int p, bool withOrientation);
};
