/*
 * Fills a Scene from code with one of three test pictures: a lit box with a radar inset, a
 * collection of rendering features, or a heavy load of meshes and widgets. Private helpers create
 * the objects, and the builders then adjust components through references. Layers tie cameras to
 * objects: a thing shows in a view only if its layer is in that camera's mask. Canvas rects are
 * laid out for 1280 by 720.
 */
#include "tests/platform/TestScenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace testscenes {

using namespace engine;

namespace {

// The small view's own layer.
constexpr int kRadarLayer = 8;

// The name "Main Camera" matters as well as the tag, since BuildLitBoxScene finds the camera by it
// afterwards.
void AddCameraAndLight(Scene& scene, glm::vec3 cameraAt, glm::vec3 lookAt) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().localPosition = cameraAt;
    cam.transform().LookAt(lookAt);
    GameObject& sun = scene.CreateObject("Sun");
    sun.AddComponent<Light>().intensity = 0.9f;
    // The sun is given no position, so this point acts as a direction: mostly down, with a lean
    // towards +x and +z.
    sun.transform().LookAt(glm::vec3(0.3f, -1.0f, 0.6f));
    auto& settings = scene.CreateObject("RenderSettings").AddComponent<RenderSettings>();
    settings.skyColor = {0.1f, 0.15f, 0.35f};
    settings.ambientLight = {0.3f, 0.3f, 0.3f};
}

// Returns the object, not the rect, so that the caller can chain the graphic it wants onto it.
GameObject& AddWidget(Scene& scene, GameObject& parent, const std::string& name, Rect rect) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<RectTransform>(rect);
    return o;
}

}  // namespace

void BuildLitBoxScene(Scene& scene) {
    AddCameraAndLight(scene, {0, 0, -5}, {0, 0, 0});
    // Must follow AddCameraAndLight, as the result of Find is used unchecked. The mask removes the
    // radar layer, so the marker shows in the inset but not in the main view.
    scene.Find("Main Camera")->GetComponent<Camera>()->cullingMask = ~layers::Mask(kRadarLayer);

    // A top-down radar view in the top right corner that shows only the "Radar" layer.
    GameObject& radar = scene.CreateObject("RadarCamera");
    auto& radarCam = radar.AddComponent<Camera>();
    radarCam.orthographic = true;
    radarCam.orthographicSize = 5.0f;
    radarCam.depth = 1.0f;
    radarCam.cullingMask = layers::Mask(kRadarLayer);
    radarCam.clearFlags = Camera::Clear::SolidColor;
    radarCam.backgroundColor = {0, 0, 0, 1};
    // Fractions of the screen: the inset ends at 0.75 + 0.22 = 0.97 across and 0.6 + 0.35 = 0.95
    // up, leaving a thin margin at the corner.
    radarCam.rect = {0.75f, 0.6f, 0.22f, 0.35f};
    radar.transform().localPosition = {0, 20, 0};
    // A quarter turn about x points the camera straight down from its height of 20.
    radar.transform().localRotation = EulerDegrees(90, 0, 0);
    GameObject& marker = scene.CreateObject("RadarMarker");
    marker.SetLayer(kRadarLayer);
    auto& markerRenderer = marker.AddComponent<MeshRenderer>();
    markerRenderer.mesh = MakeMesh(Mesh::Box({6, 0.2f, 6}));
    markerRenderer.sharedMaterial = MakeMaterial({1, 1, 0, 1});
    // Unlit, so the marker stays plain yellow whatever the sun and ambient light are.
    markerRenderer.sharedMaterial->lit = false;
    marker.transform().localPosition = {0, -1.5f, 0};
    GameObject& box = scene.CreateObject("Box");
    auto& r = box.AddComponent<MeshRenderer>();
    r.mesh = MakeMesh(Mesh::Box({2, 2, 2}));
    r.sharedMaterial = MakeMaterial({1.0f, 0.15f, 0.1f, 1.0f});
    box.transform().localRotation = EulerDegrees(0, 20, 0);

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>(Rect{0, 0, 1280, 720});
    AddWidget(scene, canvas, "Panel", {20, 20, 420, 90})
        .AddComponent<Image>(glm::vec4(0.05f, 0.05f, 0.05f, 1.0f));
    auto& caption =
        AddWidget(scene, canvas, "Caption", {20, 20, 420, 90}).AddComponent<Text>("HUNTDOWN", 64.0f);
    caption.color = glm::vec4(1.0f);
    auto& bar = AddWidget(scene, canvas, "Bar", {20, 600, 400, 80})
                    .AddComponent<Image>(glm::vec4(0.1f, 1.0f, 0.2f, 1.0f));
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    // Half of the 400-wide bar is filled, which is 200 units.
    bar.SetFillAmount(0.5f);
    auto& dial = AddWidget(scene, canvas, "Dial", {1080, 520, 160, 160})
                     .AddComponent<Image>(glm::vec4(0.1f, 1.0f, 0.2f, 1.0f));
    dial.type = Image::Type::Filled;
    dial.fillMethod = Image::FillMethod::Radial360;
    // 0.375 of a full turn is a 135 degree sector.
    dial.SetFillAmount(0.375f);
}

