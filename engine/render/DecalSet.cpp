/*
 * Keeps surface marks in a ring and builds them into one mesh of atlas quads, shown by a single
 * renderer. Adding a mark rebuilds the whole mesh. The object that carries it is created in the
 * active scene at the first publish with a current engine, and is forgotten together with the
 * marks when that scene unloads.
 */
#include "engine/render/DecalSet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DisplaySettings.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

int DecalSet::AddLook(const TextureAtlas::Painter& sprite) {
    return atlas_.Add(sprite);
}

void DecalSet::Add(int look, const glm::vec3& point, const glm::vec3& normal, float size, float turnDegrees) {
    if (look < 0 || look >= atlas_.cells() || size <= 0.0f) return;
    const float length = glm::length(normal);
    // A normal too short to give a direction counts as straight up.
    const glm::vec3 n = length > 1e-6f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    const Decal decal{point, n, size, turnDegrees, look};
    // Lower graphics qualities keep fewer marks; a ring already longer stays so until the scene is left.
    const auto kept = static_cast<size_t>(std::max(kLeastKept, static_cast<int>(kCapacity * EffectsShare())));
    if (decals_.size() < kept) {
        decals_.push_back(decal);
    } else {
        if (next_ >= decals_.size()) next_ = 0;
        decals_[next_] = decal;
        // Wraps at the ring's actual length, not at `kept`: a full ring of three has slots 0, 1, 2
        // and then 0 replaced.
        next_ = (next_ + 1) % decals_.size();
    }
    Publish();
}

void DecalSet::Clear() {
    decals_.clear();
    next_ = 0;
    // Without a holder nothing is shown, and publishing would only create one.
    if (holder_) Publish();
}

void DecalSet::Publish() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "decals";
    mesh->revision = ++revision_;
    for (const Decal& d : decals_) {
        // Two axes across the surface, turned about its normal.
        const glm::vec3 helper = std::abs(d.normal.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // The helper is chosen so it is never nearly parallel to the normal, where the cross
        // product would be too short to normalise. A floor's normal (0, 1, 0) takes the x axis,
        // giving a = (0, 0, 1) and b = (1, 0, 0).
        const glm::vec3 a = glm::normalize(glm::cross(helper, d.normal));
        const glm::vec3 b = glm::cross(d.normal, a);
        const float turn = glm::radians(d.turnDegrees);
        const glm::vec3 u = (a * std::cos(turn) + b * std::sin(turn)) * (d.size * 0.5f);
        const glm::vec3 v = glm::cross(d.normal, u);
        // Lifted along the normal so the quad does not share the surface's plane and flicker
        // against it.
        mesh->AddQuad(d.point + d.normal * kLift, u, v, d.normal, atlas_.CellUv(d.look));
    }
    mesh_ = std::move(mesh);
    if (!holder_ && Engine::HasCurrent()) {
        auto& holder = Engine::Current().activeScene().CreateObject("Decals");
        holder.SetLayer(layer);
        holder_ = holder.handle();
        renderer_ = &holder.AddComponent<MeshRenderer>();
        // The material outlives the holder, so the one made for a later scene reuses it.
        if (!material_) {
            material_ = MakeMaterial(glm::vec4(1.0f), atlas_.texture());
            material_->name = "decals";
            material_->SetBlend(Material::Blend::Alpha);
            material_->depthOffset = 1.0f;
        }
        renderer_->sharedMaterial = material_;
    }
    if (holder_) renderer_->mesh = mesh_;
}

void DecalSet::SceneUnloading(Engine&, Scene& scene) {
    // Another scene's unloading leaves the marks alone. The renderer pointer must be dropped with
    // the holder, since its object goes with the scene.
    if (holder_ && &holder_->scene() != &scene) return;
    holder_.reset();
    renderer_ = nullptr;
    decals_.clear();
    next_ = 0;
    mesh_.reset();
}

}  // namespace engine
