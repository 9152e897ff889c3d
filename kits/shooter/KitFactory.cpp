/*
 * Turns plain data into wired scene objects for the shooter: the player with its weapons and
 * display, an enemy template, a map's static world with its starts, routes and ammunition, and the
 * pictures of guns for cards. Each builder creates objects in the given scene, adds components and
 * joins them through raw pointers, so the scene must keep those objects alive and at fixed
 * addresses while anything uses them. Map builders read a KitMap and leave it unchanged. Layers
 * tie the parts together: collision, shot, overlay and card camera masks all depend on the layers
 * set here.
 */
#include "kits/shooter/KitFactory.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kits/shooter/KitAmmoDisplay.h"
#include "kits/shooter/KitAmmoPickup.h"
#include "kits/shooter/KitCardPicture.h"
#include "kits/shooter/KitCombatFeedback.h"
#include "kits/shooter/KitHealthDisplay.h"
#include "kits/shooter/KitLayers.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPatrolRoute.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitSoldier.h"
#include "kits/shooter/KitSoldierAnimator.h"
#include "kits/shooter/KitSounds.h"
#include "kits/shooter/KitViewModel.h"
#include "kits/shooter/KitVisuals.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/shooter/KitWeaponModels.h"
#include "kits/world/ProbeLighting.h"

namespace kit {

using engine::Rect;
using engine::RectTransform;

namespace {

// Makes one child object holding an image; the white tint leaves the picture's own colours as they
// are. It is taken out of UI raycasts, so a full-window picture such as the scope does not become
// a pointer target.
engine::Image& Picture(engine::Scene& scene, engine::GameObject& parent, std::string name, Rect rect,
                       RectTransform::Anchor anchor, engine::TextureRef picture) {
    auto& o = scene.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect, anchor);
    auto& image = o.AddComponent<engine::Image>(glm::vec4(1.0f), std::move(picture));
    image.raycastTarget = false;
    return image;
}

// A Picture without a texture, so the colour set here replaces the white tint and shows as a flat
// panel. The opacity comes from KitCombatFeedback, which is also handed two of these panels.
engine::Image& Backing(engine::Scene& scene, engine::GameObject& parent, std::string name, Rect rect,
                       RectTransform::Anchor anchor) {
    auto& image = Picture(scene, parent, std::move(name), rect, anchor, nullptr);
    image.color = {0.04f, 0.05f, 0.06f, KitCombatFeedback::kBackingAlpha};
    return image;
}

// Starts with an empty string: whoever receives the returned reference supplies the words.
engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, std::string name, Rect rect,
                    RectTransform::Anchor anchor, float size, engine::Text::Align align) {
    auto& o = scene.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect, anchor);
    auto& text = o.AddComponent<engine::Text>("", size, align);
    text.raycastTarget = false;
    text.bold = true;
    return text;
}

}  // namespace

