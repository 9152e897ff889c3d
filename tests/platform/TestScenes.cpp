#include "tests/platform/TestScenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace testscenes {

using namespace engine;

namespace {

// The small view's own layer.
constexpr int kRadarLayer = 8;

void AddCameraAndLight(Scene& scene, glm::vec3 cameraAt, glm::vec3 lookAt) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().localPosition = cameraAt;
    cam.transform().LookAt(lookAt);
    GameObject& sun = scene.CreateObject("Sun");
    sun.AddComponent<Light>().intensity = 0.9f;
    sun.transform().LookAt(glm::vec3(0.3f, -1.0f, 0.6f));
    auto& settings = scene.CreateObject("RenderSettings").AddComponent<RenderSettings>();
    settings.skyColor = {0.1f, 0.15f, 0.35f};
    settings.ambientLight = {0.3f, 0.3f, 0.3f};
}

GameObject& AddWidget(Scene& scene, GameObject& parent, const std::string& name, Rect rect) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<RectTransform>(rect);
    return o;
}

}  // namespace

void BuildLitBoxScene(Scene& scene) {
    AddCameraAndLight(scene, {0, 0, -5}, {0, 0, 0});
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
    radarCam.rect = {0.75f, 0.6f, 0.22f, 0.35f};
    radar.transform().localPosition = {0, 20, 0};
    radar.transform().localRotation = EulerDegrees(90, 0, 0);
    GameObject& marker = scene.CreateObject("RadarMarker");
    marker.SetLayer(kRadarLayer);
    auto& markerRenderer = marker.AddComponent<MeshRenderer>();
    markerRenderer.mesh = MakeMesh(Mesh::Box({6, 0.2f, 6}));
    markerRenderer.sharedMaterial = MakeMaterial({1, 1, 0, 1});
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
    bar.SetFillAmount(0.5f);
    auto& dial = AddWidget(scene, canvas, "Dial", {1080, 520, 160, 160})
                     .AddComponent<Image>(glm::vec4(0.1f, 1.0f, 0.2f, 1.0f));
    dial.type = Image::Type::Filled;
    dial.fillMethod = Image::FillMethod::Radial360;
    dial.SetFillAmount(0.375f);
}

void BuildHeavyScene(Scene& scene) {
    AddCameraAndLight(scene, {0, 12, -30}, {0, 0, 10});
    auto soldier = MakeMesh(Mesh::Soldier());
    auto box = MakeMesh(Mesh::Box());
    auto material = MakeMaterial({0.6f, 0.55f, 0.45f, 1.0f});
    size_t triangles = 0;
    for (int i = 0; triangles < 50'000; ++i) {
        GameObject& o = scene.CreateObject("Thing" + std::to_string(i));
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = i % 4 == 3 ? box : soldier;
        r.sharedMaterial = material;
        o.transform().localPosition = {static_cast<float>(i % 20) * 2.0f - 20.0f, 0.0f,
                                       static_cast<float>(i / 20) * 2.0f};
        triangles += r.mesh->triangleCount();
    }
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>(Rect{0, 0, 1280, 720});
    for (int i = 0; i < 200; ++i) {
        const Rect rect{static_cast<float>(i % 20) * 64.0f, static_cast<float>(i / 20) * 72.0f, 60.0f, 40.0f};
        GameObject& w = AddWidget(scene, canvas, "W" + std::to_string(i), rect);
        if (i % 4 == 0)
            w.AddComponent<Text>(std::to_string(i), 20.0f);
        else
            w.AddComponent<Image>(glm::vec4(0.2f, 0.3f, 0.8f, 0.6f));
    }
}

}  // namespace testscenes
