/*
 * Adds to a mission scene what guides the player and dresses the map: mini-map and radar, extras
 * for each enemy copy, the map's own props, the tutorial, scroll arrows and console readings. The
 * functions create objects, attach components and fill in their pointers; the behaviour itself
 * runs later, inside those components. They can be called separately, but their results fit
 * together: the points from AddMapDetails and the textures from EnemySkins have the types
 * WithEnemyAids takes. Small pictures are painted in code by the helpers at the top, which the
 * later functions share. AddMissionAids also registers the console readings when there is a
 * console.
 */
#include "scenes/MissionAids.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/console/Console.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/mission/AlertDisable.h"
#include "game/mission/AnimatorControllers.h"
#include "game/mission/ArrowUpDown.h"
#include "game/mission/EdgeClimbTriggerActivate.h"
#include "game/mission/EnemyBehaviour.h"
#include "game/mission/GameOverDogMovemet.h"
#include "game/mission/GraphicIgnoreRaycast.h"
#include "game/mission/InstructionController.h"
#include "game/mission/MissionVoices.h"
#include "game/mission/NPCTexture.h"
#include "game/mission/Navigation.h"
#include "game/mission/Radar.h"
#include "game/mission/ShootingRange.h"
#include "kits/shooter/KitPaint.h"
#include "kits/shooter/KitSoldier.h"

namespace scenes {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using Anchor = engine::RectTransform::Anchor;
namespace layers = engine::layers;

namespace {

// Pixels made in code: the map's markers, frame and arrow and the tutorial's pictures. The painter
// takes centre-relative coordinates in -1..1, y up.
std::shared_ptr<engine::Texture> Paint(std::string name, int w, int h,
                                       const std::function<glm::vec4(float x, float y)>& at) {
    // Turns texture coordinates, which run from 0 to 1 with v downwards, into centred ones with y
    // upwards: (0.25, 0.25) becomes (-0.5, 0.5). The lambda holds `at` by reference, so it is
    // valid only while this call runs.
    return kit::paint::Texture(std::move(name), w, h,
                               [&at](float u, float v) { return at(u * 2 - 1, 1 - v * 2); });
}

// A filled disc whose outer part, beyond 0.6 of the radius, is darkened to 60 percent as an
// outline: a red of 0.95 becomes 0.57 there. The corners outside the disc stay transparent.
engine::TextureRef Dot(std::string name, glm::vec3 colour) {
    return Paint(std::move(name), 6, 6, [colour](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        return r <= 1.0f ? glm::vec4(colour * (r > 0.6f ? 0.6f : 1.0f), 1) : glm::vec4(0);
    });
}

// A dim disc with a bright rim and cross hairs; the markers show through it.
engine::TextureRef MapFrame() {
    // The first test that matches wins, so the rim is drawn unbroken over the ends of the cross
    // hairs. With a radius of 64 pixels the rim is just under 4 pixels wide, and the hairs reach
    // 0.64 pixels to each side of the centre.
    return Paint("NavBG", 128, 128, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        if (r > 1.0f) return glm::vec4(0);
        if (r > 0.94f) return glm::vec4(0.75f, 0.9f, 0.75f, 0.9f);
        if (std::abs(x) < 0.01f || std::abs(y) < 0.01f) return glm::vec4(0.75f, 0.9f, 0.75f, 0.35f);
        return glm::vec4(0.05f, 0.15f, 0.08f, 0.25f);
    });
}

// An arrow pointing up.
engine::TextureRef Compass() {
    // A triangle with its tip at y = 1, widening to the full width at y = -1. The last condition
    // cuts a notch into the base: it is deepest at the middle, up to y = -0.6, and runs out at x =
    // -0.4 and 0.4 on the bottom edge.
    return Paint("NavCompass", 15, 19, [](float x, float y) {
        const bool inside =
            y <= 1.0f && y >= -1.0f && std::abs(x) <= (1.0f - y) * 0.5f && y > -0.6f - std::abs(x);
        return inside ? glm::vec4(1.0f, 0.95f, 0.55f, 1.0f) : glm::vec4(0);
    });
}

// A tutorial picture: a ring with a dot, the sign of "touch here".
engine::TextureRef TouchSign() {
    // The gap between 0.3 and 0.75 stays clear so the control shows through. On 48 pixels the dot
    // has a radius of about 7 and the ring runs from 18 to nearly 23. It is painted white, and the
    // tutorial gives its colour through the Image.
    return Paint("TouchSign", 48, 48, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        if (r < 0.3f) return glm::vec4(1, 1, 1, 0.95f);
        if (r > 0.75f && r < 0.95f) return glm::vec4(1, 1, 1, 0.8f);
        return glm::vec4(0);
    });
}

