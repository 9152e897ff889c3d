/*
 * Keeps a bounded pool of particles and turns it into two meshes of camera-facing quads, one per
 * blend mode. AddLook bakes a look's colour fade into atlas cells, Emit fills the pool with
 * particles that name a look by index, and AfterUpdate ages and moves them in Step before handing
 * over to Publish. Publish rebuilds the meshes and gives them to renderers in the scene, but runs
 * only while `dirty_` says the pool has changed since the last Rebuild. Looks must be registered
 * before a burst names them, and they stay when SceneUnloading drops particles and meshes.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DisplaySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

size_t BatchIndex(Material::Blend blend) {
    return blend == Material::Blend::Additive ? 1 : 0;
}

}  // namespace

int ParticleSystem::AddLook(const ParticleLook& look) {
    const int first = atlas_.cells();
    for (int stage = 0; stage < kStages; ++stage) {
        // Dividing by kStages - 1 puts both end colours exactly on a cell: stage 0 gives t = 0,
        // stage 7 gives 7 / 7 = 1.
        const float t = static_cast<float>(stage) / static_cast<float>(kStages - 1);
        const glm::vec4 tint = glm::mix(look.startColor, look.endColor, t);
        atlas_.Add([&](float x, float y) {
            const glm::vec4 c = look.sprite ? look.sprite(x, y) : glm::vec4(1.0f);
            return c * tint;
        });
    }
    // Only alpha and additive have a batch, so an opaque look is kept as alpha.
    looks_.push_back({first, look.blend == Material::Blend::Opaque ? Material::Blend::Alpha : look.blend});
    return static_cast<int>(looks_.size()) - 1;
}

// An unknown look or a count below 1 emits nothing. The thinned count is rounded: at a share of
// 0.25, 10 becomes 3, and 1 stays 1.
void ParticleSystem::Emit(const ParticleBurst& burst) {
    if (burst.look < 0 || burst.look >= static_cast<int>(looks_.size()) || burst.count <= 0) return;
    // Lower graphics qualities thin every burst out, never to nothing.
    const int count =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(burst.count) * EffectsShare())));
    for (int i = 0; i < count && particles_.size() < kCapacity; ++i) {
        auto inBall = [this](float radius) {
            if (radius <= 0.0f) return glm::vec3(0.0f);
            // Rejection sampling keeps the spread round rather than boxy.
            for (;;) {
                const glm::vec3 p{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                                  random_.Range(-1.0f, 1.0f)};
                if (glm::dot(p, p) <= 1.0f) return p * radius;
            }
        };
        Particle p;
        p.position = burst.position + inBall(burst.positionSpread);
        p.velocity = burst.velocity + inBall(burst.velocitySpread);
        p.age = 0.0f;
        // The minimum of 0.01 s keeps Rebuild's division of age by lifetime finite, even when the
        // spread exceeds the lifetime.
        p.lifetime = std::max(burst.lifetime - random_.Range(0.0f, burst.lifetimeSpread), 0.01f);
        p.startSize = burst.startSize;
        p.endSize = burst.endSize;
        p.gravity = burst.gravity;
        p.drag = burst.drag;
        p.stretch = burst.stretch;
        p.floor = burst.floor;
        p.look = burst.look;
        particles_.push_back(p);
        dirty_ = true;
    }
}

void ParticleSystem::Clear() {
    // Marked as changed if there was something to remove, so that the next Publish empties the
    // meshes too.
    dirty_ = dirty_ || !particles_.empty();
    particles_.clear();
}

void ParticleSystem::Step(float seconds) {
    if (seconds <= 0.0f || particles_.empty()) return;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the moved one is stepped next.
            // This loses the pool's order, which Rebuild does not rely on.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= p.gravity * seconds;
        // Held at 0 so that a long step stops the particle instead of reversing it: drag 3 over
        // 0.5 s would give 1 - 1.5 = -0.5.
        if (p.drag > 0.0f) p.velocity *= std::max(1.0f - p.drag * seconds, 0.0f);
        p.position += p.velocity * seconds;
        if (!std::isnan(p.floor) && p.position.y < p.floor) {
            p.position.y = p.floor;
            p.velocity = glm::vec3(p.velocity.x * 0.4f, std::abs(p.velocity.y) * 0.3f, p.velocity.z * 0.4f);
        }
        ++i;
    }
    // Set even when the last particle has just died, so that its quad disappears as well.
    dirty_ = true;
}

void ParticleSystem::Rebuild(const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up) {
    const glm::vec3 toCamera = glm::normalize(glm::cross(up, right));
    for (auto& batch : batches_) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "particles";
        // The count lives in the batch, not the mesh, so each new mesh carries a revision its
        // predecessors did not have.
        mesh->revision = ++batch.revision;
        batch.mesh = std::move(mesh);
    }
    // Far to near, so that the blended quads of one mesh cover each other in the right order.
    std::vector<std::pair<float, const Particle*>> order;
    order.reserve(particles_.size());
    for (const Particle& p : particles_) {
        const glm::vec3 d = p.position - eye;
        order.emplace_back(glm::dot(d, d), &p);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [_, p] : order) {
        const Look& look = looks_[static_cast<size_t>(p->look)];
        const float life = p->age / p->lifetime;
        const float size = glm::mix(p->startSize, p->endSize, life) * 0.5f;
        // Halfway through its life a particle shows stage 4 (0.5 * 8); the min keeps rounding near
        // the end from reaching the next look's cells.
        const int stage = std::min(static_cast<int>(life * kStages), kStages - 1);
        glm::vec3 u = right * size, v = up * size;
        if (p->stretch > 0.0f) {
            // Along the motion as seen from the camera: the flat part of the velocity across the view.
            const glm::vec3 toward = glm::normalize(eye - p->position);
            glm::vec3 along = p->velocity - toward * glm::dot(p->velocity, toward);
            const float speed = glm::length(along);
            // Below this the particle is at rest or flying along the line of sight, with no
            // direction to stretch in, so it keeps the square quad.
            if (speed > 1e-3f) {
                along /= speed;
                // A half-axis: size 0.1 at 100 m/s with stretch 0.02 gives 0.05 + 1 = 1.05, a
                // streak 2.1 m long.
                v = along * (size + speed * p->stretch * 0.5f);
                u = glm::normalize(glm::cross(along, toward)) * size;
            }
        }
        Mesh& mesh = *batches_[BatchIndex(look.blend)].mesh;
        mesh.AddQuad(p->position, u, v, toCamera, atlas_.CellUv(look.firstCell + stage));
    }
    dirty_ = false;
}

const Mesh* ParticleSystem::batch(Material::Blend blend) const {
    return batches_[BatchIndex(blend)].mesh.get();
}

ParticleSystem::Batch& ParticleSystem::BatchFor(Material::Blend blend) {
    return batches_[BatchIndex(blend)];
}

void ParticleSystem::AfterUpdate(Engine& engine) {
    Step(engine.time.deltaTime);
    if (dirty_) Publish(engine);
}

void ParticleSystem::Publish(Engine& engine) {
    auto* camera = static_cast<Camera*>(camera_.get());
    // The camera is looked up again only when the kept one is gone or switched off.
    if (!camera || !camera->isActiveAndEnabled()) {
        camera = Camera::Main(engine);
        camera_ = camera ? camera->HandleAs<Component>() : nullptr;
    }
    // `dirty_` stays set, so the meshes are built once a camera appears.
    if (!camera) return;
    const auto& eye = camera->transform();
    Rebuild(eye.position(), eye.right(), eye.up());
    if (!holder_) {
        auto& holder = engine.activeScene().CreateObject("Particles");
        holder.SetLayer(layer);
        holder_ = holder.handle();
        for (auto blend : {Material::Blend::Alpha, Material::Blend::Additive}) {
            Batch& batch = BatchFor(blend);
            auto& child = engine.activeScene().CreateObject(
                blend == Material::Blend::Additive ? "ParticlesAdditive" : "ParticlesAlpha", &holder);
            child.SetLayer(layer);
            batch.renderer = &child.AddComponent<MeshRenderer>();
            batch.object = child.handle();
            // The material outlives the scene's objects and is used again by the next holder.
            if (!batch.material) {
                batch.material = MakeMaterial(glm::vec4(1.0f), atlas_.texture());
                batch.material->name = "particles";
                batch.material->lit = false;
                batch.material->SetBlend(blend);
            }
            batch.renderer->sharedMaterial = batch.material;
        }
    }
    for (auto& batch : batches_)
        if (batch.object) batch.renderer->mesh = batch.mesh;
}

// A holder living in another scene keeps its particles. Otherwise the raw renderer pointers are
// dropped along with the handles that vouch for them, and the next Publish creates new objects.
void ParticleSystem::SceneUnloading(Engine&, Scene& scene) {
    if (holder_ && &holder_->scene() != &scene) return;
    holder_.reset();
    // The last frame's meshes go with their scene: a big burst's would otherwise be kept until the next.
    for (auto& batch : batches_) {
        batch.object.reset();
        batch.renderer = nullptr;
        batch.mesh.reset();
    }
    particles_.clear();
    dirty_ = false;
}

}  // namespace engine
