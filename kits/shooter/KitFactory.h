#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "kits/shooter/KitMap.h"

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

// The navigation grid's cell size on maps, metres.
inline constexpr float kMapNavCellSize = 0.4f;

// The map's static geometry: one object per box, with a box collider on the default layer and a
// renderer, under a root that marks it as navigation geometry; the engine's navigation system, when it
// has one, builds on the maps' grid. Returns the root.
engine::GameObject& BuildMapGeometry(engine::Scene& scene, const KitMap& map);

// The start points "PlayerPosition<i>", facing their yaw.
std::vector<engine::GameObject*> BuildStartPoints(engine::Scene& scene, const KitMap& map);

// One route object per patrol route of a route set, at the route's first point.
std::vector<KitPatrolRoute*> BuildRouteSet(engine::Scene& scene, const KitMap& map, size_t set);

// The ammunition lying on the map.
void BuildAmmoPickups(engine::Scene& scene, const KitMap& map);

// Layers the player's shots and aiming ray pass through: the player itself, bodies and effects.
unsigned PlayerShotMask();

}  // namespace kit
