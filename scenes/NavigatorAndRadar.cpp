#include "scenes/NavigatorAndRadar.h"

#include "engine/console/Console.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ViewportOnWidget.h"
#include "game/mission/AlertDisable.h"
#include "game/mission/GraphicIgnoreRaycast.h"
#include "game/mission/MissionLayers.h"
#include "game/mission/Navigation.h"
#include "game/mission/NavigatorOnWidget.h"
#include "game/mission/Radar.h"
#include "scenes/AidValues.h"
#include "scenes/PaintedTextures.h"
#include "scenes/Solids.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

using engine::GameObject;
using engine::Rect;
namespace layers = mission::layers;
using engine::layers::Mask;

namespace {

// The mini-map sits at the left under the kills, health and grenades, above the move stick; the
// radar's view sits in the top bar right of the timer.
constexpr float kMapSize = 160.0f;
constexpr glm::vec2 kMapOffset{24.0f, 272.0f};
// The radar view, right of the timer in the middle of the top bar: from the top edge's middle.
constexpr Rect kRadarView{208, 16, 160, 160};
constexpr float kRadarFrame = 4.0f;  // the frame's width around the view
constexpr float kRadarRadius = 30.0f;

Navigation& AddNavigator(GameObject& mainCamera) {
    // Placed before the navigator anchors itself, every frame.
    mainCamera.AddComponent<NavigatorOnWidget>();
    auto& nav = mainCamera.AddComponent<Navigation>();
    nav.Size = kMapSize;
    nav.Scale = 0.5f;  // 40 m to the rim, 50 m of range
    nav.PositionAlignment = Alignment::LeftTop;
    nav.PositionOffset = kMapOffset;
    nav.Navtexture = {paint::Dot("EnemyMarker", {0.95f, 0.2f, 0.15f}),
                      paint::Dot("DeadMarker", {0.55f, 0.55f, 0.55f})};
    nav.EnemyTag = {"Flesh", "Dead"};
    nav.NavBG = paint::MapFrame();
    nav.NavCompass = paint::Compass();
    return nav;
}

Radar& AddRadar(engine::Scene& scene, GameObject& player) {
    auto& radarObject = scene.CreateObject("Radar", &player);
    auto& helper = scene.CreateObject("RadarHelper", &radarObject);
    auto& radar = radarObject.AddComponent<Radar>();
    radar.switchDistance = kRadarRadius;
    radar.helptransform = &helper;
    radar.radarTemplate = {"RadarMarker", [](GameObject& marker) {
                               marker.SetTag("RadarMarker");
                               marker.SetLayer(layers::Invisible);
                               auto& r = marker.AddComponent<engine::MeshRenderer>();
                               r.mesh = engine::MakeMesh(engine::Mesh::Cylinder(1.6f, 0.2f, 12));
                               r.sharedMaterial = engine::MakeMaterial({1.0f, 0.25f, 0.15f, 1.0f});
                               r.sharedMaterial->lit = false;
                           }};
    // The radar's disc and the player's own mark, seen by the radar view only.
    auto& disc = Solid(scene, "RadarDisc", {0, -3, 0}, engine::Mesh::Cylinder(kRadarRadius + 2, 0.1f, 40),
                       {0.05f, 0.22f, 0.1f, 1}, &radarObject, false);
    disc.transform().localPosition = {0, -3, 0};
    disc.SetLayer(layers::Radar);
    auto& self = Solid(scene, "RadarSelf", {0, 0, 0}, engine::Mesh::Box({1.6f, 0.2f, 2.6f}),
                       {0.4f, 1, 0.5f, 1}, &radarObject, false);
    self.transform().localPosition = {0, 0, 0};
    self.SetLayer(layers::Radar);
    return radar;
}

// Above the player, looking down, turning with the player so that ahead is up.
GameObject& AddRadarView(engine::Scene& scene, GameObject& player) {
    auto& view = scene.CreateObject("RadarCamera", &player);
    auto& camera = view.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kRadarRadius + 2;
    camera.depth = 1.0f;
    camera.cullingMask = Mask(layers::Radar);
    camera.clearFlags = engine::Camera::Clear::SolidColor;
    camera.backgroundColor = {0, 0, 0, 1};
    view.AddComponent<engine::ViewportOnWidget>().inset = kRadarFrame;
    view.transform().localPosition = {0, 60, 0};
    view.transform().localRotation = engine::EulerDegrees(90, 0, 0);
    return view;
}

// The places of the mini-map and of the radar view's frame, which lets touches through to the look
// pad behind it, on the in-play display; and a reminder at the start of each mission that hides itself.
struct AidPlaces {
    engine::RectTransform* miniMap;
    engine::RectTransform* radarFrame;
};

AidPlaces AddAidsCanvas(engine::Scene& scene) {
    using namespace ui;
    const WidgetBuilder b(kAidsTheme);
    const Palette& c = b.colours();
    auto& canvas =
        b.Canvas(scene, "AidsCanvas", {.sortingOrder = 5, .takesTaps = false, .wholeScreen = true});
    canvas.GetComponent<engine::RectTransform>()->hudScaled = true;
    auto& miniMap =
        b.Group(canvas, "MiniMap", {kMapOffset.x, kMapOffset.y, kMapSize, kMapSize}, Anchor::TopLeft);
    auto& frame = b.Panel(canvas, "RadarFrame",
                          {kRadarView.x, kRadarView.y - kRadarFrame, kRadarView.width + 2 * kRadarFrame,
                           kRadarView.height + 2 * kRadarFrame},
                          Anchor::Top, c.panel);
    frame.AddComponent<GraphicIgnoreRaycast>();
    auto& alert = b.Panel(canvas, "Alert", {0, 190, 560, 56}, Anchor::Top, c.hud, Taps::Pass);
    b.Label(alert, "Text", {0, 0, 0, 0}, Anchor::Stretch,
            "Your shots send the enemies to their firing points!", {.size = 24});
    alert.AddComponent<AlertDisable>().timeToActiveFalse = 5.0f;
    return {miniMap.GetComponent<engine::RectTransform>(), frame.GetComponent<engine::RectTransform>()};
}

}  // namespace

MissionAidsParts AddMissionAids(engine::Scene& scene, GameObject& player, GameObject& mainCamera) {
    MissionAidsParts parts;
    parts.navigator = &AddNavigator(mainCamera);
    // The player's view never shows the radar's markers.
    if (auto* camera = mainCamera.GetComponent<engine::Camera>())
        camera->cullingMask &= ~(Mask(layers::Radar) | Mask(layers::Invisible) | Mask(layers::Dead));
    parts.radar = &AddRadar(scene, player);
    parts.radarView = &AddRadarView(scene, player);
    const AidPlaces places = AddAidsCanvas(scene);
    auto& placement = *mainCamera.GetComponent<NavigatorOnWidget>();
    placement.navigator = parts.navigator;
    placement.widget = places.miniMap->HandleAs<engine::RectTransform>();
    parts.radarView->GetComponent<engine::ViewportOnWidget>()->widget =
        places.radarFrame->HandleAs<engine::RectTransform>();
    if (auto* console = engine::Engine::Current().Find<engine::Console>()) RegisterAidValues(*console);
    return parts;
}

}  // namespace scenes