// The image made here can be hit by touches. Callers whose widget is only for show turn
// raycastTarget off themselves, or else it would block the controls beneath it.
GameObject& Widget(engine::Scene& scene, GameObject& parent, std::string name, Rect r, glm::vec4 colour,
                   Anchor a = Anchor::TopLeft, engine::TextureRef sprite = nullptr) {
    auto& o = scene.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(r, a);
    o.AddComponent<engine::Image>(colour, std::move(sprite));
    return o;
}

// Text never takes touches, so a caption stretched over a button leaves the tap to the button. The
// Text is returned, not the object, so that a caller can go on to set things such as wrapping.
engine::Text& Label(engine::Scene& scene, GameObject& parent, std::string name, Rect r, std::string text,
                    float size, Anchor a = Anchor::TopLeft) {
    auto& o = scene.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(r, a);
    auto& t = o.AddComponent<engine::Text>(std::move(text), size);
    t.raycastTarget = false;
    return t;
}

// `at` is applied with SetPosition even when there is a parent; a caller that wants an offset from
// the parent sets localPosition afterwards, as the radar parts do. Each call makes its own mesh
// and material, so recolouring one solid leaves the others alone.
GameObject& Solid(engine::Scene& scene, std::string name, glm::vec3 at, engine::Mesh mesh, glm::vec4 colour,
                  GameObject* parent = nullptr, bool lit = true) {
    auto& o = scene.CreateObject(std::move(name), parent);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::MakeMesh(std::move(mesh));
    r.sharedMaterial = engine::MakeMaterial(colour);
    r.sharedMaterial->lit = lit;
    return o;
}

// The mini-map sits at the left under the kills, health and grenades, above the move stick; the
// radar's view sits in the top bar right of the timer.
constexpr float kMapSize = 160.0f;
constexpr glm::vec2 kMapOffset{24.0f, 272.0f};
// In pixels of the 1280 by 720 layout, counted from the top left. Both the radar camera's viewport
// and the frame around it are worked out from this one rectangle, so they move together.
constexpr Rect kRadarView{768, 16, 160, 160};
// In world units. It sets the switch distance, and with 2 added the radius of the disc and the
// size of the camera's view, so a marker at the limit still has some disc behind it.
constexpr float kRadarRadius = 30.0f;

}  // namespace