namespace {

constexpr int kCardLayer = 11;

// Each call makes a new material, so changing sharedMaterial on the returned renderer affects this
// thing alone. The position is local: with a parent, it is relative to that parent.
MeshRenderer& AddThing(Scene& scene, const std::string& name, MeshRef mesh, glm::vec4 color, glm::vec3 at,
                       GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().localPosition = at;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterial = MakeMaterial(color);
    r.sharedMaterial->name = name;
    return r;
}

// Rows of bricks as a tangent-space normal map: the mortar between them slopes in.
TextureRef BrickNormals() {
    auto t = std::make_shared<Texture>();
    t->name = "brick normals";
    t->width = t->height = 64;
    t->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Bricks are 32 texels wide and 16 high, with odd rows shifted by half a brick. At x =
            // 16, y = 20 the row is 1 and across is (16 + 16) % 32 = 0, a brick's left edge. Four
            // rows and two bricks fit the 64 texels exactly, so the pattern tiles without a seam.
            const int row = y / 16, across = (x + (row % 2) * 16) % 32, down = y % 16;
            glm::vec3 n(0, 0, 1);
            // Later tests overwrite earlier ones, so where two edges meet the left or right slope
            // wins over the top or bottom one.
            if (down < 2) n = {0, 0.7f, 0.7f};
            if (down > 13) n = {0, -0.7f, 0.7f};
            if (across < 2) n = {-0.7f, 0, 0.7f};
            if (across > 29) n = {0.7f, 0, 0.7f};
            // Maps components from -1..1 to 0..1 for storage as bytes. A flat texel becomes 127,
            // 127, 255, and a left edge 37, 127, 217, since the cast truncates.
            const glm::vec3 c = glm::normalize(n) * 0.5f + 0.5f;
            for (int k = 0; k < 3; ++k)
                t->rgba[static_cast<size_t>(y * 64 + x) * 4 + static_cast<size_t>(k)] =
                    static_cast<std::uint8_t>(c[k] * 255.0f);
            t->rgba[static_cast<size_t>(y * 64 + x) * 4 + 3] = 255;
        }
    return t;
}

}  // namespace

