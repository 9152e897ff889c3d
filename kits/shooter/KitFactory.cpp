#include "kits/shooter/KitFactory.h"

#include <map>
#include <string>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kits/shooter/KitAmmoDisplay.h"
#include "kits/shooter/KitAmmoPickup.h"
#include "kits/shooter/KitHealthDisplay.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPatrolRoute.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitVisuals.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/world/ProbeLighting.h"

namespace kit {

using engine::Rect;
using engine::RectTransform;
namespace layers = engine::layers;

unsigned PlayerShotMask() {
    return ~(layers::Mask(layers::Player) | layers::Mask(layers::IgnoreRaycast) | layers::Mask(layers::Dead));
}

PlayerParts BuildPlayer(engine::Scene& scene, const glm::vec3& position, float yawDegrees) {
    PlayerParts parts;
    auto& player = scene.CreateObject("FPS Player");
    player.SetTag("Player");
    player.SetLayer(layers::Player);
    player.transform().SetPositionAndRotation(position, engine::EulerDegrees(0.0f, yawDegrees, 0.0f));
    auto& controller = player.AddComponent<engine::CharacterController>();
    controller.radius = 0.4f;
    controller.height = 1.8f;
    controller.center = {0.0f, 0.9f, 0.0f};
    controller.stepOffset = 0.4f;
    controller.collisionMask = layers::Mask(layers::Default) | layers::Mask(layers::Enemy);
    auto& kitPlayer = player.AddComponent<KitPlayer>();
    kitPlayer.aimMask = PlayerShotMask();

    auto& camera = scene.CreateObject("Main Camera", &player);
    camera.SetTag("MainCamera");
    camera.transform().localPosition = {0.0f, 1.65f, 0.0f};
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.nearClip = 0.05f;
    lens.cullingMask = ~engine::layers::Mask(engine::layers::Radar);
    kitPlayer.camera = &camera;
    auto& weaponAudio = camera.AddComponent<engine::AudioSource>();

    auto& inventory = player.AddComponent<KitWeaponInventory>();
    inventory.firstWeapon = 1;
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponStats& stats = kWeaponStats[slot];
        auto& holder = scene.CreateObject(std::string("Weapon") + std::to_string(slot), &camera);
        holder.transform().localPosition = {0.22f, -0.2f, 0.45f};
        auto& weapon = holder.AddComponent<KitWeapon>(stats);
        weapon.aim = &camera;
        weapon.audio = &weaponAudio;
        weapon.hitMask = PlayerShotMask();
        const float length = stats.kind == WeaponKind::Melee    ? 0.3f
                             : stats.kind == WeaponKind::Thrown ? 0.1f
                                                                : 0.25f + stats.range / 400.0f;
        AddBoxVisual(holder, {0.0f, 0.0f, length * 0.3f}, {0.035f, 0.05f, length * 0.6f},
                     {0.12f, 0.12f, 0.13f});
        weapon.model = &holder;
        inventory.slots.push_back({&weapon, slot == 0});
    }

    auto& hud = scene.CreateObject("KitDisplays");
    hud.AddComponent<engine::Canvas>().sortingOrder = 5;
    hud.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
    auto& cross = scene.CreateObject("Crosshair", &hud);
    cross.AddComponent<RectTransform>(Rect{0, 0, 8, 8}, RectTransform::Anchor::Center);
    auto& crossImage = cross.AddComponent<engine::Image>(glm::vec4(1.0f));
    crossImage.raycastTarget = false;
    kitPlayer.crosshair = &crossImage;

    auto& health = scene.CreateObject("HealthText", &hud);
    health.AddComponent<RectTransform>(Rect{20, 20, 260, 40}, RectTransform::Anchor::BottomLeft);
    auto& healthText = health.AddComponent<engine::Text>("", 26.0f, engine::Text::Align::Left);
    healthText.raycastTarget = false;
    auto& healthDisplay = health.AddComponent<KitHealthDisplay>();
    healthDisplay.text = &healthText;
    kitPlayer.healthDisplay = &healthDisplay;

    auto& ammo = scene.CreateObject("AmmoText", &hud);
    ammo.AddComponent<RectTransform>(Rect{20, 20, 300, 40}, RectTransform::Anchor::BottomRight);
    auto& ammoText = ammo.AddComponent<engine::Text>("", 26.0f, engine::Text::Align::Right);
    ammoText.raycastTarget = false;
    auto& ammoDisplay = ammo.AddComponent<KitAmmoDisplay>();
    ammoDisplay.text = &ammoText;
    inventory.ammoDisplay = &ammoDisplay;

    parts.player = &player;
    parts.camera = &camera;
    parts.hud = &hud;
    parts.kitPlayer = &kitPlayer;
    parts.inventory = &inventory;
    parts.healthDisplay = &healthDisplay;
    parts.ammoDisplay = &ammoDisplay;
    return parts;
}