unsigned PlayerShotMask() {
    // The mask is built by exclusion, so a newly added layer stops shots and the aiming ray until
    // it is listed here.
    return ~(engine::layers::Mask(layers::Player) | engine::layers::Mask(engine::layers::IgnoreRaycast) |
             engine::layers::Mask(layers::Dead));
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
    // Half the height of 1.8, so the capsule's foot is at the object's origin and `position` means
    // the point on the floor.
    controller.center = {0.0f, 0.9f, 0.0f};
    controller.stepOffset = 0.4f;
    // The player is blocked by the world and by living enemies. The Dead layer is left out, so
    // bodies do not get in the way.
    controller.collisionMask =
        engine::layers::Mask(engine::layers::Default) | engine::layers::Mask(layers::Enemy);
    auto& kitPlayer = player.AddComponent<KitPlayer>();
    // The same mask goes to each weapon's hitMask below. Keep the two equal, or the aiming ray
    // could settle on something the shot passes through.
    kitPlayer.aimMask = PlayerShotMask();

    auto& camera = scene.CreateObject("Main Camera", &player);
    camera.SetTag("MainCamera");
    // Eye height above the feet, 0.15 below the top of the 1.8 capsule. It is local to the player,
    // so the camera moves and turns with it.
    camera.transform().localPosition = {0.0f, 1.65f, 0.0f};
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.nearClip = 0.05f;
    // The weapon in hand is drawn last, over the world, so that it never dips into a wall.
    lens.overlayMask = layers::Mask(layers::ViewModel);
    camera.AddComponent<engine::AudioListener>();
    kitPlayer.camera = &camera;
    // One source on the camera serves all the weapons, while the player has another on its own
    // object, so the two can be used independently.
    auto& weaponAudio = camera.AddComponent<engine::AudioSource>();
    kitPlayer.audio = &player.AddComponent<engine::AudioSource>();

    // The in-play display keeps to the window's corners and follows the HUD size.
    auto& hud = scene.CreateObject("KitDisplays");
    auto& hudCanvas = hud.AddComponent<engine::Canvas>();
    hudCanvas.sortingOrder = 5;
    hudCanvas.wholeScreen = true;
    // A zero rectangle with the Stretch anchor fills the parent; the edge and scope pictures below
    // use the same form.
    hud.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch).hudScaled = true;
    auto& feedback = hud.AddComponent<KitCombatFeedback>();
    feedback.player = &kitPlayer;
    feedback.audio = &hud.AddComponent<engine::AudioSource>();
    feedback.edge = &Picture(scene, hud, "LowHealthEdge", Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch,
                             KitCombatFeedback::EdgePicture());
    feedback.scope = &Picture(scene, hud, "Scope", Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch,
                              KitCombatFeedback::ScopePicture());
    auto& cross = scene.CreateObject("Crosshair", &hud);
    cross.AddComponent<RectTransform>(Rect{0, 0, 8, 8}, RectTransform::Anchor::Center);
    auto& crossImage = cross.AddComponent<engine::Image>(glm::vec4(1.0f));
    crossImage.raycastTarget = false;
    // The crosshair goes to the player component, unlike the hit and kill markers, which go to the
    // feedback component.
    kitPlayer.crosshair = &crossImage;
    feedback.hitMarker = &Picture(scene, hud, "HitMarker", Rect{0, 0, 44, 44}, RectTransform::Anchor::Center,
                                  KitCombatFeedback::MarkerPicture(false));
    feedback.killMarker = &Picture(scene, hud, "KillMarker", Rect{0, 0, 64, 64},
                                   RectTransform::Anchor::Center, KitCombatFeedback::MarkerPicture(true));

    auto& inventory = player.AddComponent<KitWeaponInventory>();
    inventory.firstWeapon = 1;
    feedback.inventory = &inventory;
    // Slots are appended in order, so the index in inventory.slots, the index in kWeaponStats and
    // view.slot are the same number. Keep it so when adding a weapon: the table needs an entry for
    // each slot up to kWeaponSlotCount.
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponStats& stats = kWeaponStats[slot];
        auto& holder = scene.CreateObject(std::string("Weapon") + std::to_string(slot), &camera);
        // This layer is the one in the camera's overlayMask, which is what gets the weapon drawn
        // over the world.
        holder.SetLayer(layers::ViewModel);
        auto& weapon = holder.AddComponent<KitWeapon>(stats);
        weapon.aim = &camera;
        weapon.audio = &weaponAudio;
        weapon.hitMask = PlayerShotMask();
        weapon.feedback = &feedback;
        weapon.model = &holder;
        auto& view = holder.AddComponent<KitViewModel>();
        view.slot = slot;
        view.weapon = &weapon;
        view.player = &kitPlayer;
        view.feedback = &feedback;
        // The flag is true for slot 0 alone, so one weapon is carried as built and the rest wait
        // to be given out.
        inventory.slots.push_back({&weapon, slot == 0});
    }

    // The texts sit on dark backings, so that they read over snow and sand alike.
    Backing(scene, hud, "HealthBack", Rect{10, 16, 210, 46}, RectTransform::Anchor::BottomLeft);
    Backing(scene, hud, "AmmoBack", Rect{10, 16, 290, 46}, RectTransform::Anchor::BottomRight);
    auto& health = scene.CreateObject("HealthText", &hud);
    // The box starts at x 20 and its backing at x 10, so left-aligned text begins 10 units inside
    // the panel. The ammunition text mirrors this from the right corner.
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

    // The ammunition cue just under the crosshair, where the eyes are; the gun's name above it.
    feedback.ammoCueBack =
        &Backing(scene, hud, "AmmoCueBack", Rect{0, 62, 160, 30}, RectTransform::Anchor::Center);
    feedback.ammoCue = &Label(scene, hud, "AmmoCue", Rect{0, 62, 160, 30}, RectTransform::Anchor::Center,
                              20.0f, engine::Text::Align::Center);
    // The panel runs from y 258 to 304 and its label from 261 to 301, which leaves 3 units above
    // and below the text. Move both together.
    feedback.weaponNameBack =
        &Backing(scene, hud, "WeaponNameBack", Rect{0, 258, 300, 46}, RectTransform::Anchor::Top);
    feedback.weaponName = &Label(scene, hud, "WeaponName", Rect{0, 261, 300, 40}, RectTransform::Anchor::Top,
                                 28.0f, engine::Text::Align::Center);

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
    // The lambda does the building each time it is run on a root. It captures nothing, so enemies
    // share no state through it.
    return {"enemyPref", [](engine::GameObject& root) {
                auto& scene = root.scene();
                root.SetTag("Enemy");
                // The player's collision mask names this layer and PlayerShotMask leaves it in, so
                // an enemy blocks the player and can be shot. Body and Head need it too, because
                // they carry the colliders.
                root.SetLayer(layers::Enemy);
                auto& agent = root.AddComponent<engine::NavMeshAgent>();
                agent.radius = 0.4f;
                agent.height = 1.8f;
                agent.angularSpeed = 360.0f;
                auto& animator = root.AddComponent<engine::Animator>();
                auto& audio = root.AddComponent<engine::AudioSource>();
                audio.positional = true;
                audio.minDistance = 3.0f;
                audio.maxDistance = 90.0f;
                root.AddComponent<KitNpcDamage>();
                auto& npc = root.AddComponent<KitNpc>();
                npc.agent = &agent;
                npc.animator = &animator;
                npc.audio = &audio;
                npc.fireSound = sounds::EnemyShot();

                auto& body = scene.CreateObject("Body", &root);
                body.SetTag("Flesh");
                body.SetLayer(layers::Enemy);
                // The capsule spans heights 0.025 to 1.475 and the head sphere below spans 1.45 to
                // 1.79. The small overlap leaves no gap at the neck for a shot to pass through,
                // and the whole stays under the agent's height of 1.8.
                auto& capsule = body.AddComponent<engine::CapsuleCollider>();
                capsule.radius = 0.35f;
                capsule.height = 1.45f;
                capsule.center = {0.0f, 0.75f, 0.0f};
                auto& head = scene.CreateObject("Head", &root);
                head.SetTag("Flesh");
                head.SetLayer(layers::Enemy);
                head.AddComponent<engine::SphereCollider>().radius = 0.17f;
                head.transform().localPosition = {0.0f, 1.62f, 0.0f};

                auto& pose = root.AddComponent<KitSoldierAnimator>();
                pose.parts = BuildSoldier(root);
                pose.npc = &npc;
                pose.animator = &animator;
                pose.agent = &agent;
                pose.audio = &audio;
                // The muzzle belongs to the soldier's rig, so it can be set only after
                // BuildSoldier has run.
                npc.muzzle = pose.parts.muzzle;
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
    // The map's plain colour is used only when the ground look names no material; otherwise the
    // look keeps its own colour.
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
        // These settings belong to the engine's navigation system, not to the scene, and nothing
        // here puts them back afterwards.
        nav->settings.cellSize = kMapNavCellSize;
        nav->settings.cellHeight = kMapNavCellHeight;
        nav->settings.agentClimb = kMapNavClimb;
    }
    auto& root = scene.CreateObject("Map");
    // Covers everything placed under this root, so walkable or blocking geometry has to be
    // parented to it, as the slab and the built world are.
    root.AddComponent<engine::NavMeshSource>().includeChildren = true;
    // The ground: a slab under the whole grid.
    auto& ground = scene.CreateObject("Ground", &root);
    // Relies on Boxes() being non-empty with the ground slab first. The element is copied, so it
    // stays valid even if the list is a temporary.
    const auto slab = map.Boxes().front();
    ground.transform().localPosition = slab.centre;
    ground.AddComponent<engine::BoxCollider>().size = slab.size;
    auto& built = world::BuildWorld(scene, MapWorldPlan(map), root);
    return {&root, &built, built.lighting};
}

