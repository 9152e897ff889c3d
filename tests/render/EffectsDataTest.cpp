/*
 * Checks particle and decal effects through the meshes, materials and counts they produce, without
 * drawing a picture. The particle tests emit bursts, advance time with Step and rebuild the
 * batches for a given eye before reading them, because a batch shows the particles as they were at
 * its last rebuild. The later tests register the effects with an Engine, where they place their
 * own objects in the active scene and take their limits from the display settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/DisplaySettings.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalSet.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using namespace engine;

// A batch stores a quad as four consecutive vertices, so quad 1 is vertices 4 to 7 and their mean
// is its middle. The index is not checked, so callers first assert how many vertices there are.
glm::vec3 Centre(const Mesh& mesh, size_t quad) {
    glm::vec3 sum(0.0f);
    for (size_t k = 0; k < 4; ++k) sum += mesh.vertices[quad * 4 + k].position;
    return sum / 4.0f;
}

// Each quad of a batch must face where it is seen from, since the renderer culls back faces.
void ExpectQuadsFace(const Mesh& mesh, const glm::vec3& towards) {
    // The cross product of two edges points to the side from which the corners run
    // counter-clockwise. The strict comparison also fails a triangle without area, while a mesh
    // without indices passes, which is why callers assert the vertex count first.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]].position,
                        b = mesh.vertices[mesh.indices[t + 1]].position,
                        c = mesh.vertices[mesh.indices[t + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), towards), 0.0f) << "triangle " << t / 3;
    }
}

// The two looks differ in blend, so their particles land in separate batches that can be read
// apart. The members are initialised in order, so `system` must stay above the looks added to it.
struct Particles : ::testing::Test {
    ParticleSystem system;
    int soft = system.AddLook({[](float x, float y) { return glm::vec4(1, 1, 1, 1 - std::hypot(x, y)); },
                               {1, 0, 0, 1},
                               {0, 0, 1, 0},
                               Material::Blend::Alpha});
    int glow = system.AddLook({{}, {1, 1, 0, 1}, {1, 0, 0, 0}, Material::Blend::Additive});
    // Seen from 10 m behind the origin, looking along +z.
    void Draw() { system.Rebuild({0, 0, -10}, {1, 0, 0}, {0, 1, 0}); }
};

TEST_F(Particles, BurstsLiveTheirLifetimeFallAndBounceOffTheirFloor) {
    system.Emit({.look = soft, .position = {0, 2, 0}, .count = 5, .lifetime = 1.0f, .gravity = 10.0f});
    system.Emit(
        {.look = soft, .position = {0, 0.5f, 0}, .velocity = {0, -5, 0}, .lifetime = 3.0f, .floor = 0.0f});
    system.Emit({.look = 99, .count = 3});  // an unknown look emits nothing
    EXPECT_EQ(system.alive(), 6);
    // Thirty steps make half a second. Gravity takes the burst down about 0.5 * 10 * 0.25 = 1.25,
    // from 2 to roughly 0.75, and the other particle's speed alone would carry it to 0.5 - 5 * 0.5
    // = -2 without its floor.
    for (int i = 0; i < 30; ++i) system.Step(1.0f / 60.0f);
    Draw();
    const Mesh& mesh = *system.batch(Material::Blend::Alpha);
    ASSERT_EQ(mesh.vertices.size(), 6u * 4u);
    float lowest = 10.0f;
    for (size_t q = 0; q < 6; ++q) lowest = std::min(lowest, Centre(mesh, q).y);
    EXPECT_GE(lowest, 0.0f) << "the floor stops the falling one";
    EXPECT_LT(Centre(mesh, 0).y, 1.0f) << "half a second of gravity";
    // Seventy steps in all, about 1.17 seconds: past the burst's lifetime of 1 but well within the
    // other's 3.
    for (int i = 0; i < 40; ++i) system.Step(1.0f / 60.0f);
    EXPECT_EQ(system.alive(), 1) << "the burst of one second is gone, the long one stays";
    system.Step(0.0f);
    EXPECT_EQ(system.alive(), 1) << "frozen time stops the clock";

    // The pool is bounded: a burst past it is cut short.
    system.Emit({.look = glow, .count = ParticleSystem::kCapacity + 100});
    EXPECT_EQ(system.alive(), ParticleSystem::kCapacity);
}

TEST_F(Particles, QuadsFaceTheCameraSortFarToNearAndStretchAlongTheirMotion) {
    system.Emit({.look = soft, .position = {0, 0, 5}, .startSize = 0.2f, .endSize = 0.2f});
    system.Emit({.look = soft, .position = {0, 0, -5}, .startSize = 0.2f, .endSize = 0.2f});
    system.Emit({.look = glow,
                 .position = {0, 0, 0},
                 .velocity = {100, 0, 0},
                 .startSize = 0.1f,
                 .endSize = 0.1f,
                 .stretch = 0.01f});
    Draw();
    const Mesh& alpha = *system.batch(Material::Blend::Alpha);
    const Mesh& glowing = *system.batch(Material::Blend::Additive);
    ASSERT_EQ(alpha.vertices.size(), 8u);
    ASSERT_EQ(glowing.vertices.size(), 4u);
    ExpectQuadsFace(alpha, {0, 0, -1});
    ExpectQuadsFace(glowing, {0, 0, -1});
    // The eye is at z = -10, so the particle at z = 5 is 15 away and the one at z = -5 only 5;
    // blending needs the farther one drawn first.
    EXPECT_GT(Centre(alpha, 0).z, Centre(alpha, 1).z) << "the far one first";
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : glowing.vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR(maxX - minX, 0.1f + 100 * 0.01f, 1e-3f) << "a streak a hundredth of a second of travel long";
    EXPECT_NEAR(maxY - minY, 0.1f, 1e-3f);
    // Colour over life comes from the look's cells: a newborn and an old particle use different ones.
    const glm::vec2 young = alpha.vertices[0].uv;
    // Copied before the redraw, as is `young`, since `alpha` refers to a mesh that the next
    // rebuild may rewrite.
    const auto revision = alpha.revision;
    system.Step(0.9f);
    Draw();
    EXPECT_NE(system.batch(Material::Blend::Alpha)->vertices[0].uv, young);
    EXPECT_GT(system.batch(Material::Blend::Alpha)->revision, revision);
}

TEST(ParticleSystemInScene, DrawsFromAnObjectOfTheActiveSceneAndForgetsItWithTheScene) {
    Engine engine;
    auto& system = engine.Add(std::make_unique<ParticleSystem>());
    system.layer = 14;
    const int look = system.AddLook({});
    engine.RegisterScene("S", [](Scene& s) {
        auto& eye = s.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
    });
    engine.LoadSceneNow("S");
    system.Emit({.look = look, .position = {0, 0, 3}, .count = 4});
    engine.RunFrame(kFixedFrameSeconds);
    // The batch's object is looked for only after a frame has run, as that is what fills it from
    // the emitted particles.
    auto* batch = engine.Find("Particles/ParticlesAlpha");
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->layer(), 14);
    auto* renderer = batch->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh && renderer->sharedMaterial);
    EXPECT_EQ(renderer->mesh->vertices.size(), 16u);
    EXPECT_TRUE(renderer->sharedMaterial->transparent);
    EXPECT_FALSE(renderer->sharedMaterial->lit);

    // Loading the scene again discards the object that held the batch, so the system has to make
    // another one instead of keeping hold of the first.
    engine.LoadSceneNow("S");
    EXPECT_EQ(system.alive(), 0) << "a new scene starts clear";
    system.Emit({.look = look, .position = {0, 0, 3}});
    engine.RunFrame(kFixedFrameSeconds);
    ASSERT_TRUE(engine.Find("Particles/ParticlesAlpha"));
}

TEST(Decals, ARingOfMarksLiftedOffTheirSurfaceTheOldestGivingWay) {
    Engine engine;
    auto& decals = engine.Add(std::make_unique<DecalSet>());
    const int hole = decals.AddLook([](float, float) { return glm::vec4(0, 0, 0, 1); });
    // The normal has length 2 on purpose: the mark must still be lifted by exactly kLift, so the
    // length may not scale the offset.
    decals.Add(hole, {1, 2, 5}, {0, 0, -2}, 0.2f, 30.0f);
    decals.Add(hole + 7, {0, 0, 0}, {0, 1, 0}, 0.2f);  // an unknown look leaves no mark
    ASSERT_EQ(decals.decals().size(), 1u);
    const Mesh& mesh = *decals.mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ExpectQuadsFace(mesh, {0, 0, -1});
    for (const Vertex& v : mesh.vertices) {
        EXPECT_NEAR(v.position.z, 5.0f - DecalSet::kLift, 1e-5f) << "on the wall, a hair in front";
        // A mark 0.2 wide has its corners 0.1 * sqrt(2), about 0.141, from its centre, however the
        // square is turned on the wall.
        EXPECT_NEAR(glm::distance(glm::vec2(v.position), glm::vec2(1, 2)), 0.1f * std::sqrt(2.0f), 1e-4f);
    }
    auto* holder = engine.Find("Decals");
    ASSERT_TRUE(holder);
    const auto* material = holder->GetComponent<MeshRenderer>()->sharedMaterial.get();
    EXPECT_EQ(material->blend, Material::Blend::Alpha);
    EXPECT_GT(material->depthOffset, 0.0f);

    // With the mark already there, this adds up to kCapacity + 6, so the six oldest must go and
    // the last one added, at x = kCapacity + 4, must remain.
    for (int i = 0; i < DecalSet::kCapacity + 5; ++i)
        decals.Add(hole, {static_cast<float>(i), 0, 0}, {0, 1, 0}, 0.1f);
    ASSERT_EQ(decals.decals().size(), static_cast<size_t>(DecalSet::kCapacity));
    float newest = 0.0f;
    for (const auto& d : decals.decals()) newest = std::max(newest, d.point.x);
    EXPECT_EQ(newest, static_cast<float>(DecalSet::kCapacity + 4));
    EXPECT_EQ(decals.mesh()->vertices.size(), static_cast<size_t>(DecalSet::kCapacity) * 4);
}

// The graphics quality's effects: lower qualities thin each burst out (never to nothing) and keep fewer
// marks on the walls.
TEST(EffectsAtQuality, LowerQualitiesEmitFewerParticlesAndKeepFewerMarks) {
    Engine engine;
    auto& display = engine.Add(std::make_unique<DisplaySettings>());
    auto& particles = engine.Add(std::make_unique<ParticleSystem>());
    auto& decals = engine.Add(std::make_unique<DecalSet>());
    const int look = particles.AddLook({});
    const int hole = decals.AddLook([](float, float) { return glm::vec4(0, 0, 0, 1); });
    // Low keeps 7 of 20 particles (0.35) and Medium 13 (0.65). The marks shrink in the same
    // proportion, but 134 and 249 are written out and have to follow any change of kCapacity.
    const struct {
        DisplaySettings::Effects effects;
        int ofTwenty;
        size_t marks;
    } cases[] = {{DisplaySettings::Effects::Low, 7, 134},
                 {DisplaySettings::Effects::Medium, 13, 249},
                 {DisplaySettings::Effects::High, 20, DecalSet::kCapacity}};
    for (const auto& c : cases) {
        display.effects = c.effects;
        particles.Clear();
        decals.Clear();
        particles.Emit({.look = look, .count = 20});
        EXPECT_EQ(particles.alive(), c.ofTwenty);
        // A share of 0.35 of one particle would round down to none, so at Low this expects 7 + 1 =
        // 8.
        particles.Emit({.look = look, .count = 1});
        EXPECT_EQ(particles.alive(), c.ofTwenty + 1) << "a single particle stays";
        for (int i = 0; i < DecalSet::kCapacity + 5; ++i)
            decals.Add(hole, {static_cast<float>(i), 0, 0}, {0, 1, 0}, 0.1f);
        EXPECT_EQ(decals.decals().size(), c.marks);
    }
}

}  // namespace