// Places each feature where its effect can be seen from a camera at z = -6 looking towards +z. The
// ground's top lies at y = 0 and the wall's front face at z = 3 - 0.2 = 2.8; the other positions
// depend on these two.
void BuildFeatureScene(Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.cullingMask = ~layers::Mask(kCardLayer);
    camera.overlayMask = layers::Mask(kViewModelLayer);
    // With equal fields of view, the overlay pass projects the weapon just as the main pass would,
    // so it appears where its position says.
    camera.overlayFieldOfView = camera.fieldOfView;
    cam.transform().localPosition = {0, 1.6f, -6};
    cam.transform().LookAt({0, 1.2f, 0});
    GameObject& sun = scene.CreateObject("Sun");
    auto& light = sun.AddComponent<Light>();
    light.color = {1.0f, 0.95f, 0.85f};
    sun.transform().LookAt(glm::vec3(0.6f, -0.7f, 0.4f));
    auto& look = scene.CreateObject("RenderSettings").AddComponent<RenderSettings>();
    look.skyColor = {0.5f, 0.65f, 0.85f};
    look.skyTop = {0.2f, 0.4f, 0.85f};
    look.skyHorizon = {0.7f, 0.8f, 0.9f};
    look.groundColor = {0.35f, 0.3f, 0.25f};
    look.ambientLight = {0.45f, 0.47f, 0.5f};
    look.cloudCover = 0.5f;
    look.sunDiscSize = 3.0f;

    auto& ground =
        AddThing(scene, "Ground", MakeMesh(Mesh::Box({30, 0.2f, 30})), glm::vec4(1), {0, -0.1f, 0});
    ground.sharedMaterial->SetMainTexture(
        NoiseTexture("grain", 256, {0.3f, 0.28f, 0.25f, 1}, {0.8f, 0.76f, 0.7f, 1}, 7));
    ground.sharedMaterial->textureScale = {12, 12};
    auto& block = AddThing(scene, "Block", MakeMesh(Mesh::Box({1.5f, 1.5f, 1.5f})), {0.8f, 0.75f, 0.7f, 1},
                           {-2.5f, 0.75f, 0});
    block.transform().localRotation = EulerDegrees(0, 45, 0);
    block.sharedMaterial->specular = 0.4f;
    auto& wall =
        AddThing(scene, "Wall", MakeMesh(Mesh::Box({12, 4, 0.4f})), {0.75f, 0.72f, 0.7f, 1}, {0, 2, 3});
    wall.sharedMaterial->SetTexture(Material::kBumpMap, BrickNormals());
    wall.sharedMaterial->textureScale = {6, 2};

    auto& decal = AddThing(scene, "Decal", MakeMesh(Mesh::Quad({0.8f, 0.8f})), {0.05f, 0.05f, 0.05f, 1},
                           {1.5f, 2.5f, 2.8f});
    decal.sharedMaterial->SetMainTexture(DiscTexture("hole", 64, glm::vec4(1)));
    decal.sharedMaterial->SetBlend(Material::Blend::Alpha);
    // The decal lies exactly in the wall's front plane at z = 2.8. Without the offset the two
    // surfaces would fight for the same depth.
    decal.sharedMaterial->depthOffset = 1.0f;
    auto& glow = AddThing(scene, "Glow", MakeMesh(Mesh::Quad({1.2f, 1.2f})), {1.0f, 0.55f, 0.15f, 1},
                          {-0.5f, 2.5f, 2.5f});
    glow.sharedMaterial->SetMainTexture(DiscTexture("glow", 64, glm::vec4(1)));
    glow.sharedMaterial->SetBlend(Material::Blend::Additive);
    glow.sharedMaterial->lit = false;

    GameObject& lamp = scene.CreateObject("Lamp");
    // Half a unit in front of the wall, well inside the light's range of 3, so its glow falls on
    // the bumpy bricks.
    lamp.transform().localPosition = {3.5f, 1.0f, 2.3f};
    auto& bulb = lamp.AddComponent<PointLight>();
    bulb.color = {1.0f, 0.6f, 0.3f};
    bulb.intensity = 3.0f;
    bulb.range = 3.0f;

    GameObject& marker = scene.CreateObject("Marker");
    marker.transform().localPosition = {-1, 0, -2};
    auto& blob = marker.AddComponent<BlobShadow>();
    blob.radius = 0.6f;
    blob.strength = 0.8f;
    // As a child of Marker the ball ends up at (-1, 1.2, -2), hovering above the ground and the
    // blob shadow under it.
    AddThing(scene, "Ball", MakeMesh(Mesh::Capsule(0.2f, 0.4f)), {0.9f, 0.2f, 0.2f, 1}, {0, 1.2f, 0},
             &marker);

    // The cube spans z 2.9 to 3.9, wholly behind the wall's front face. It can be seen only when
    // the overlay pass draws its layer over the scene.
    auto& weapon =
        AddThing(scene, "Weapon", MakeMesh(Mesh::Box({1, 1, 1})), {0.1f, 0.25f, 1.0f, 1}, {1.2f, 1.0f, 3.4f});
    weapon.gameObject().SetLayer(kViewModelLayer);
    weapon.sharedMaterial->lit = false;

    // One texture shared by two users: the card camera draws into it and the canvas image at the
    // end shows it.
    auto picture = RenderTexture("card", 128, 128);
    GameObject& cardCam = scene.CreateObject("Card Camera");
    auto& cardLens = cardCam.AddComponent<Camera>();
    cardLens.targetTexture = picture;
    cardLens.cullingMask = layers::Mask(kCardLayer);
    cardLens.clearFlags = Camera::Clear::SolidColor;
    // Zero alpha leaves the texture transparent around the boxes, so the scene shows through the
    // card's background.
    cardLens.backgroundColor = {0, 0, 0, 0};
    cardLens.depth = -1;
    cardCam.transform().localPosition = {100, 1, -3};
    cardCam.transform().LookAt({100, 0.5f, 0});
    auto& card =
        AddThing(scene, "Card Box", MakeMesh(Mesh::Box({1.2f, 1.2f, 1.2f})), {1, 0.1f, 1, 1}, {100, 0.5f, 0});
    card.gameObject().SetLayer(kCardLayer);
    card.sharedMaterial->lit = false;
    // A smaller box in another colour above the first makes the card's picture differ top from
    // bottom, so an upside-down texture would be noticeable.
    auto& cardTop =
        AddThing(scene, "Card Top", MakeMesh(Mesh::Box({0.6f, 0.4f, 0.6f})), {1, 1, 0, 1}, {100, 1.5f, 0});
    cardTop.gameObject().SetLayer(kCardLayer);
    cardTop.sharedMaterial->lit = false;

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>(Rect{0, 0, 1280, 720});
    AddWidget(scene, canvas, "Card", {1100, 20, 160, 160}).AddComponent<Image>(glm::vec4(1), picture);
}

