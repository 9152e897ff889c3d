#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// What a frame is made of: the enabled parts of the active and persistent scenes.
struct SceneParts {
    std::vector<const Camera*> cameras;  // by depth
    std::vector<const MeshRenderer*> renderers;
    std::vector<const PointLight*> pointLights;
    std::vector<const BlobShadow*> blobs;
    const RenderSettings* settings = nullptr;
    const Light* light = nullptr;
};

SceneParts Gather(Engine& engine) {
    SceneParts parts;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const Camera* c : scene->FindObjectsOfType<Camera>())
            if (c->enabled()) parts.cameras.push_back(c);
        for (const MeshRenderer* r : scene->FindObjectsOfType<MeshRenderer>())
            if (r->enabled() && r->mesh && !r->mesh->indices.empty() && r->sharedMaterial)
                parts.renderers.push_back(r);
        for (const PointLight* l : scene->FindObjectsOfType<PointLight>())
            if (l->enabled() && l->intensity > 0.0f && l->range > 0.0f) parts.pointLights.push_back(l);
        for (const BlobShadow* b : scene->FindObjectsOfType<BlobShadow>())
            if (b->enabled() && b->radius > 0.0f && b->strength > 0.0f) parts.blobs.push_back(b);
        if (!parts.settings) parts.settings = scene->FindObjectOfType<RenderSettings>();
        if (!parts.light)
            for (const Light* l : scene->FindObjectsOfType<Light>())
                if (l->enabled()) {
                    parts.light = l;
                    break;
                }
    }
    std::stable_sort(parts.cameras.begin(), parts.cameras.end(),
                     [](auto* a, auto* b) { return a->depth < b->depth; });
    return parts;
}

Lighting LightingOf(const SceneParts& parts, const RenderSettings& settings) {
    Lighting lighting;
    const Light* sun = parts.light;
    lighting.lightDirection = sun ? glm::normalize(sun->transform().forward()) : glm::vec3(0, -1, 0);
    lighting.lightColor = sun ? LinearFromSrgb(sun->color) * sun->intensity : glm::vec3(0.0f);
    lighting.ambient = LinearFromSrgb(settings.ambientLight);
    lighting.groundAmbient = LinearFromSrgb(settings.groundColor);
    lighting.fog = settings.fog;
    lighting.fogColor = LinearFromSrgb(settings.fogColor);
    lighting.fogStart = settings.fogStartDistance;
    lighting.fogEnd = settings.fogEndDistance;
    lighting.sky = {settings.skyTop,
                    settings.skyHorizon,
                    settings.groundColor,
                    settings.sunDiscSize,
                    settings.cloudCover,
                    settings.cloudColor,
                    sun ? sun->color * std::min(sun->intensity, 1.0f) : glm::vec3(0.0f)};
    return lighting;
}

Viewport ViewportOf(const Camera& camera, glm::ivec2 size) {
    const auto scaled = [](float fraction, int pixels) {
        return static_cast<int>(std::lround(fraction * static_cast<float>(pixels)));
    };
    return {scaled(camera.rect.x, size.x), scaled(camera.rect.y, size.y), scaled(camera.rect.z, size.x),
            scaled(camera.rect.w, size.y)};
}

bool Blended(const Material& material) {
    return material.transparent || material.blend != Material::Blend::Opaque;
}

// Where each key first shows in scene order.
template <typename Key>
class FirstSeen {
public:
    int operator()(Key key) { return ranks_.try_emplace(key, static_cast<int>(ranks_.size())).first->second; }

private:
    std::unordered_map<Key, int> ranks_;
};

// A mesh's bounding sphere placed by `model`, in world space.
Mesh::Sphere WorldSphere(const Mesh& mesh, const glm::mat4& model) {
    const Mesh::Sphere local = mesh.bounds();
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    return {glm::vec3(model * glm::vec4(local.centre, 1.0f)), local.radius * scale};
}

// The opaque items are drawn nearest first by bands of these distances (metres from the eye to the
// nearest point of their bounds; the last band beyond), so that what stands in front hides what is
// behind it before that is shaded, and grouped within a band.
constexpr float kDepthBands[] = {6.0f, 20.0f, 50.0f};

int DepthBand(const Mesh::Sphere& bounds, glm::vec3 eye) {
    const float distance = glm::distance(bounds.centre, eye) - bounds.radius;
    return static_cast<int>(std::upper_bound(std::begin(kDepthBands), std::end(kDepthBands), distance) -
                            std::begin(kDepthBands));
}

// Opaque items by their depth band (`bands`, one for each), then grouped within a band by main texture, then
// by material, then by mesh, each group where its first item is in scene order: the driver changes textures
// and materials as seldom as it can, and the same mesh with the same material ends up side by side for
// instancing.
void GroupByMaterial(std::vector<DrawItem>& items, const std::vector<int>& bands) {
    struct Keyed {
        int band, texture, material, mesh;
        DrawItem item;
    };
    FirstSeen<const Texture*> textures;
    FirstSeen<const Material*> materials;
    FirstSeen<const Mesh*> meshes;
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        DrawItem& item = items[i];
        keyed.push_back({bands[i], textures(item.material->mainTexture().get()), materials(item.material),
                         meshes(item.mesh.get()), std::move(item)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.band, a.texture, a.material, a.mesh) <
               std::tie(b.band, b.texture, b.material, b.mesh);
    });
    for (size_t i = 0; i < keyed.size(); ++i) items[i] = std::move(keyed[i].item);
}