// Must run once the player and the camera object exist, since the radar parts hang under the one
// and the Navigation goes on the other. The pointers returned refer to objects and components the
// scene owns.
MissionAidsParts AddMissionAids(engine::Scene& scene, GameObject& player, GameObject& mainCamera) {
    MissionAidsParts parts;
    auto& nav = mainCamera.AddComponent<Navigation>();
    nav.Size = kMapSize;
    // The map is 160 pixels across, so 80 from centre to rim, and 80 times 0.5 gives the 40 m.
    nav.Scale = 0.5f;  // 40 m to the rim, 50 m of range
    nav.PositionAlignment = Alignment::LeftTop;
    nav.PositionOffset = kMapOffset;
    // The two lists run in step: the red dot goes with the first tag, the grey dot with the
    // second. Add to both or to neither.
    nav.Navtexture = {Dot("EnemyMarker", {0.95f, 0.2f, 0.15f}), Dot("DeadMarker", {0.55f, 0.55f, 0.55f})};
    nav.EnemyTag = {"Flesh", "Dead"};
    nav.NavBG = MapFrame();
    nav.NavCompass = Compass();
    parts.navigator = &nav;
    // The player's view never shows the radar's markers.
    if (auto* camera = mainCamera.GetComponent<engine::Camera>())
        camera->cullingMask &=
            ~(layers::Mask(layers::Radar) | layers::Mask(layers::Invisible) | layers::Mask(layers::Dead));

    // The radar and its helper are descendants of the player, so they travel and turn along
    // without any code here to move them.
    auto& radarObject = scene.CreateObject("Radar", &player);
    auto& helper = scene.CreateObject("RadarHelper", &radarObject);
    auto& radar = radarObject.AddComponent<Radar>();
    radar.switchDistance = kRadarRadius;
    radar.helptransform = &helper;
    // A recipe that is run on each marker object made from the template. A marker starts on the
    // Invisible layer, which the player's view masks out and the radar camera does not include, so
    // neither shows it until its layer is changed.
    radar.radarTemplate = {"RadarMarker", [](GameObject& marker) {
                               marker.SetTag("RadarMarker");
                               marker.SetLayer(layers::Invisible);
                               auto& r = marker.AddComponent<engine::MeshRenderer>();
                               r.mesh = engine::MakeMesh(engine::Mesh::Cylinder(1.6f, 0.2f, 12));
                               r.sharedMaterial = engine::MakeMaterial({1.0f, 0.25f, 0.15f, 1.0f});
                               r.sharedMaterial->lit = false;
                           }};
    parts.radar = &radar;
    // The radar's disc and the player's own mark, seen by the radar view only.
    auto& disc = Solid(scene, "RadarDisc", {0, -3, 0}, engine::Mesh::Cylinder(kRadarRadius + 2, 0.1f, 40),
                       {0.05f, 0.22f, 0.1f, 1}, &radarObject, false);
    // Solid has just set a world position; this puts the disc 3 below the player wherever the
    // player stands. That keeps it under the player's own mark in the view from above.
    disc.transform().localPosition = {0, -3, 0};
    disc.SetLayer(layers::Radar);
    // Longer along z than along x, 2.6 against 1.6, so the mark shows which way is ahead.
    auto& self = Solid(scene, "RadarSelf", {0, 0, 0}, engine::Mesh::Box({1.6f, 0.2f, 2.6f}),
                       {0.4f, 1, 0.5f, 1}, &radarObject, false);
    self.transform().localPosition = {0, 0, 0};
    self.SetLayer(layers::Radar);

    auto& view = scene.CreateObject("RadarCamera", &player);
    auto& camera = view.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // The same 32 as the radius of the disc, so the two have to change together.
    camera.orthographicSize = kRadarRadius + 2;
    camera.depth = 1.0f;
    // Only the Radar layer is drawn, so the map's geometry never hides the disc; that is also why
    // the disc and the mark were put on that layer.
    camera.cullingMask = layers::Mask(layers::Radar);
    camera.clearFlags = engine::Camera::Clear::SolidColor;
    camera.backgroundColor = {0, 0, 0, 1};
    // The viewport is in fractions of the screen with y from the bottom, while kRadarView counts
    // from the top, hence the subtraction. The numbers come to x = 768 / 1280 = 0.6, y = 1 - 176 /
    // 720, about 0.756, width 0.125 and height about 0.222.
    camera.rect = {kRadarView.x / 1280.0f, 1.0f - (kRadarView.y + kRadarView.height) / 720.0f,
                   kRadarView.width / 1280.0f, kRadarView.height / 720.0f};
    // Above the player, looking down, turning with the player so that ahead is up.
    view.transform().localPosition = {0, 60, 0};
    view.transform().localRotation = engine::EulerDegrees(90, 0, 0);
    parts.radarView = &view;

    // The view's frame lets touches through to the look pad behind it.
    auto& canvas = scene.CreateObject("AidsCanvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 5;
    canvas.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, Anchor::Stretch);
    // Four pixels larger than the view on each side, which makes it 168 by 168 from (764, 12).
    auto& frame = Widget(scene, canvas, "RadarFrame",
                         {kRadarView.x - 4, kRadarView.y - 4, kRadarView.width + 8, kRadarView.height + 8},
                         {0.75f, 0.9f, 0.75f, 0.35f});
    frame.AddComponent<GraphicIgnoreRaycast>();
    // A reminder at the start of each mission that hides itself.
    auto& alert = Widget(scene, canvas, "Alert", {0, 190, 560, 56}, {0, 0, 0, 0.55f}, Anchor::Top);
    alert.GetComponent<engine::Image>()->raycastTarget = false;
    // An empty rectangle with the Stretch anchor means no margins, so the text fills its parent.
    // The button captions further down use the same form.
    Label(scene, alert, "Text", {0, 0, 0, 0}, "Your shots send the enemies to their firing points!", 24.0f,
          Anchor::Stretch);
    alert.AddComponent<AlertDisable>().timeToActiveFalse = 5.0f;

    // The console is optional; without one the aids work the same and only the readings are
    // absent.
    if (auto* console = engine::Engine::Current().Find<engine::Console>()) RegisterAidValues(*console);
    return parts;
}

// Wraps the prefab's build function instead of changing it, so the extras are put on every copy
// when it is built. The firing points are plain pointers into a scene, so the prefab must not be
// used to build copies after those objects are gone.
engine::Prefab WithEnemyAids(engine::Prefab enemy, std::vector<GameObject*> firingPoints,
                             std::vector<engine::TextureRef> skins) {
    // Shared, because a std::function may be copied along with its prefab, and each copy would
    // otherwise count from zero on its own. With four points the copies get 0, 1, 2, 3 and then 0
    // again.
    auto next = std::make_shared<size_t>(0);  // the firing point the next copy gets
    auto build = std::move(enemy.build);
    enemy.build = [build, firingPoints = std::move(firingPoints), skins = std::move(skins),
                   next](GameObject& root) {
        // The wrapped build goes first: the "Model" child looked up below has to exist by then.
        if (build) build(root);
        auto& behaviour = root.AddComponent<EnemyBehaviour>();
        // The check also keeps the remainder from dividing by zero. With no points the behaviour
        // is still added and its shooting_Point is left as it was.
        if (!firingPoints.empty()) behaviour.shooting_Point = firingPoints[(*next)++ % firingPoints.size()];
        // The skin goes on the drawn body, "Model", whose material the whole soldier wears.
        auto* model = root.FindChild("Model");
        // A soldier with no "Model", or with one that has no renderer, is passed over and gets
        // neither skin nor tint.
        if (auto* body = model ? model->GetComponent<engine::MeshRenderer>() : nullptr) {
            model->AddComponent<NPCTexture>().enemyTexture = skins;
            // The renderer tints the texture with the material's colour: white shows the skin as it is.
            if (!skins.empty()) body->material().color = glm::vec4(1.0f);
        }
    };
    return enemy;
}