std::vector<engine::GameObject*> BuildStartPoints(engine::Scene& scene, const KitMap& map) {
    std::vector<engine::GameObject*> starts;
    // The result keeps the map's order, so element i is the object named with i; a map without
    // starts gives an empty list.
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
    // A set number past the end gives no routes instead of failing.
    if (set >= map.routeSets.size()) return routes;
    const auto& group = map.routeSets[set];
    for (size_t r = 0; r < group.size(); ++r) {
        auto& object = scene.CreateObject("Route" + std::to_string(set) + "_" + std::to_string(r));
        // Each route must have at least one point, since front() on an empty list is undefined.
        // Route 0 of set 1 is named "Route1_0".
        object.transform().SetPosition(group[r].front());
        auto& route = object.AddComponent<KitPatrolRoute>();
        route.points = group[r];
        routes.push_back(&route);
    }
    return routes;
}

namespace {

// Recurses through the children because each object has its own layer. Call it once the model is
// complete: children added later keep the layer they came with.
void SetLayerOfAll(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (auto* child : object.children()) SetLayerOfAll(*child, layer);
}

// The vertical field of view, degrees, in which every vertex of the model drawn under `model` shows
// from `eye` in a picture of `aspect`, with a small margin.
float FieldOfViewFitting(const engine::GameObject& model, const glm::mat4& eye, float aspect) {
    std::vector<engine::MeshRenderer*> drawn;
    model.GetComponentsInChildren(drawn, true);
    // The starting value keeps the angle above zero: with no vertex in front of the eye the result
    // is about 1.2 degrees.
    float tangent = 0.01f;  // of the half angle, upwards
    for (const auto* renderer : drawn) {
        const glm::mat4 toEye = eye * renderer->transform().localToWorld();
        // Every renderer under the model must have a mesh, as it is read without a check.
        for (const auto& vertex : renderer->mesh->vertices) {
            const glm::vec3 p(toEye * glm::vec4(vertex.position, 1.0f));
            // The eye looks down negative z, so this skips points beside or behind it and keeps
            // the divisions below away from zero.
            if (p.z >= -1e-3f) continue;
            // Dividing the sideways slope by the aspect turns it into the vertical slope that
            // would just show it. With aspect 2 and a vertex at (1, 0.3, -2), the slopes are 0.15
            // and 0.5 / 2 = 0.25; the larger, widened by 1.08 to 0.27, gives about 30 degrees.
            tangent = std::max({tangent, std::abs(p.y / p.z), std::abs(p.x / p.z) / aspect});
        }
    }
    return glm::degrees(2.0f * glm::atan(tangent * 1.08f));
}

}  // namespace