// Runs of kMinInstances or more items of one mesh and one material become one instanced item.
void Instance(CameraPass& pass) {
    std::vector<DrawItem> single;
    for (size_t first = 0; first < pass.opaque.size();) {
        size_t end = first + 1;
        while (end < pass.opaque.size() && pass.opaque[end].mesh == pass.opaque[first].mesh &&
               pass.opaque[end].material == pass.opaque[first].material)
            ++end;
        if (end - first >= kMinInstances) {
            InstancedItem group{pass.opaque[first].mesh, pass.opaque[first].material, {}};
            group.instances.reserve(end - first);
            for (size_t i = first; i < end; ++i)
                group.instances.push_back({pass.opaque[i].model, pass.opaque[i].probeLight});
            pass.instanced.push_back(std::move(group));
        } else {
            for (size_t i = first; i < end; ++i) single.push_back(std::move(pass.opaque[i]));
        }
        first = end;
    }
    pass.opaque = std::move(single);
}

std::vector<PointLightItem> NearestLights(const std::vector<const PointLight*>& lights, glm::vec3 eye) {
    std::vector<std::pair<float, PointLightItem>> near;
    near.reserve(lights.size());
    for (const PointLight* l : lights) {
        const glm::vec3 at = l->transform().position();
        near.push_back({glm::distance(at, eye), {at, LinearFromSrgb(l->color) * l->intensity, l->range}});
    }
    const size_t kept = std::min(near.size(), kMaxPointLights);
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(kept), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PointLightItem> out;
    for (size_t i = 0; i < kept; ++i) out.push_back(near[i].second);
    return out;
}

// The blob shadows' texture: kBlobSteps soft round patches in a row, each darker than the last.
constexpr int kBlobSteps = 8, kBlobCell = 32;

const Material& BlobMaterial() {
    static const MaterialRef material = [] {
        auto texture = std::make_shared<Texture>();
        texture->name = "blob shadows";
        texture->width = kBlobSteps * kBlobCell;
        texture->height = kBlobCell;
        texture->rgba.assign(static_cast<size_t>(texture->width * texture->height) * 4, 0);
        for (int y = 0; y < kBlobCell; ++y)
            for (int x = 0; x < texture->width; ++x) {
                const float cx = (static_cast<float>(x % kBlobCell) + 0.5f) / kBlobCell * 2.0f - 1.0f;
                const float cy = (static_cast<float>(y) + 0.5f) / kBlobCell * 2.0f - 1.0f;
                const float edge = std::max(1.0f - (cx * cx + cy * cy), 0.0f);
                const float step = static_cast<float>(x / kBlobCell + 1) / kBlobSteps;
                texture->rgba[static_cast<size_t>(y * texture->width + x) * 4 + 3] =
                    static_cast<std::uint8_t>(std::lround(255.0f * edge * edge * step));
            }
        auto m = MakeMaterial(glm::vec4(0, 0, 0, 1), std::move(texture));
        m->name = "blob shadows";
        m->lit = false;
        m->SetBlend(Material::Blend::Alpha);
        m->depthOffset = 1.0f;
        m->receivesBakedLight = false;
        return m;
    }();
    return *material;
}

// The blob shadows the camera sees, as one mesh; none when there are none.
std::optional<DrawItem> BlobShadows(const std::vector<const BlobShadow*>& blobs, unsigned mask) {
    constexpr float kLift = 0.02f;  // metres over the ground
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "blob shadows";
    mesh->revision = 1;
    for (const BlobShadow* b : blobs) {
        if (!((mask >> b->gameObject().layer()) & 1u)) continue;
        const glm::vec3 at = b->transform().position();
        const float ground = std::isnan(b->groundHeight) ? at.y : b->groundHeight;
        const float rise = b->fadeHeight > 0.0f ? std::max(at.y - ground, 0.0f) / b->fadeHeight : 0.0f;
        const float strength = std::min(b->strength, 1.0f) * (1.0f - rise);
        const int step = static_cast<int>(std::lround(strength * kBlobSteps)) - 1;
        if (rise >= 1.0f || step < 0) continue;
        const float radius = b->radius * (1.0f + 0.5f * rise);  // a higher thing casts a wider, fainter patch
        const float u0 = (static_cast<float>(step * kBlobCell) + 0.5f) / (kBlobSteps * kBlobCell);
        const float u1 = (static_cast<float>((step + 1) * kBlobCell) - 0.5f) / (kBlobSteps * kBlobCell);
        mesh->AddQuad({at.x, ground + kLift, at.z}, {radius, 0, 0}, {0, 0, radius}, {0, 1, 0},
                      {u0, 0.02f, u1, 0.98f});
    }
    if (mesh->indices.empty()) return std::nullopt;
    return DrawItem{glm::mat4(1.0f), std::move(mesh), &BlobMaterial()};
}