// Gives three skins for a known map and an empty list for any other name. WithEnemyAids accepts
// the empty list and then leaves the soldiers' colour alone.
std::vector<engine::TextureRef> EnemySkins(std::string_view mapName) {
    struct Palette {
        std::string_view map;
        glm::vec3 a, b, c;
    };
    // The keys are full scene names with the "Only_de_" prefix; the short map name would match
    // nothing.
    static constexpr Palette kPalettes[] = {
        {"Only_de_industrial", {0.3f, 0.32f, 0.3f}, {0.45f, 0.4f, 0.3f}, {0.2f, 0.22f, 0.25f}},
        {"Only_de_dust", {0.72f, 0.62f, 0.42f}, {0.55f, 0.45f, 0.3f}, {0.4f, 0.35f, 0.25f}},
        {"Only_de_city", {0.25f, 0.25f, 0.3f}, {0.4f, 0.4f, 0.45f}, {0.15f, 0.15f, 0.2f}},
        {"Only_de_desert", {0.8f, 0.7f, 0.5f}, {0.65f, 0.5f, 0.3f}, {0.5f, 0.45f, 0.35f}},
        {"Only_de_snow", {0.9f, 0.92f, 0.95f}, {0.6f, 0.65f, 0.7f}, {0.35f, 0.4f, 0.45f}},
        {"Only_de_aztec", {0.25f, 0.4f, 0.22f}, {0.4f, 0.35f, 0.2f}, {0.15f, 0.25f, 0.15f}},
    };
    for (const auto& p : kPalettes)
        if (p.map == mapName)
            return {kit::SoldierSkin(std::string(mapName) + "_skin0", p.a, p.b, 0.3f),
                    kit::SoldierSkin(std::string(mapName) + "_skin1", p.b, p.c, 1.7f),
                    kit::SoldierSkin(std::string(mapName) + "_skin2", p.c, p.a, 2.9f)};
    return {};
}

namespace {

// The details of one map, in grid cells (column, row): x = column * cell, z = row * cell.
struct MapDetails {
    std::string_view map;
    std::vector<glm::vec2> firingPoints;
    // Where the civilian stands. On a map with voices it is also the centre around which the
    // cordon, the fires and the policeman are placed.
    glm::vec2 idleNpc;
    // The flags decide what gets built; a position that belongs to a flag is read only when that
    // flag is true.
    bool voices = false;
    bool dog = false;
    glm::vec2 dogFrom{0}, dogTo{0};
    bool edgeClimb = false;
    glm::vec2 climbAt{0};
};

// The table is built on the first call and lasts until the program ends, so AddMapDetails may keep
// a pointer into it.
const std::vector<MapDetails>& AllMapDetails() {
    // Rows are filled by position, so the order of the fields must not change without changing
    // every row. Trailing fields may be left out and then stay false or zero, as for snow and
    // aztec; industrial has to spell out the empty dog fields to reach its climb. With a cell of
    // 2, the first point (14.5, 12.5) lies at x = 29, z = 25.
    static const std::vector<MapDetails> kDetails = {
        {"Only_de_industrial",
         {{14.5f, 12.5f}, {6.5f, 14.5f}, {24.5f, 17.5f}, {15.5f, 28.5f}},
         {20.5f, 14.5f},
         true,
         false,
         {},
         {},
         true,
         {3.5f, 12.5f}},
        {"Only_de_dust",
         {{10.5f, 16.5f}, {22.5f, 17.5f}, {5.5f, 25.5f}, {20.5f, 29.5f}},
         {12.5f, 8.5f},
         false,
         true,
         {3.5f, 29.5f},
         {28.5f, 29.5f}},
        {"Only_de_city",
         {{5.5f, 7.5f}, {20.5f, 14.5f}, {12.5f, 21.5f}, {26.5f, 28.5f}},
         {14.5f, 22.5f},
         true},
        {"Only_de_desert",
         {{8.5f, 24.5f}, {20.5f, 27.5f}, {15.5f, 1.5f}, {5.5f, 29.5f}},
         {6.5f, 24.5f},
         false,
         true,
         {2.5f, 29.5f},
         {12.5f, 29.5f}},
        {"Only_de_snow", {{8.5f, 29.5f}, {20.5f, 30.5f}, {6.5f, 1.5f}, {26.5f, 10.5f}}, {10.5f, 29.5f}},
        {"Only_de_aztec", {{6.5f, 10.5f}, {24.5f, 9.5f}, {8.5f, 22.5f}, {20.5f, 21.5f}}, {15.5f, 10.5f}},
    };
    return kDetails;
}

}  // namespace

