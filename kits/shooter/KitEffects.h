#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace engine {
class DecalSet;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace kit {

// What a surface is made of: it picks a bullet hole, a puff and a footstep.
enum class Surface { Concrete, Metal, Wood, Dirt, Sand, Snow, Flesh };

// Says what its object (and the objects under it) is made of; map geometry and props carry it.
class KitSurface final : public engine::Component {
public:
    KitSurface() : Component(DataOnly{}) {}
    Surface surface = Surface::Concrete;
};

// What a hit object is made of: its own or a parent's KitSurface, flesh for an enemy, else a guess
// from the colour it is drawn in (pale and cold is snow, warm and light sand, brown wood, green earth,
// saturated red or cold grey-blue metal, any other grey concrete).
Surface SurfaceOf(const engine::GameObject& object);

// The kit's effects, drawn by the engine's particle system and decal set: muzzle smoke, tracers,
// casings, hits by surface, blood, explosions. Every effect is looks only: it decides nothing and
// draws no game random numbers. kit::Install adds it beside the particle system and the decal set;
// without it (bare test engines) every effect is skipped.
class KitEffects final : public engine::Subsystem {
public:
    KitEffects(engine::ParticleSystem& particles, engine::DecalSet& decals);
    // The current engine's effects, or null.
    static KitEffects* Find();

    // A flash seen from outside (an enemy's shot) and the smoke after it, along `direction`.
    void MuzzleFlash(const glm::vec3& muzzle, const glm::vec3& direction, float size);
    void MuzzleSmoke(const glm::vec3& muzzle, const glm::vec3& direction);
    // A glowing streak flying from `from` to `to`.
    void Tracer(const glm::vec3& from, const glm::vec3& to);
    // A spent case thrown from the ejection port; it bounces on the floor at `floorY`.
    void Casing(const glm::vec3& port, const glm::vec3& velocity, float floorY);
    // A bullet's hit on a surface: a hole that stays and a puff (sparks on metal); on flesh, blood.
    void Impact(const glm::vec3& point, const glm::vec3& normal, Surface surface);
    // A grenade's blast: flash, fire, smoke, debris, sparks and a scorch mark on the floor at `floorY`.
    void Explosion(const glm::vec3& centre, float floorY);
    // A little dust where something landed or bounced.
    void Dust(const glm::vec3& point, float size);

    void BeginFrame(engine::Engine& engine) override;

private:
    void Paint();  // the particles' and marks' sprites, once

    engine::ParticleSystem& particles_;
    engine::DecalSet& decals_;
    engine::Random random_{0xeffec7};  // the effects' own numbers: the game's stay as they were
    struct Looks {
        int flash, smoke, spark, tracer, casing, chip, splinter, blood, bloodMist, fire, debris;
        int dust[7];  // by surface
    } looks_{};
    struct Marks {
        int hole[7];  // by surface
        int scorch, blood;
    } marks_{};
    bool painted_ = false;
    int framesBegun_ = 0;
};

// Lights its object for a moment: a PointLight fading from `intensity` to nothing over `seconds`,
// then the object is destroyed (an explosion's glow).
engine::GameObject& SpawnFlashLight(engine::Scene& scene, const glm::vec3& at, const glm::vec3& colour,
                                    float intensity, float range, float seconds);

}  // namespace kit