// The six planes of a view (left, right, bottom, top, near, far), each pointing inwards.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);  // its rows as columns
        for (int axis = 0; axis < 3; ++axis) {
            planes_[axis * 2] = m[3] + m[axis];
            planes_[axis * 2 + 1] = m[3] - m[axis];
        }
        for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
    }
    // Whether any of what these world bounds hold may show.
    bool MayShow(const Mesh::Sphere& bounds) const {
        for (const glm::vec4& plane : planes_)
            if (glm::dot(glm::vec3(plane), bounds.centre) + plane.w < -bounds.radius) return false;
        return true;
    }

private:
    std::array<glm::vec4, 6> planes_;
};

// The items of the renderers on `mask`'s layers that the pass may see: opaque ones grouped and
// instanced, blended ones back to front by the distance of their object from the eye (equal distances
// keep scene order).
void AddItems(CameraPass& pass, const std::vector<const MeshRenderer*>& renderers, unsigned mask) {
    struct Far {
        DrawItem item;
        float distance;
    };
    const Frustum view(pass.projection * pass.view);
    std::vector<Far> transparent;
    std::vector<int> bands;  // of the opaque items
    for (const MeshRenderer* r : renderers) {
        if (!((mask >> r->gameObject().layer()) & 1u)) continue;
        DrawItem item{r->transform().localToWorld(), r->mesh, r->sharedMaterial.get(), r->probeLight};
        const Mesh::Sphere bounds = WorldSphere(*item.mesh, item.model);
        if (!view.MayShow(bounds)) continue;
        if (Blended(*item.material)) {
            const float distance = glm::distance(glm::vec3(item.model[3]), pass.eye);
            transparent.push_back({std::move(item), distance});
        } else {
            bands.push_back(DepthBand(bounds, pass.eye));
            pass.opaque.push_back(std::move(item));
        }
    }
    GroupByMaterial(pass.opaque, bands);
    Instance(pass);
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Far& a, const Far& b) { return a.distance > b.distance; });
    pass.transparent.reserve(pass.transparent.size() + transparent.size());
    for (Far& far : transparent) pass.transparent.push_back(std::move(far.item));
}

// The camera's world pass and, when it has view-model layers with something on them, their pass.
void AddCameraPasses(Frame& frame, const Camera& camera, const SceneParts& parts,
                     const RenderSettings& settings) {
    const glm::ivec2 size = camera.targetTexture
                                ? glm::ivec2(camera.targetTexture->width, camera.targetTexture->height)
                                : frame.size;
    const Viewport viewport = ViewportOf(camera, size);
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    CameraPass pass;
    pass.target = camera.targetTexture;
    pass.viewport = viewport;
    switch (camera.clearFlags) {
        case Camera::Clear::Sky:
            pass.clearColor = glm::vec4(settings.skyColor, 1.0f);
            pass.sky = !camera.orthographic;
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
    pass.fog = !camera.orthographic;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(aspect);
    pass.eye = camera.transform().position();
    pass.pointLights = NearestLights(parts.pointLights, pass.eye);
    const unsigned overlay = camera.overlayMask & camera.cullingMask;
    const unsigned world = camera.cullingMask & ~overlay;
    if (auto blobs = BlobShadows(parts.blobs, world)) pass.transparent.push_back(std::move(*blobs));
    AddItems(pass, parts.renderers, world);

    CameraPass front;
    if (overlay) {
        front.target = pass.target;
        front.viewport = viewport;
        front.view = pass.view;
        front.projection = camera.OverlayProjectionMatrix(aspect);
        front.eye = pass.eye;
        front.pointLights = pass.pointLights;
        AddItems(front, parts.renderers, overlay);
    }
    frame.passes.push_back(std::move(pass));
    if (!front.opaque.empty() || !front.instanced.empty() || !front.transparent.empty())
        frame.passes.push_back(std::move(front));
}

}  // namespace

void AddWorldPasses(Engine& engine, Frame& frame) {
    const SceneParts parts = Gather(engine);
    static const RenderSettings kDefaults;
    const RenderSettings& settings = parts.settings ? *parts.settings : kDefaults;
    frame.lighting = LightingOf(parts, settings);
    frame.time = engine.time.time;
    frame.cameras = static_cast<int>(parts.cameras.size());
    // Cameras drawing into textures first, so the window's UI shows what they drew this frame.
    for (const Camera* camera : parts.cameras)
        if (camera->targetTexture) AddCameraPasses(frame, *camera, parts, settings);
    // The window shows the sky colour behind its cameras' views, black with none (a menu).
    const bool windowCameras = std::any_of(parts.cameras.begin(), parts.cameras.end(),
                                           [](const Camera* c) { return !c->targetTexture; });
    frame.passes.push_back(
        ClearPass{windowCameras ? glm::vec4(settings.skyColor, 1) : glm::vec4(0, 0, 0, 1)});
    for (const Camera* camera : parts.cameras)
        if (!camera->targetTexture) AddCameraPasses(frame, *camera, parts, settings);
}

}  // namespace engine