// Loads the renderer with many separate objects that share two meshes and one material, then
// covers the canvas with widgets.
void BuildHeavyScene(Scene& scene) {
    AddCameraAndLight(scene, {0, 12, -30}, {0, 0, 10});
    auto soldier = MakeMesh(Mesh::Soldier());
    auto box = MakeMesh(Mesh::Box());
    auto material = MakeMaterial({0.6f, 0.55f, 0.45f, 1.0f});
    size_t triangles = 0;
    // Runs until the triangle total reaches 50,000, so the number of objects follows from the
    // meshes. The last object may push the total past the limit.
    for (int i = 0; triangles < 50'000; ++i) {
        GameObject& o = scene.CreateObject("Thing" + std::to_string(i));
        auto& r = o.AddComponent<MeshRenderer>();
        // Three soldiers, then a box, repeating.
        r.mesh = i % 4 == 3 ? box : soldier;
        r.sharedMaterial = material;
        // Rows of 20, two units apart: thing 23 is in column 3 of row 1, at x = 3 * 2 - 20 = -14
        // and z = 2.
        o.transform().localPosition = {static_cast<float>(i % 20) * 2.0f - 20.0f, 0.0f,
                                       static_cast<float>(i / 20) * 2.0f};
        triangles += r.mesh->triangleCount();
    }
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>(Rect{0, 0, 1280, 720});
    for (int i = 0; i < 200; ++i) {
        // Twenty columns of 64 and ten rows of 72 cover the 1280 by 720 canvas exactly. Widget 45
        // is in column 5 of row 2, at (320, 144).
        const Rect rect{static_cast<float>(i % 20) * 64.0f, static_cast<float>(i / 20) * 72.0f, 60.0f, 40.0f};
        GameObject& w = AddWidget(scene, canvas, "W" + std::to_string(i), rect);
        // Every fourth widget is text, giving 50 labels among 150 translucent images.
        if (i % 4 == 0)
            w.AddComponent<Text>(std::to_string(i), 20.0f);
        else
            w.AddComponent<Image>(glm::vec4(0.2f, 0.3f, 0.8f, 0.6f));
    }
}

}  // namespace testscenes