engine::Prefab EnemyPrefab() {
    return {"enemyPref", [](engine::GameObject& root) {
                auto& scene = root.scene();
                root.SetTag("Enemy");
                root.SetLayer(layers::Enemy);
                auto& agent = root.AddComponent<engine::NavMeshAgent>();
                agent.radius = 0.4f;
                agent.height = 1.8f;
                agent.angularSpeed = 360.0f;
                auto& animator = root.AddComponent<engine::Animator>();
                auto& audio = root.AddComponent<engine::AudioSource>();
                root.AddComponent<KitNpcDamage>();
                auto& npc = root.AddComponent<KitNpc>();
                npc.agent = &agent;
                npc.animator = &animator;
                npc.audio = &audio;
                npc.fireSound = engine::AudioClip::Tone("Enemy shot", 170.0f, 0.12);

                auto& body = scene.CreateObject("Body", &root);
                body.SetTag("Flesh");
                body.SetLayer(layers::Enemy);
                auto& capsule = body.AddComponent<engine::CapsuleCollider>();
                capsule.radius = 0.35f;
                capsule.height = 1.45f;
                capsule.center = {0.0f, 0.75f, 0.0f};
                auto& head = scene.CreateObject("Head", &root);
                head.SetTag("Flesh");
                head.SetLayer(layers::Enemy);
                head.AddComponent<engine::SphereCollider>().radius = 0.17f;
                head.transform().localPosition = {0.0f, 1.62f, 0.0f};
                AddSoldierVisual(root, {0.35f, 0.32f, 0.22f});
            }};
}

world::WorldPlan MapWorldPlan(const KitMap& map) {
    world::WorldPlan plan;
    plan.area = {0.0f, 0.0f, map.width(), map.depth()};
    plan.pieces = map.Pieces();
    plan.props = map.props;
    plan.solids = map.Solids();
    plan.shades = map.Shades();
    plan.ground = map.groundLook;
    if (plan.ground.material.empty()) plan.ground.colour = map.ground;
    for (const auto& patch : map.patches) plan.patches.push_back({patch.area, patch.look});
    plan.sunToward = map.sun.toward;
    plan.fingerprint = map.fingerprint;
    return plan;
}

MapGeometry BuildMapGeometry(engine::Scene& scene, const KitMap& map) {
    // Passages are a grid cell (metres) wide; a coarser navigation grid than the engine's default
    // loses nothing here and halves the mesh build.
    if (auto* nav = engine::Engine::Current().Find<engine::NavigationSystem>()) {
        nav->settings.cellSize = kMapNavCellSize;
        nav->settings.cellHeight = kMapNavCellHeight;
        nav->settings.agentClimb = kMapNavClimb;
    }
    auto& root = scene.CreateObject("Map");
    root.AddComponent<engine::NavMeshSource>().includeChildren = true;
    // The ground: a slab under the whole grid.
    auto& ground = scene.CreateObject("Ground", &root);
    const auto slab = map.Boxes().front();
    ground.transform().localPosition = slab.centre;
    ground.AddComponent<engine::BoxCollider>().size = slab.size;
    auto& built = world::BuildWorld(scene, MapWorldPlan(map), root);
    return {&root, &built, built.lighting};
}

std::vector<engine::GameObject*> BuildStartPoints(engine::Scene& scene, const KitMap& map) {
    std::vector<engine::GameObject*> starts;
    for (size_t i = 0; i < map.starts.size(); ++i) {
        auto& start = scene.CreateObject("PlayerPosition" + std::to_string(i));
        start.transform().SetPositionAndRotation(map.starts[i].position,
                                                 engine::EulerDegrees(0.0f, map.starts[i].yaw, 0.0f));
        starts.push_back(&start);
    }
    return starts;
}

std::vector<KitPatrolRoute*> BuildRouteSet(engine::Scene& scene, const KitMap& map, size_t set) {
    std::vector<KitPatrolRoute*> routes;
    if (set >= map.routeSets.size()) return routes;
    const auto& group = map.routeSets[set];
    for (size_t r = 0; r < group.size(); ++r) {
        auto& object = scene.CreateObject("Route" + std::to_string(set) + "_" + std::to_string(r));
        object.transform().SetPosition(group[r].front());
        auto& route = object.AddComponent<KitPatrolRoute>();
        route.points = group[r];
        routes.push_back(&route);
    }
    return routes;
}

void BuildAmmoPickups(engine::Scene& scene, const KitMap& map) {
    for (size_t i = 0; i < map.ammo.size(); ++i) {
        auto& object = scene.CreateObject("Ammo" + std::to_string(i));
        object.transform().SetPosition(map.ammo[i]);
        object.AddComponent<KitAmmoPickup>();
        AddBoxVisual(object, {0.0f, 0.2f, 0.0f}, {0.6f, 0.4f, 0.4f}, {0.25f, 0.35f, 0.2f});
    }
}

}  // namespace kit
