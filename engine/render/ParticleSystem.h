#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class MeshRenderer;

// How a kind of particle looks: its sprite (a painter over the cell, alpha for coverage) tinted from
// `startColor` to `endColor` over its life, and how it blends. Registered once with AddLook.
struct ParticleLook {
    TextureAtlas::Painter sprite;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Material::Blend blend = Material::Blend::Alpha;
};

// One emission: `count` particles around `position` (within `positionSpread` metres), moving at
// `velocity` plus a random part of up to `velocitySpread` metres a second in any direction.
struct ParticleBurst {
    int look = 0;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float velocitySpread = 0.0f;
    float positionSpread = 0.0f;
    int count = 1;
    float lifetime = 1.0f;        // seconds
    float lifetimeSpread = 0.0f;  // up to this much shorter, at random
    float startSize = 0.1f;       // metres across
    float endSize = 0.1f;
    float gravity = 0.0f;  // metres a second squared downwards (negative rises, as smoke does)
    float drag = 0.0f;     // share of the speed lost a second
    // Drawn along the direction of motion, this many seconds of travel long (tracers, sparks); 0 faces
    // the camera square.
    float stretch = 0.0f;
    // Bounces off the horizontal plane at this height, losing most of its speed (casings, debris);
    // NaN: no floor.
    float floor = NAN;
};

// The one particle system of the engine: a bounded pool simulated on the CPU after the frame's
// updates (in scaled time, so a frozen game freezes its smoke) and drawn as one batched mesh per
// blend mode, camera-facing quads sorted far to near, from one sprite atlas. The meshes hang on an
// object "Particles" in the active scene (created on first use, on `layer`), so they draw with the
// rest of the scene; a mesh is rebuilt each frame anything moves.
class ParticleSystem final : public Subsystem {
public:
    static constexpr int kCapacity = 2048;
    static constexpr int kStages = 8;  // colour steps across a particle's life, one atlas cell each

    // The pool is whole from the start, so a long game never grows it mid-fight.
    ParticleSystem() { particles_.reserve(kCapacity); }

    int layer = 0;

    // Registers a look; the index bursts name.
    int AddLook(const ParticleLook& look);
    // Emits a burst. When the pool is full the rest of the burst is dropped.
    void Emit(const ParticleBurst& burst);
    int alive() const { return static_cast<int>(particles_.size()); }
    void Clear();

    // Steps the particles by `seconds` and rebuilds the meshes for `camera` (the main camera's
    // transform: its right and up axes face the quads). AfterUpdate does this for the frame.
    void Step(float seconds);
    void Rebuild(const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up);
    const Mesh* batch(Material::Blend blend) const;
    const TextureAtlas& atlas() const { return atlas_; }

    void AfterUpdate(Engine& engine) override;
    void SceneUnloading(Engine& engine, Scene& scene) override;

private:
    struct Particle {
        glm::vec3 position, velocity;
        float age, lifetime, startSize, endSize, gravity, drag, stretch, floor;
        int look;
    };
    struct Look {
        int firstCell;
        Material::Blend blend;
    };
    struct Batch {
        Handle<GameObject> object;
        MeshRenderer* renderer = nullptr;
        std::shared_ptr<Mesh> mesh;
        MaterialRef material;
        std::uint64_t revision = 0;
    };
    Batch& BatchFor(Material::Blend blend);
    void Publish(Engine& engine);

    TextureAtlas atlas_{"particles", 32, kStages};
    std::vector<Look> looks_;
    std::vector<Particle> particles_;
    std::array<Batch, 2> batches_;  // alpha, additive
    Handle<GameObject> holder_;
    Handle<Component> camera_;  // the main camera the quads face
    Random random_{0x5eed};
    bool dirty_ = false;
};

}  // namespace engine