// Returns the firing points in the order of the table, which is also the order in which
// WithEnemyAids would deal them out. The scene owns them.
std::vector<GameObject*> AddMapDetails(engine::Scene& scene, std::string_view mapName, float cell) {
    std::vector<GameObject*> points;
    const MapDetails* details = nullptr;
    for (const auto& d : AllMapDetails())
        if (d.map == mapName) details = &d;
    // An unknown name is only logged: nothing is created, not even the civilian, and the empty
    // list is a valid result.
    if (!details) {
        engine::Log("AddMapDetails: no details for " + std::string(mapName));
        return points;
    }
    // The second grid number becomes z, not y; everything is placed at ground height 0 and raised
    // by the caller where needed.
    auto world = [cell](glm::vec2 grid) { return glm::vec3(grid.x * cell, 0.0f, grid.y * cell); };

    auto& root = scene.CreateObject("ShootingPoints");
    for (size_t i = 0; i < details->firingPoints.size(); ++i) {
        auto& p = scene.CreateObject("ShootingPoint" + std::to_string(i), &root);
        p.transform().SetPosition(world(details->firingPoints[i]));
        points.push_back(&p);
    }

    // A civilian who idles by level: walks, runs or fixes a bomb.
    auto& npc =
        Solid(scene, "Civilian", world(details->idleNpc), engine::Mesh::Soldier(), {0.25f, 0.45f, 0.85f, 1});
    npc.AddComponent<engine::Animator>();
    npc.AddComponent<AnimatorControllers>();

    if (details->voices) {
        auto& voices = scene.CreateObject("MissionVoices");
        voices.AddComponent<engine::AudioSource>();
        auto& mv = voices.AddComponent<MissionVoices>();
        mv.l1_Audio = engine::AudioClip::FromFile("police_level01",
                                                  engine::AssetPath("sounds/police_level01.ogg"), 6.57);
        // The police cordon that goes up with the voice, and the fires that burn out.
        const glm::vec3 near = world(details->idleNpc);
        // The boxes are placed by their centres, so half the height is added to stand them on the
        // ground: 0.5 for the cordon, which is 1 high, and 0.6 for the fires at 1.2.
        auto& censor = Solid(scene, "censor", near + glm::vec3(0, 0.5f, 6), engine::Mesh::Box({8, 1, 0.2f}),
                             {0.95f, 0.85f, 0.1f, 1}, nullptr, false);
        // The cordon starts hidden, while the two fires are in view from the beginning.
        censor.SetActive(false);
        mv.censor = &censor;
        mv.fire07 = &Solid(scene, "fire07", near + glm::vec3(-6, 0.6f, -4),
                           engine::Mesh::Box({1.2f, 1.2f, 1.2f}), {1, 0.45f, 0.05f, 1}, nullptr, false);
        mv.fire08 = &Solid(scene, "fire08", near + glm::vec3(6, 0.6f, -4),
                           engine::Mesh::Box({1.2f, 1.2f, 1.2f}), {1, 0.35f, 0.05f, 1}, nullptr, false);
        auto& police = Solid(scene, "policeLevel01", near + glm::vec3(3, 0, 3), engine::Mesh::Soldier(),
                             {0.1f, 0.15f, 0.45f, 1});
        police.AddComponent<engine::Animation>().AddClip("Walk with carbine aimed", {1.2f, true});
        mv.policeLevel01 = &police;
    }

    if (details->dog) {
        auto& from = scene.CreateObject("DogPoint1");
        from.transform().SetPosition(world(details->dogFrom));
        auto& to = scene.CreateObject("DogPoint2");
        to.transform().SetPosition(world(details->dogTo));
        auto& dog = Solid(scene, "Dog", world(details->dogFrom), engine::Mesh::Box({0.35f, 0.5f, 0.9f}),
                          {0.4f, 0.28f, 0.15f, 1});
        dog.AddComponent<engine::Animation>().AddClip("walk", {0.6f, true});
        auto& walk = dog.AddComponent<GameOverDogMovemet>();
        // The dog is built standing on DogPoint1, so the first target is the far end of its walk
        // and the second is the place it started from.
        walk.target1 = &to;
        walk.target2 = &from;
        // An empty object that moves with the dog as its child. No pointer to it is kept here, so
        // its tag is what identifies it.
        auto& follow = scene.CreateObject("followPoint", &dog);
        follow.SetTag("followPoint");
    }

    if (details->edgeClimb) {
        // Stepping up to the crate row arms the climb volume on top of it.
        const glm::vec3 at = world(details->climbAt);
        auto& zone = scene.CreateObject("EdgeClimbZone");
        zone.transform().SetPosition(at + glm::vec3(0, 1, 0));
        auto& box = zone.AddComponent<engine::BoxCollider>();
        // Centred at a height of 1 and 2 high, this covers the ground up to 2, over half a cell in
        // depth.
        box.size = {cell, 2, cell * 0.5f};
        box.isTrigger = true;
        auto& climb = scene.CreateObject("EdgeClimbTrigger");
        // Half a cell further along z and half a cell deep, so this volume begins just where the
        // zone below it ends: one covers -0.25 to 0.25 of a cell, the other 0.25 to 0.75. In
        // height it runs from 2.5 to 3.5.
        climb.transform().SetPosition(at + glm::vec3(0, 3, cell * 0.5f));
        auto& top = climb.AddComponent<engine::BoxCollider>();
        top.size = {cell, 1, cell * 0.5f};
        top.isTrigger = true;
        // Starts switched off, so it does nothing until the zone's component, which is given this
        // collider, turns it on.
        top.SetEnabled(false);
        zone.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = &top;
    }
    return points;
}

