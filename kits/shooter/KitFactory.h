#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "kits/shooter/KitMap.h"
#include "kits/world/WorldBuilder.h"

namespace kit {

class KitPlayer;
class KitWeaponInventory;
class KitPatrolRoute;
class KitHealthDisplay;
class KitAmmoDisplay;

// The parts of a built player that scenes wire further.
struct PlayerParts {
    engine::GameObject* player = nullptr;  // "FPS Player"
    engine::GameObject* camera = nullptr;  // "Main Camera", its child
    engine::GameObject* hud = nullptr;     // the kit's canvas: crosshair, health and ammunition texts
    KitPlayer* kitPlayer = nullptr;
    KitWeaponInventory* inventory = nullptr;
    KitHealthDisplay* healthDisplay = nullptr;
    KitAmmoDisplay* ammoDisplay = nullptr;
};

// "FPS Player": a capsule character controller, the player, the camera child "Main Camera" with
// the eleven weapons under it, the inventory (every slot but the knife's uncarried until the loadout
// runs), and the kit's display canvas.
PlayerParts BuildPlayer(engine::Scene& scene, const glm::vec3& position, float yawDegrees);

// The enemy template: a root tagged "Enemy" with KitNpc, KitNpcDamage, a navigation agent, an
// animator, a positional audio source, the hit zones "Head" and "Body" tagged "Flesh", and the soldier
// it is drawn as (its rig under "Model", posed by KitSoldierAnimator).
engine::Prefab EnemyPrefab();

// The navigation grid on maps, metres: its cell, its layer height and the step an enemy takes up,
// enough for stairs and ramps of up to 30 degrees.
inline constexpr float kMapNavCellSize = 0.4f;
inline constexpr float kMapNavCellHeight = 0.25f;
inline constexpr float kMapNavClimb = 0.5f;

// What a map's static world is made of, for the world kit to build.
world::WorldPlan MapWorldPlan(const KitMap& map);

struct MapGeometry {
    engine::GameObject* root = nullptr;        // "Map", the navigation mesh's source
    world::StaticWorld* world = nullptr;       // its surfaces, colliders and baked light
    world::ProbeLighting* lighting = nullptr;  // lights what moves with the baked light
};
// The map's static world under a root "Map" that marks it as navigation geometry: the ground slab,
// the architecture, props and floors as baked meshes merged per material, and their solids as
// colliders on the default layer; the light bakes while the scene finishes loading and is in place
// by its first frame. The engine's navigation system, when it has one, builds on the map's grid.
MapGeometry BuildMapGeometry(engine::Scene& scene, const KitMap& map);

// The start points "PlayerPosition<i>", facing their yaw.
std::vector<engine::GameObject*> BuildStartPoints(engine::Scene& scene, const KitMap& map);

// One route object per patrol route of a route set, at the route's first point.
std::vector<KitPatrolRoute*> BuildRouteSet(engine::Scene& scene, const KitMap& map, size_t set);

// The ammunition lying on the map.
void BuildAmmoPickups(engine::Scene& scene, const KitMap& map);

// Layers the player's shots and aiming ray pass through: the player itself, bodies and effects.
unsigned PlayerShotMask();

}  // namespace kit
