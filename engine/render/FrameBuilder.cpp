#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

Viewport ViewportOf(const Camera& camera, glm::ivec2 size) {
    const auto scaled = [](float fraction, int pixels) {
        return static_cast<int>(std::lround(fraction * static_cast<float>(pixels)));
    };
    return {scaled(camera.rect.x, size.x), scaled(camera.rect.y, size.y), scaled(camera.rect.z, size.x),
            scaled(camera.rect.w, size.y)};
}

CameraPass PassOf(const Camera& camera, Viewport viewport, const RenderSettings& settings,
                  const std::vector<const MeshRenderer*>& renderers) {
    CameraPass pass;
    pass.viewport = viewport;
    switch (camera.clearFlags) {
        case Camera::Clear::Sky:
            pass.clearColor = glm::vec4(settings.skyColor, 1.0f);
            break;
        case Camera::Clear::SolidColor:
            pass.clearColor = camera.backgroundColor;
            break;
        case Camera::Clear::DepthOnly:
            break;
        case Camera::Clear::Nothing:
            pass.clearDepth = false;
            break;
    }
    pass.view = camera.ViewMatrix();
    pass.projection =
        camera.ProjectionMatrix(static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    pass.eye = camera.transform().position();
    struct Far {
        DrawItem item;
        float distance;
    };
    std::vector<Far> transparent;
    for (const MeshRenderer* r : renderers) {
        if (!camera.Sees(r->gameObject().layer())) continue;
        DrawItem item{r->transform().localToWorld(), r->mesh, r->sharedMaterial.get()};
        if (r->sharedMaterial->transparent) {
            const float distance = glm::distance(glm::vec3(item.model[3]), pass.eye);
            transparent.push_back({std::move(item), distance});
        } else {
            pass.opaque.push_back(std::move(item));
        }
    }
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Far& a, const Far& b) { return a.distance > b.distance; });
    pass.transparent.reserve(transparent.size());
    for (Far& far : transparent) pass.transparent.push_back(std::move(far.item));
    return pass;
}

}  // namespace

void AddWorldPasses(Engine& engine, Frame& frame) {
    std::vector<const Camera*> cameras;
    std::vector<const MeshRenderer*> renderers;
    const RenderSettings* found = nullptr;
    const Light* light = nullptr;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const Camera* c : scene->FindObjectsOfType<Camera>())
            if (c->enabled()) cameras.push_back(c);
        for (const MeshRenderer* r : scene->FindObjectsOfType<MeshRenderer>())
            if (r->enabled() && r->mesh && !r->mesh->indices.empty() && r->sharedMaterial)
                renderers.push_back(r);
        if (!found) found = scene->FindObjectOfType<RenderSettings>();
        if (!light)
            for (const Light* l : scene->FindObjectsOfType<Light>())
                if (l->enabled()) {
                    light = l;
                    break;
                }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    static const RenderSettings kDefaults;
    const RenderSettings& settings = found ? *found : kDefaults;

    Lighting& lighting = frame.lighting;
    lighting.lightDirection = light ? glm::normalize(light->transform().forward()) : glm::vec3(0, -1, 0);
    lighting.lightColor = light ? light->color * light->intensity : glm::vec3(0.0f);
    lighting.ambient = settings.ambientLight;
    lighting.fog = settings.fog;
    lighting.fogColor = settings.fogColor;
    lighting.fogStart = settings.fogStartDistance;
    lighting.fogEnd = settings.fogEndDistance;

    frame.cameras = static_cast<int>(cameras.size());
    frame.passes.push_back(
        ClearPass{cameras.empty() ? glm::vec4(0, 0, 0, 1) : glm::vec4(settings.skyColor, 1)});
    for (const Camera* camera : cameras) {
        const Viewport viewport = ViewportOf(*camera, frame.size);
        if (viewport.width > 0 && viewport.height > 0)
            frame.passes.push_back(PassOf(*camera, viewport, settings, renderers));
    }
}

}  // namespace engine