namespace {

// The first widget named `key` in the control's subtree that touches can hit, if any.
GameObject* KeyElement(GameObject& control, std::string_view key) {
    // A widget with the right name but no touchable graphic is not accepted, yet its children are
    // still searched. The search goes down each branch before the next one, in child order, so
    // with duplicates the first in that order is taken.
    if (control.name() == key)
        if (auto* g = control.GetComponent<engine::Graphic>(); g && g->raycastTarget) return &control;
    for (auto* child : control.children())
        if (auto* found = KeyElement(*child, key)) return found;
    return nullptr;
}

// Where the picture of a step points: at the element a touch must reach.
glm::vec2 KeyPoint(GameObject& control, std::string_view key) {
    // Falls back to the control's own rectangle when no element matches, and to (640, 360), the
    // middle of the 1280 by 720 layout, when there is no rectangle at all.
    auto* element = KeyElement(control, key);
    auto* rect = (element ? element : &control)->GetComponent<RectTransform>();
    return rect ? rect->WorldRect().center() : glm::vec2(640, 360);
}

}  // namespace

// The controls must already be laid out, because the pictures are placed from where the controls
// are at this moment and are not moved here afterwards. The panels are made hidden, and the
// returned component holds all it needs to show them in turn.
InstructionController& AddTutorial(engine::Scene& scene, GameObject& player, const TutorialControls& controls,
                                   glm::vec3 practiceSpot, float yawDegrees) {
    // The practice area: a spot facing three targets. The tutorial's canvas hangs under it, so once the
    // tutorial is done both are gone and no touch in the mission brings an instruction back.
    auto& range = scene.CreateObject("ShootingRange");
    range.transform().SetPosition(practiceSpot);
    auto& spot = scene.CreateObject("playerPoint", &range);
    spot.transform().SetPositionAndRotation(practiceSpot, engine::EulerDegrees(0, yawDegrees, 0));
    const glm::vec3 ahead = engine::EulerDegrees(0, yawDegrees, 0) * glm::vec3(0, 0, 1);
    // Up crossed with ahead gives the sideways direction. At a yaw of 0, ahead is +z and side is
    // +x, so the targets stand at x = -3, 0 and 3, ten units in front of the spot.
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), ahead);
    for (int i = -1; i <= 1; ++i) {
        auto& target = Solid(
            scene, "Target" + std::to_string(i + 1),
            practiceSpot + ahead * 10.0f + side * (3.0f * static_cast<float>(i)) + glm::vec3(0, 0.9f, 0),
            engine::Mesh::Box({1.2f, 1.8f, 0.1f}), {0.9f, 0.9f, 0.85f, 1}, &range);
        // Turned by the same yaw as the spot, so the broad face, and not the thin edge, is towards
        // the player.
        target.transform().SetRotation(engine::EulerDegrees(0, yawDegrees, 0));
        target.AddComponent<engine::BoxCollider>().size = {1.2f, 1.8f, 0.1f};  // stops the practice shots
    }
    auto& sr = range.AddComponent<ShootingRange>();
    sr.playerPostion = &player;
    sr.playerPoint = &spot;

    auto& canvas = scene.CreateObject("Instructions", &range);
    // Above the 5 of the AidsCanvas, so instructions are drawn over the radar frame and the
    // reminder.
    canvas.AddComponent<engine::Canvas>().sortingOrder = 20;
    canvas.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, Anchor::Stretch);
    // Needed for the skip and finish buttons to receive taps; the AidsCanvas has no buttons and
    // does without one.
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& tutorial = canvas.AddComponent<InstructionController>();
    const auto sign = TouchSign();

    // One panel per step: a text, and a picture on the control to touch.
    struct Step {
        // The address of the tutorial's own field, which the loop below fills, so one row both
        // describes a panel and wires it up.
        GameObject** panel;
        const char* name;
        const char* text;
        GameObject* control;
        // The name of the widget that a touch must reach, looked for in the whole subtree of the
        // control. Spelling and capitals must match exactly.
        const char* key;
    };
    const Step steps[] = {
        {&tutorial.moveObj, "moveObj", "Drag the stick at the bottom left to walk.", controls.moveBtn,
         "Move"},
        {&tutorial.rotateObj, "rotateObj", "Swipe on the right of the screen to look around.",
         controls.rotateBtn, "Rotate"},
        {&tutorial.cronchObj, "cronchObj", "Touch the crouch button to duck behind cover.",
         controls.cronchBtn, "cronch"},
        {&tutorial.jumpObj, "jumpObj", "Touch the jump button to jump over obstacles.", controls.jumpBtn,
         "jump"},
        {&tutorial.grenadeObj, "grenadeObj", "Touch the grenade button to throw a grenade.",
         controls.grenadeBtn, "grenade"},
        {&tutorial.shootObj, "shootObj", "Touch the fire button to shoot at the targets.", controls.shootBtn,
         "shoot"},
        {&tutorial.pickObj, "pickObj", "Touch the pick button to pick up what lies at your feet.",
         controls.pickBtn, "pick"},
        {&tutorial.reloadObj, "reloadObj", "Touch the reload button to fill your magazine.",
         controls.reloadBtn, "reload"},
        {&tutorial.zoomObj, "zoomObj", "Touch the zoom button to aim down the sights.", controls.zoomBtn,
         "zoom"},
        {&tutorial.switchObj, "switchObj", "Touch the switch button to change weapons.", controls.switchBtn,
         "switch"},
        {&tutorial.runObj, "runObj", "Touch the run button to sprint.", controls.runBtn, "run"},
        {&tutorial.thanksObj, "thanksObj", "Well done, soldier! You are ready for the real mission.", nullptr,
         ""},
    };
    constexpr float kPicture = 48.0f;
    for (const auto& step : steps) {
        // Between the health display and the radar view, above the briefing panel that opens the mission.
        auto& panel = Widget(scene, canvas, step.name, {340, 92, 410, 84}, {0, 0, 0, 0.6f}, Anchor::TopLeft);
        // The panel and the picture let touches through, or they would block the very control the
        // step asks the player to use.
        panel.GetComponent<engine::Image>()->raycastTarget = false;
        Label(scene, panel, "Text", {8, 0, 394, 84}, step.text, 22.0f, Anchor::TopLeft).wrap = true;
        // The thank-you step has no control and so gets no picture.
        if (step.control) {
            // A control named otherwise (the mission's fire button) gets the step key on top of it.
            if (!KeyElement(*step.control, step.key)) {
                // The new element is fully transparent and fills the control, but it can be hit,
                // so KeyPoint finds it straight away. It hangs under the control and not under the
                // tutorial, so it stays when the practice area goes.
                auto& key = scene.CreateObject(step.key, step.control);
                key.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, Anchor::Stretch);
                key.AddComponent<engine::Image>(glm::vec4(0));
            }
            const glm::vec2 at = KeyPoint(*step.control, step.key);
            const Rect frame = panel.GetComponent<RectTransform>()->WorldRect();
            // The picture is a child of the panel, so that both are shown and hidden together; its
            // place on the screen therefore has to be made relative to the panel's corner. For a
            // control centred at (1100, 600) and a panel at (340, 92) that gives (736, 484).
            auto& picture =
                Widget(scene, panel, "Picture",
                       {at.x - kPicture / 2 - frame.x, at.y - kPicture / 2 - frame.y, kPicture, kPicture},
                       {1, 0.9f, 0.3f, 1}, Anchor::TopLeft, sign);
            picture.GetComponent<engine::Image>()->raycastTarget = false;
        }
        panel.SetActive(false);
        *step.panel = &panel;
    }
    // Skipping and finishing take the same path, which is why both buttons below share this
    // listener and the same name.
    auto procced = [&tutorial] { tutorial.Procced(); };
    // Skip, on screen from the start; and the finish button on the thank-you panel.
    auto& skip =
        Widget(scene, canvas, "Procced", {24, 16, 140, 56}, {0.3f, 0.32f, 0.35f, 1}, Anchor::TopRight);
    Label(scene, skip, "Text", {0, 0, 0, 0}, "SKIP", 28.0f, Anchor::Stretch);
    skip.AddComponent<engine::Button>().AddListener(procced);
    skip.SetActive(false);
    // thanksObj was filled in by the loop above, so this button can only be made after it.
    auto& finish =
        Widget(scene, *tutorial.thanksObj, "Procced", {0, 84, 260, 64}, {0.2f, 0.62f, 0.28f, 1}, Anchor::Top);
    Label(scene, finish, "Text", {0, 0, 0, 0}, "START MISSION", 26.0f, Anchor::Stretch);
    finish.AddComponent<engine::Button>().AddListener(procced);

    // Besides the controls that have a step, the tutorial is handed some without one: autoFire,
    // the health and pause buttons, and the backgrounds of the enemy count and the timer.
    tutorial.moveBtn = controls.moveBtn, tutorial.rotateBtn = controls.rotateBtn;
    tutorial.cronchBtn = controls.cronchBtn, tutorial.jumpBtn = controls.jumpBtn;
    tutorial.grenadeBtn = controls.grenadeBtn, tutorial.shootBtn = controls.shootBtn;
    tutorial.pickBtn = controls.pickBtn, tutorial.reloadBtn = controls.reloadBtn;
    tutorial.zoomBtn = controls.zoomBtn, tutorial.switchBtn = controls.switchBtn;
    tutorial.runBtn = controls.runBtn, tutorial.autoFire = controls.autoFire;
    tutorial.healthBtn = controls.healthBtn, tutorial.pauseBtn = controls.pauseBtn;
    tutorial.skipBtn = &skip;
    tutorial.enemyCountBg = controls.enemyCountBg, tutorial.timerBg = controls.timerBg;
    return tutorial;
}