CardPicture BuildCardPicture(engine::Scene& scene, int slot, int place, int width, int height) {
    // Models stand far below the map, 20 units apart: place 3 is at y -1060. Give each card its
    // own place, because all the models share one layer and would show in each other's pictures.
    const glm::vec3 at(0.0f, -1000.0f - 20.0f * static_cast<float>(place), 0.0f);
    auto& stand = scene.CreateObject("Card Model " + std::to_string(slot));
    stand.transform().SetPosition(at);
    auto& model = *BuildWeaponModel(stand, slot, false).root;
    SetLayerOfAll(model, layers::CardPicture);

    const WeaponCardView view = CardViewOfSlot(slot);
    CardPicture picture;
    picture.texture = engine::RenderTexture("card-" + std::to_string(slot), width, height);
    auto& camera = scene.CreateObject("Card Camera " + std::to_string(slot));
    // The pose has to be set before the field of view is worked out, since the view matrix depends
    // on it. The view's position is relative to the stand.
    camera.transform().SetPositionAndRotation(at + view.position, view.rotation);
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.targetTexture = picture.texture;
    lens.cullingMask = layers::Mask(layers::CardPicture);
    lens.clearFlags = engine::Camera::Clear::SolidColor;
    // Zero alpha leaves the picture transparent around the gun.
    lens.backgroundColor = glm::vec4(0.0f);
    // Framed to the gun's outline rather than to the sphere round it: a rifle fills the card's width.
    lens.fieldOfView =
        FieldOfViewFitting(model, lens.ViewMatrix(), static_cast<float>(width) / static_cast<float>(height));
    // The clip planes lie two radii either side of the model's centre. At distance 1.5 and radius
    // 0.4 they are 0.7 and 2.3; at distance 0.6 the near one would be -0.2, so it is held at 0.01.
    const float distance = glm::length(view.position - view.centre);
    lens.nearClip = std::max(distance - 2.0f * view.radius, 0.01f);
    lens.farClip = distance + 2.0f * view.radius;
    // Disabled so that it does not draw along with the scene's active cameras; the lens is handed
    // to KitCardPicture instead.
    lens.SetEnabled(false);
    picture.painter = &camera.AddComponent<KitCardPicture>();
    picture.painter->lens = &lens;
    return picture;
}

void BuildAmmoPickups(engine::Scene& scene, const KitMap& map) {
    for (size_t i = 0; i < map.ammo.size(); ++i) {
        auto& object = scene.CreateObject("Ammo" + std::to_string(i));
        object.transform().SetPosition(map.ammo[i]);
        object.AddComponent<KitAmmoPickup>();
        // A box 0.4 high centred at 0.2 rests its base on the map's point, so that point should be
        // at floor height. Its corners reach about 0.36 from the middle, so the 0.5 shadow shows
        // round it.
        AddBoxVisual(object, {0.0f, 0.2f, 0.0f}, {0.6f, 0.4f, 0.4f}, {0.25f, 0.35f, 0.2f});
        object.AddComponent<engine::BlobShadow>().radius = 0.5f;
    }
}

}  // namespace kit
