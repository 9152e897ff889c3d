/*
 * Builds the kit's gunfire, impact and blast effects from engine particles and decals. Paint
 * registers the sprites once and keeps the looks it gets back; the effect methods call it first,
 * so an effect may come before the painting that BeginFrame starts. SurfaceOf sorts a struck
 * object into a surface, and that value picks the dust and the hole in Impact. Effects are handed
 * over and not tracked here. SpawnFlashLight stands apart: it makes a scene object that dims its
 * own light and then removes itself.
 */
#include "kits/shooter/KitEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/DecalSet.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PointLight.h"
#include "engine/render/Renderer.h"
#include "kits/shooter/KitLayers.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPaint.h"

namespace kit {

namespace {

using engine::Material;
using paint::Fractal;
using paint::Smooth;

float Radius(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Sprites, in the cell's -1..1 square; colour white so the look's tint shows.
glm::vec4 SoftDot(float x, float y) {
    const float r = Radius(x, y);
    // The clamp matters in the cell's corners, where r reaches 1.41: a negative base with a broken
    // exponent would give NaN.
    return {1, 1, 1, std::pow(std::max(1.0f - r, 0.0f), 1.6f)};
}
glm::vec4 Puff(float x, float y) {
    // Noise scales the radius, which makes the round outline ragged; a second noise thins the
    // inside so the cloud looks uneven.
    const float r = Radius(x, y) * (0.8f + 0.4f * Fractal(x * 2.5f + 3.0f, y * 2.5f, 3, 4.0f));
    return {1, 1, 1, Smooth(1.0f, 0.25f, r) * (0.55f + 0.45f * Fractal(x * 4.0f, y * 4.0f, 2, 9.0f))};
}
glm::vec4 Flame(float x, float y) {
    const float r = Radius(x, y) * (0.75f + 0.5f * Fractal(x * 3.0f, y * 3.0f + 1.0f, 3, 2.0f));
    // The core lifts green and blue, so the flame goes from white in the middle to orange at its
    // rim.
    const float core = Smooth(0.6f, 0.0f, r);
    return {1.0f, 0.75f + 0.25f * core, 0.45f + 0.55f * core, Smooth(1.0f, 0.2f, r)};
}
glm::vec4 Star(float x, float y) {
    const float r = Radius(x, y);
    const float a = std::atan2(y, x);
    // The cosine peaks every 72 degrees, which gives five rays, and the eighth power narrows them.
    const float rays = std::pow(std::abs(std::cos(a * 2.5f)), 8.0f) * Smooth(1.0f, 0.1f, r);
    const float core = Smooth(0.45f, 0.0f, r);
    return {1.0f, 0.9f, 0.7f + 0.3f * core, std::min(rays * 0.8f + core, 1.0f)};
}
glm::vec4 Chunk(float x, float y) {
    // A rough-edged flake, lit on one side.
    const float edge = 0.65f + 0.25f * Fractal(std::atan2(y, x) * 1.5f + 4.0f, 0.5f, 2, 5.0f);
    // Shade runs from 0.4 at the corner (-1, 1) to 1 at (1, -1).
    const float shade = 0.7f + 0.3f * (x - y) * 0.5f;
    return {shade, shade, shade, std::max(std::abs(x), std::abs(y)) < edge ? 1.0f : 0.0f};
}
glm::vec4 Slug(float x, float y) {
    // A spent case seen from the side: a short bright cylinder.
    const bool inside = std::abs(x) < 0.85f && std::abs(y) < 0.4f;
    // Brightness is 1 along the middle line and 0.75 at the long edges, which makes the flat
    // sprite look round.
    const float shine = 0.75f + 0.25f * (1.0f - std::abs(y) / 0.4f);
    return {shine, shine, shine, inside ? 1.0f : 0.0f};
}

// Decals: dark where the surface is broken, clear elsewhere. The hole itself takes the middle quarter;
// round it the chipped rim, fraying out, and cracks running from it.
glm::vec4 Hole(float x, float y, glm::vec3 rim, float rimWidth, float cracks, float seed) {
    const float r = Radius(x, y);
    const float a = std::atan2(y, x);
    // Noise taken by angle shifts the radius, so neither the hole nor its rim is a perfect circle;
    // the seed gives each caller its own outline.
    const float jag = 0.12f * Fractal(a * 3.0f + seed, seed, 2, seed);
    constexpr float kHole = 0.25f;
    // Returning here keeps the rim and the cracks out of the hole.
    if (r < kHole + jag * 0.5f) return {0.03f, 0.025f, 0.02f, 0.98f};
    const float chips = 0.75f + 0.25f * Fractal(x * 6.0f + seed, y * 6.0f, 2, seed);
    const float ring = Smooth(kHole + rimWidth + jag, kHole + rimWidth * 0.5f + jag, r) * chips;
    // The sine peaks seven times round the circle and the 24th power thins the peaks to fine
    // lines. A cracks value of 0 turns them off, and the cut at 0.95 keeps them inside the cell.
    const float crack = cracks * Smooth(0.9f, 0.2f, r) *
                        std::pow(std::abs(std::sin(a * 3.5f + seed)), 24.0f) * (r < 0.95f ? 1.0f : 0.0f);
    const float alpha = std::max(ring * 0.92f, crack * 0.85f);
    const float shade = 1.0f - crack * 0.8f;
    return {rim.r * shade, rim.g * shade, rim.b * shade, alpha};
}
glm::vec4 Dent(float x, float y, glm::vec3 colour, float strength) {
    // Soft ground gets no hole or cracks, only a blot with an uneven edge, whose opacity is scaled
    // by strength.
    const float r = Radius(x, y) * (0.85f + 0.3f * Fractal(x * 3.0f, y * 3.0f, 2, 6.0f));
    return {colour.r, colour.g, colour.b, strength * Smooth(0.95f, 0.15f, r)};
}
glm::vec4 Scorch(float x, float y) {
    const float n = Fractal(x * 2.2f + 1.0f, y * 2.2f, 4, 3.0f);
    const float r = Radius(x, y) * (0.7f + 0.6f * n);
    return {0.05f, 0.04f, 0.035f, 0.92f * Smooth(1.0f, 0.2f, r)};
}
glm::vec4 Splat(float x, float y) {
    const float n = Fractal(x * 3.0f, y * 3.0f, 3, 8.0f);
    const float r = Radius(x, y) * (0.6f + 0.8f * n);
    // High spots of a finer noise become separate drops, kept within 0.95 so that the sides of the
    // cell do not cut them.
    const float drops = Fractal(x * 9.0f, y * 9.0f, 1, 2.0f) > 0.8f && Radius(x, y) < 0.95f ? 1.0f : 0.0f;
    return {0.32f, 0.02f, 0.02f, std::max(Smooth(0.7f, 0.35f, r), drops) * 0.9f};
}

// The value is used directly as an index into the dust and hole tables, so both must have an entry
// for each surface.
size_t Index(Surface s) {
    return static_cast<size_t>(s);
}

}  // namespace

// Goes from certain to guessed: the nearest KitSurface on the object or its ancestors wins, then a
// body with KitNpcDamage is flesh, and only then is the material's colour judged. Concrete is the
// answer when there is no material or no colour test fits.
Surface SurfaceOf(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (auto* surface = o->GetComponent<KitSurface>()) return surface->surface;
    if (object.GetComponentInParent<KitNpcDamage>()) return Surface::Flesh;
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    const engine::Material* material = renderer ? renderer->drawnMaterial() : nullptr;
    if (!material) return Surface::Concrete;
    const glm::vec3 c = material->color;
    const float low = std::min({c.r, c.g, c.b}), high = std::max({c.r, c.g, c.b});
    const float light = (c.r + c.g + c.b) / 3.0f;
    if (low > 0.76f && c.b >= c.r) return Surface::Snow;
    // The 0.07 spread keeps near-greys out: (0.5, 0.55, 0.5) is greenest but spreads only 0.05, so
    // it ends as concrete.
    if (c.g > c.r && c.g > c.b && high - low > 0.07f) return Surface::Dirt;
    // Must come before the brown test, which strong reds would pass as well: (0.8, 0.2, 0.1) is
    // metal here, but would otherwise become wood.
    if (c.r - c.g > 0.3f || c.b - c.r > 0.08f) return Surface::Metal;
    // Brightness parts the browns: (0.8, 0.7, 0.5) averages 0.67 and is sand, while (0.5, 0.35,
    // 0.2) averages 0.35 and is wood.
    if (c.r - c.b > 0.15f) return light > 0.5f ? Surface::Sand : Surface::Wood;
    return Surface::Concrete;
}

KitEffects::KitEffects(engine::ParticleSystem& particles, engine::DecalSet& decals)
    : particles_(particles), decals_(decals) {
    // The layer is set on the shared particle system and decal set themselves, not on single
    // effects.
    particles.layer = layers::Effects;
    decals.layer = layers::Effects;
}

// Painting the sprites takes a new player's start some 20 ms: it waits for the second frame, as the
// sound device does, or for the first effect, whichever comes first. Where nothing draws (a headless
// run) only an effect paints them.
void KitEffects::BeginFrame(engine::Engine& engine) {
    if (!painted_ && ++framesBegun_ >= 2 && engine.Find<engine::Renderer>()) Paint();
}

void KitEffects::Paint() {
    if (painted_) return;
    // Set before the work begins; from then on the call at the head of each effect costs only the
    // test above.
    painted_ = true;
    // A look pairs a sprite with a start and an end colour. End colours have alpha 0 so that
    // particles fade away, except for the tracer, which keeps 0.4, and the casing, which stays
    // solid.
    const auto add = [this](engine::TextureAtlas::Painter sprite, glm::vec4 from, glm::vec4 to,
                            Material::Blend blend) {
        return particles_.AddLook({std::move(sprite), from, to, blend});
    };
    using B = Material::Blend;
    // Flash, spark, tracer and fire are additive because they give light; smoke, dust and solid
    // bits use alpha blending, which can also darken what lies behind.
    looks_.flash = add(Star, {1.0f, 0.85f, 0.55f, 1.0f}, {1.0f, 0.5f, 0.15f, 0.0f}, B::Additive);
    looks_.smoke = add(Puff, {0.55f, 0.55f, 0.55f, 0.45f}, {0.6f, 0.6f, 0.62f, 0.0f}, B::Alpha);
    looks_.spark = add(SoftDot, {1.0f, 0.9f, 0.6f, 1.0f}, {1.0f, 0.45f, 0.1f, 0.0f}, B::Additive);
    looks_.tracer = add(SoftDot, {1.0f, 0.9f, 0.55f, 1.0f}, {1.0f, 0.7f, 0.3f, 0.4f}, B::Additive);
    looks_.casing = add(Slug, {0.85f, 0.65f, 0.25f, 1.0f}, {0.7f, 0.52f, 0.2f, 1.0f}, B::Alpha);
    looks_.chip = add(Chunk, {0.45f, 0.44f, 0.42f, 1.0f}, {0.4f, 0.39f, 0.37f, 0.0f}, B::Alpha);
    looks_.splinter = add(Chunk, {0.5f, 0.35f, 0.2f, 1.0f}, {0.45f, 0.3f, 0.18f, 0.0f}, B::Alpha);
    looks_.blood = add(SoftDot, {0.55f, 0.02f, 0.02f, 0.95f}, {0.35f, 0.0f, 0.0f, 0.0f}, B::Alpha);
    looks_.bloodMist = add(Puff, {0.6f, 0.05f, 0.05f, 0.6f}, {0.45f, 0.05f, 0.05f, 0.0f}, B::Alpha);
    looks_.fire = add(Flame, {1.0f, 0.75f, 0.35f, 1.0f}, {0.8f, 0.2f, 0.05f, 0.0f}, B::Additive);
    looks_.debris = add(Chunk, {0.2f, 0.18f, 0.16f, 1.0f}, {0.15f, 0.14f, 0.12f, 0.0f}, B::Alpha);
    // One colour for each surface, in the order of the Surface values. A new surface needs a
    // colour here, a higher loop count and a hole below.
    const glm::vec4 dust[] = {{0.62f, 0.61f, 0.58f, 0.55f}, {0.35f, 0.35f, 0.37f, 0.35f},
                              {0.55f, 0.45f, 0.32f, 0.5f},  {0.4f, 0.33f, 0.24f, 0.6f},
                              {0.8f, 0.7f, 0.5f, 0.6f},     {0.95f, 0.96f, 1.0f, 0.7f},
                              {0.55f, 0.05f, 0.05f, 0.6f}};
    for (size_t s = 0; s < 7; ++s)
        looks_.dust[s] = add(Puff, dust[s], glm::vec4(glm::vec3(dust[s]) * 1.05f, 0.0f), B::Alpha);

    const auto mark = [this](engine::TextureAtlas::Painter sprite) {
        return decals_.AddLook(std::move(sprite));
    };
    marks_.hole[Index(Surface::Concrete)] = mark([](float x, float y) {
        return Hole(x, y, {0.28f, 0.27f, 0.25f}, 0.22f, 1.0f, 1.0f);
    });
    // Metal gets a thin bright rim, 0.07 against 0.22 for concrete, and no cracks.
    marks_.hole[Index(Surface::Metal)] = mark([](float x, float y) {
        return Hole(x, y, {0.75f, 0.74f, 0.72f}, 0.07f, 0.0f, 2.0f);
    });
    marks_.hole[Index(Surface::Wood)] = mark([](float x, float y) {
        return Hole(x, y, {0.62f, 0.48f, 0.3f}, 0.18f, 1.0f, 3.0f);
    });
    marks_.hole[Index(Surface::Dirt)] = mark([](float x, float y) {
        return Dent(x, y, {0.12f, 0.1f, 0.07f}, 0.8f);
    });
    marks_.hole[Index(Surface::Sand)] = mark([](float x, float y) {
        return Dent(x, y, {0.35f, 0.28f, 0.18f}, 0.7f);
    });
    marks_.hole[Index(Surface::Snow)] = mark([](float x, float y) {
        return Dent(x, y, {0.55f, 0.6f, 0.7f}, 0.6f);
    });
    marks_.blood = mark(Splat);
    // Flesh shares the blood look so that its table entry is filled; Impact returns before it
    // would use a hole for flesh.
    marks_.hole[Index(Surface::Flesh)] = marks_.blood;
    marks_.scorch = mark(Scorch);
}

// Returns null without a current engine as well as without installed effects, so callers must
// check.
KitEffects* KitEffects::Find() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Find<KitEffects>() : nullptr;
}

void KitEffects::MuzzleFlash(const glm::vec3& muzzle, const glm::vec3& direction, float size) {
    Paint();
    // The flash sits 0.3 of its size ahead of the muzzle, clear of the barrel, and lasts 0.06 s,
    // about four frames at 60 a second.
    particles_.Emit({.look = looks_.flash,
                     .position = muzzle + direction * size * 0.3f,
                     .velocity = direction * 2.0f,
                     .count = 2,
                     .lifetime = 0.06f,
                     .startSize = size,
                     .endSize = size * 0.6f});
    MuzzleSmoke(muzzle, direction);
}

void KitEffects::MuzzleSmoke(const glm::vec3& muzzle, const glm::vec3& direction) {
    Paint();
    // Negative gravity makes the smoke rise, while drag soon slows the push out of the barrel.
    particles_.Emit({.look = looks_.smoke,
                     .position = muzzle,
                     .velocity = direction * 0.8f,
                     .velocitySpread = 0.25f,
                     .count = 2,
                     .lifetime = 0.9f,
                     .lifetimeSpread = 0.3f,
                     .startSize = 0.06f,
                     .endSize = 0.35f,
                     .gravity = -0.4f,
                     .drag = 1.5f});
}

void KitEffects::Tracer(const glm::vec3& from, const glm::vec3& to) {
    Paint();
    const glm::vec3 path = to - from;
    const float distance = glm::length(path);
    // A shot this short leaves hardly any path for a streak, and the check also keeps a zero
    // distance out of the divisions below.
    if (distance < 1.0f) return;
    constexpr float kSpeed = 320.0f;
    // The lifetime is the remaining path over the speed, so the streak ends at the target: 32.5
    // units leave 32 after the half-unit start, which takes 0.1 s at 320.
    particles_.Emit({.look = looks_.tracer,
                     .position = from + path / distance * 0.5f,
                     .velocity = path / distance * kSpeed,
                     .count = 1,
                     .lifetime = std::max(distance - 0.5f, 0.1f) / kSpeed,
                     .startSize = 0.03f,
                     .endSize = 0.03f,
                     .stretch = 0.012f});
}

void KitEffects::Casing(const glm::vec3& port, const glm::vec3& velocity, float floorY) {
    Paint();
    // The floor is raised by 0.01, nearly half the case's size of 0.025, so that it does not sink
    // into the ground.
    particles_.Emit({.look = looks_.casing,
                     .position = port,
                     .velocity = velocity,
                     .velocitySpread = 0.3f,
                     .count = 1,
                     .lifetime = 1.4f,
                     .startSize = 0.025f,
                     .endSize = 0.025f,
                     .gravity = 9.8f,
                     .floor = floorY + 0.01f});
}

void KitEffects::Impact(const glm::vec3& point, const glm::vec3& normal, Surface surface) {
    Paint();
    // Normalising a zero vector would give NaN, so a missing normal becomes straight up.
    const glm::vec3 n = glm::length(normal) > 1e-5f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    // Flesh gets mist and drops but no decal: a decal is added by point, with no object to follow,
    // so it would stay behind when the body moves.
    if (surface == Surface::Flesh) {
        particles_.Emit({.look = looks_.bloodMist,
                         .position = point,
                         .velocity = n * 0.6f,
                         .velocitySpread = 0.5f,
                         .count = 3,
                         .lifetime = 0.45f,
                         .lifetimeSpread = 0.15f,
                         .startSize = 0.12f,
                         .endSize = 0.45f,
                         .drag = 2.0f});
        particles_.Emit({.look = looks_.blood,
                         .position = point,
                         .velocity = n * 1.5f,
                         .velocitySpread = 1.6f,
                         .count = 8,
                         .lifetime = 0.5f,
                         .lifetimeSpread = 0.2f,
                         .startSize = 0.035f,
                         .endSize = 0.02f,
                         .gravity = 9.8f});
        return;
    }
    // The random turn keeps neighbouring holes from looking alike.
    decals_.Add(marks_.hole[Index(surface)], point, n, surface == Surface::Metal ? 0.12f : 0.2f,
                random_.Range(0.0f, 360.0f));
    // The dust starts 0.03 off the surface so that the puffs are less cut by it.
    particles_.Emit({.look = looks_.dust[Index(surface)],
                     .position = point + n * 0.03f,
                     .velocity = n * 0.9f,
                     .velocitySpread = 0.4f,
                     .count = 3,
                     .lifetime = 0.8f,
                     .lifetimeSpread = 0.3f,
                     .startSize = 0.08f,
                     .endSize = 0.4f,
                     .gravity = 0.3f,
                     .drag = 2.0f});
    // Hard surfaces also throw pieces; dirt, sand and snow leave it at the dust.
    switch (surface) {
        case Surface::Metal:
            // The spread is as large as the push, so sparks fan out widely, and stretch draws them
            // as streaks.
            particles_.Emit({.look = looks_.spark,
                             .position = point + n * 0.02f,
                             .velocity = n * 3.0f,
                             .velocitySpread = 3.0f,
                             .count = 10,
                             .lifetime = 0.35f,
                             .lifetimeSpread = 0.2f,
                             .startSize = 0.018f,
                             .endSize = 0.01f,
                             .gravity = 9.8f,
                             .stretch = 0.025f});
            break;
        case Surface::Wood:
            particles_.Emit({.look = looks_.splinter,
                             .position = point,
                             .velocity = n * 2.0f,
                             .velocitySpread = 1.8f,
                             .count = 5,
                             .lifetime = 0.7f,
                             .startSize = 0.03f,
                             .endSize = 0.02f,
                             .gravity = 9.8f});
            break;
        case Surface::Concrete:
            particles_.Emit({.look = looks_.chip,
                             .position = point,
                             .velocity = n * 2.0f,
                             .velocitySpread = 1.8f,
                             .count = 4,
                             .lifetime = 0.6f,
                             .startSize = 0.025f,
                             .endSize = 0.015f,
                             .gravity = 9.8f});
            break;
        default:
            break;
    }
}

void KitEffects::Explosion(const glm::vec3& centre, float floorY) {
    Paint();
    // Only the scorch uses this point; the particles start 0.3 to 0.8 above the centre.
    const glm::vec3 ground{centre.x, floorY, centre.z};
    // The bursts differ in length: the flash lasts 0.18 s, the fire about 0.7 and the smoke about
    // 3.2, so smoke hangs on after the fire is gone.
    particles_.Emit({.look = looks_.flash,
                     .position = centre + glm::vec3(0, 0.4f, 0),
                     .count = 2,
                     .lifetime = 0.18f,
                     .startSize = 3.5f,
                     .endSize = 5.0f});
    // Fire and the smoke after it rise through negative gravity and swell to at least twice their
    // size, while drag brakes the outward burst.
    particles_.Emit({.look = looks_.fire,
                     .position = centre + glm::vec3(0, 0.5f, 0),
                     .velocity = {0, 1.5f, 0},
                     .velocitySpread = 3.0f,
                     .positionSpread = 0.6f,
                     .count = 14,
                     .lifetime = 0.7f,
                     .lifetimeSpread = 0.3f,
                     .startSize = 0.9f,
                     .endSize = 1.8f,
                     .gravity = -1.0f,
                     .drag = 2.5f});
    particles_.Emit({.look = looks_.smoke,
                     .position = centre + glm::vec3(0, 0.8f, 0),
                     .velocity = {0, 1.2f, 0},
                     .velocitySpread = 1.5f,
                     .positionSpread = 0.8f,
                     .count = 16,
                     .lifetime = 3.2f,
                     .lifetimeSpread = 1.0f,
                     .startSize = 1.0f,
                     .endSize = 3.8f,
                     .gravity = -0.25f,
                     .drag = 0.8f});
    // Debris falls under full gravity, so it needs the floor, set 0.02 above the ground, to keep
    // it from dropping through.
    particles_.Emit({.look = looks_.debris,
                     .position = centre + glm::vec3(0, 0.3f, 0),
                     .velocity = {0, 4.0f, 0},
                     .velocitySpread = 7.0f,
                     .count = 22,
                     .lifetime = 1.6f,
                     .lifetimeSpread = 0.6f,
                     .startSize = 0.07f,
                     .endSize = 0.05f,
                     .gravity = 9.8f,
                     .floor = floorY + 0.02f});
    particles_.Emit({.look = looks_.spark,
                     .position = centre + glm::vec3(0, 0.3f, 0),
                     .velocity = {0, 3.0f, 0},
                     .velocitySpread = 10.0f,
                     .count = 24,
                     .lifetime = 0.6f,
                     .lifetimeSpread = 0.3f,
                     .startSize = 0.04f,
                     .endSize = 0.02f,
                     .gravity = 9.8f,
                     .stretch = 0.02f});
    // The scorch lies flat on the floor below the blast, however high the centre is.
    decals_.Add(marks_.scorch, ground, {0, 1, 0}, 3.0f, random_.Range(0.0f, 360.0f));
}

void KitEffects::Dust(const glm::vec3& point, float size) {
    Paint();
    // Uses the concrete colour whatever the ground is. The puff triples in size: a size of 0.4
    // grows from 0.2 to 0.6.
    particles_.Emit({.look = looks_.dust[Index(Surface::Concrete)],
                     .position = point + glm::vec3(0, 0.05f, 0),
                     .velocity = {0, 0.3f, 0},
                     .velocitySpread = 0.6f,
                     .count = 3,
                     .lifetime = 0.6f,
                     .lifetimeSpread = 0.2f,
                     .startSize = size * 0.5f,
                     .endSize = size * 1.5f,
                     .drag = 2.5f});
}

namespace {

// Fades its object's point light to nothing and then removes the object.
class FlashLightFade final : public engine::Component {
public:
    // Must be above zero, because the age is divided by it.
    float seconds = 0.3f;
    // Kept apart from the light's own intensity, which is overwritten on each update and so cannot
    // serve as the starting point.
    float startIntensity = 1.0f;

private:
    // The age grows before it is used, so the first update already dims the light a little.
    // Halfway, at 0.15 s of 0.3, half the intensity is left.
    void OnUpdate() override {
        age_ += engine::GetTime().deltaTime;
        // An object without a light is still removed on time.
        if (auto* light = gameObject().GetComponent<engine::PointLight>())
            light->intensity = startIntensity * std::max(1.0f - age_ / seconds, 0.0f);
        // By this age the intensity is clamped to 0, so the removal causes no visible jump.
        if (age_ >= seconds) scene().Destroy(gameObject());
    }
    float age_ = 0.0f;
};

}  // namespace

// The returned object destroys itself after about `seconds`, so a caller must not hold on to the
// reference for longer.
engine::GameObject& SpawnFlashLight(engine::Scene& scene, const glm::vec3& at, const glm::vec3& colour,
                                    float intensity, float range, float seconds) {
    auto& object = scene.CreateObject("FlashLight");
    object.SetLayer(layers::Effects);
    object.transform().SetPosition(at);
    auto& light = object.AddComponent<engine::PointLight>();
    light.color = colour;
    light.intensity = intensity;
    light.range = range;
    auto& fade = object.AddComponent<FlashLightFade>();
    fade.seconds = seconds;
    // Must equal the light's intensity above, or the brightness would jump at the first update.
    fade.startIntensity = intensity;
    return object;
}

}  // namespace kit