void AddScrollArrows(engine::Scene& scene, GameObject& parent, engine::Scrollbar& scrollBar) {
    const auto arrow = [](bool up) {
        return Paint(up ? "ArrowUp" : "ArrowDown", 32, 20, [up](float x, float y) {
            // Flipping y lets one formula draw both arrows: the width is zero at the tip, where t
            // = 1, and full at the base, where t = -1.
            const float t = up ? y : -y;
            return std::abs(x) <= (1.0f - t) * 0.5f ? glm::vec4(1, 1, 1, 0.9f) : glm::vec4(0);
        });
    };
    // Drawn at 48 by 30 from a picture of 32 by 20, the same factor of 1.5 both ways, so the shape
    // is not distorted.
    auto& upArrow = Widget(scene, parent, "upArrow", {0, 4, 48, 30}, glm::vec4(1), Anchor::Top, arrow(true));
    auto& downArrow =
        Widget(scene, parent, "downArrow", {0, 4, 48, 30}, glm::vec4(1), Anchor::Bottom, arrow(false));
    // The arrows only point the way; touches go through them to whatever lies beneath.
    for (auto* a : {&upArrow, &downArrow}) a->GetComponent<engine::Image>()->raycastTarget = false;
    auto& arrows = parent.AddComponent<ArrowUpDown>();
    arrows.scrollBar = &scrollBar;
    arrows.upArrow = &upArrow;
    arrows.downArrow = &downArrow;
}

// Each reading looks its object up when it is asked for and keeps no pointer, so it goes on
// working after a change of scene. With no such object in the scene it gives false or 0, and 0 can
// therefore also mean that there is no map or radar at all.
void RegisterAidValues(engine::Console& console) {
    auto navigator = [] { return engine::Engine::Current().FindObjectOfType<Navigation>(); };
    auto radar = [] { return engine::Engine::Current().FindObjectOfType<Radar>(); };
    console.RegisterValue("navigator.shown", [navigator] {
        auto* n = navigator();
        return engine::ConsoleValue{n && n->isMapShown};
    });
    console.RegisterValue("navigator.markers", [navigator] {
        auto* n = navigator();
        return engine::ConsoleValue{static_cast<double>(n ? n->markersDrawn() : 0)};
    });
    console.RegisterValue("radar.near", [radar] {
        auto* r = radar();
        return engine::ConsoleValue{static_cast<double>(r ? r->nearShown() : 0)};
    });
    console.RegisterValue("radar.far", [radar] {
        auto* r = radar();
        return engine::ConsoleValue{static_cast<double>(r ? r->farShown() : 0)};
    });
}

}  // namespace scenes
