/*
 * Checks light baked from solids, the probes that carry it to moving meshes, the thinning of
 * evenly lit meshes, and the building of textured surfaces. Light is a pair throughout: x is how
 * open a point is to its surroundings, y is how much sun reaches it. The first two tests share one
 * wall and one sun, so their expected values follow from the same shadow. The mesh tests work on
 * small shapes whose area, vertex count and slope length can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/Renderer.h"
#include "kits/world/LightBake.h"
#include "kits/world/ProbeLighting.h"
#include "kits/world/Simplify.h"
#include "kits/world/Solid.h"
#include "kits/world/SurfaceBuilder.h"

namespace {

// A 4 m high wall across x = 10, on a 20 x 20 m field, with the sun low in the west (-x).
world::Solid Wall() {
    // The size is the full extent about the centre, so the wall fills x 9.8 to 10.2 and y 0 to 4,
    // over the whole depth of the field.
    world::Solid wall;
    wall.centre = {10.0f, 2.0f, 10.0f};
    wall.size = {0.4f, 4.0f, 20.0f};
    return wall;
}

world::BakeSettings LowWesternSun() {
    world::BakeSettings settings;
    // The sun stands at 45 degrees, so the wall's shadow is as long as the wall is high: 4 m, from
    // x 10.2 to 14.2. From the ground at x 12 the ray to the sun meets the wall at a height of 1.8
    // m and is blocked.
    settings.sunToward = glm::normalize(glm::vec3(-1.0f, 1.0f, 0.0f));
    return settings;
}

TEST(LightBake, AWallShadesTheGroundBehindItAndDarkensItsFoot) {
    const world::SolidField field({Wall()}, {0, 0, 20, 20});
    const auto settings = LowWesternSun();
    const glm::vec3 up{0, 1, 0};
    // The -1 is the owner whose solids are to be ignored; the wall keeps its default owner here,
    // and with -1 it does block the light.
    const glm::vec2 sunside = world::LightAt(field, {6.0f, 0, 10.0f}, up, -1, settings);
    const glm::vec2 behind = world::LightAt(field, {12.0f, 0, 10.0f}, up, -1, settings);
    const glm::vec2 foot = world::LightAt(field, {9.7f, 0, 10.0f}, up, -1, settings);
    const glm::vec2 open = world::LightAt(field, {3.0f, 0, 10.0f}, up, -1, settings);
    EXPECT_FLOAT_EQ(sunside.y, 1.0f);
    EXPECT_FLOAT_EQ(behind.y, 0.0f) << "in the wall's shadow";
    EXPECT_FLOAT_EQ(open.x, 1.0f);
    EXPECT_LT(foot.x, 0.8f) << "occluded at the wall's foot";
    // The wall's own face towards the sun is lit; the one away from it gets no sun at all.
    EXPECT_FLOAT_EQ(world::LightAt(field, {9.8f, 2, 10}, {-1, 0, 0}, -1, settings).y, 1.0f);
    EXPECT_FLOAT_EQ(world::LightAt(field, {10.2f, 2, 10}, {1, 0, 0}, -1, settings).y, 0.0f);
    // A surface inside its owner's solid sees through it.
    world::Solid owned = Wall();
    owned.owner = 3;
    const world::SolidField ownedField({owned}, {0, 0, 20, 20});
    // The point is inside the wall, 1 m below its top. Asked for as owner 3 the wall doesn't count
    // and the point is fully open; asked for as -1 it is nearly closed in.
    EXPECT_FLOAT_EQ(world::LightAt(ownedField, {10.0f, 3.0f, 10.0f}, up, 3, settings).x, 1.0f);
    EXPECT_LT(world::LightAt(ownedField, {10.0f, 3.0f, 10.0f}, up, -1, settings).x, 0.2f);
}

// A renderer that draws nowhere: the engine then has something that draws.
class NoDriver final : public engine::RenderDriver {
    void Draw(const engine::Frame&) override {}
    void Finish() override {}
    std::vector<std::uint8_t> ReadPixels(glm::ivec2) const override { return {}; }
};

TEST(LightBake, ProbesLightWhatMovesAndTheComponentWritesItIntoMovingMeshesOnly) {
    const world::SolidField field({Wall()}, {0, 0, 20, 20});
    auto probes = std::make_shared<world::LightProbes>(
        world::LightProbes::Bake(field, {0, 0, 20, 20}, LowWesternSun()));
    EXPECT_GT(probes->Sample({4, 1, 10}).y, 0.9f);
    EXPECT_LT(probes->Sample({12, 1, 10}).y, 0.25f) << "behind the wall";
    EXPECT_GT(probes->Sample({4, 1, 10}).x, probes->Sample({11, 0.5f, 10}).x)
        << "open against the wall's foot";
    // Sampling clamps to the grid, so an object that leaves the field keeps the light of the
    // nearest edge.
    EXPECT_EQ(probes->Sample({-50, 1, 10}), probes->Sample({0, 1, 10})) << "beyond the grid, its edge";

    engine::Engine engine;
    engine.RegisterScene("Field", [&](engine::Scene& scene) {
        auto& root = scene.CreateObject("Map");
        auto& statics = scene.CreateObject("Surfaces", &root);
        scene.CreateObject("Ground", &statics).AddComponent<engine::MeshRenderer>();
        auto& lighting = root.AddComponent<world::ProbeLighting>();
        lighting.probes = probes;
        lighting.staticRoot = &statics;
        // A bit mask with one bit per layer: bit 8 leaves out Mark, which is put on layer 8 below.
        // Walker isn't a child of Map, so the component must reach renderers outside its own
        // object's tree.
        lighting.skipLayers = 1u << 8;
        auto& walker = scene.CreateObject("Walker");
        walker.transform().SetPosition({12, 0, 10});
        walker.AddComponent<engine::MeshRenderer>();
        auto& mark = scene.CreateObject("Mark");
        mark.SetLayer(8);
        mark.transform().SetPosition({12, 0, 10});
        mark.AddComponent<engine::MeshRenderer>();
    });
    ASSERT_TRUE(engine.LoadSceneNow("Field"));
    engine.RunFixedFrames(1);
    auto light = [&](const char* name) {
        return engine.Find(name)->GetComponent<engine::MeshRenderer>()->probeLight;
    };
    EXPECT_EQ(light("Walker"), glm::vec2(1.0f)) << "nothing draws: nothing to light";
    // Until now probeLight has kept its starting value of 1. With a renderer present, the next
    // frame writes the probes' light, even though the driver draws nothing.
    engine.Add(std::make_unique<engine::Renderer>(engine.log, std::make_unique<NoDriver>()));
    engine.RunFixedFrames(1);
    EXPECT_LT(light("Walker").y, 0.25f);
    EXPECT_EQ(light("Ground"), glm::vec2(1.0f)) << "static meshes carry their light in their vertices";
    EXPECT_EQ(light("Mark"), glm::vec2(1.0f)) << "a skipped layer";
    engine.Find("Walker")->transform().SetPosition({4, 0, 10});
    engine.RunFixedFrames(1);
    EXPECT_GT(light("Walker").y, 0.9f) << "it follows the object";

    // Renderers that come later: one spawned, one switched on, each behind the wall.
    auto& scene = engine.activeScene();
    auto& spawned = scene.CreateObject("Spawned");
    spawned.transform().SetPosition({12, 0, 10});
    spawned.AddComponent<engine::MeshRenderer>();
    // Mark's renderer has been there since the scene loaded, so the layer must be looked at again
    // after the first frame and not just once.
    engine.Find("Mark")->SetLayer(0);
    engine.RunFixedFrames(1);
    EXPECT_LT(light("Spawned").y, 0.25f) << "spawned after the first frame";
    EXPECT_LT(light("Mark").y, 0.25f) << "no longer on a skipped layer";
    auto& pooled = scene.CreateObject("Pooled");
    pooled.SetActive(false);
    pooled.transform().SetPosition({12, 0, 10});
    pooled.AddComponent<engine::MeshRenderer>();
    // This frame passes while Pooled is off. The renderer therefore has to be picked up when its
    // object is switched on, not just when it is added.
    engine.RunFixedFrames(1);
    pooled.SetActive(true);
    engine.RunFixedFrames(1);
    EXPECT_LT(pooled.GetComponent<engine::MeshRenderer>()->probeLight.y, 0.25f) << "switched on later";
}

// A flat square grid of `n` x `n` cells, lit evenly except, with `ramp`, a light rising along x.
engine::Mesh Grid(int n, bool ramp) {
    engine::Mesh mesh;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            engine::Vertex v;
            v.position = {static_cast<float>(i), 0.0f, static_cast<float>(j)};
            // With n = 10 the ramp gives column 3 a light of 0.3. Only x varies; the sun part
            // stays at 1.
            v.light = {ramp ? static_cast<float>(i) / static_cast<float>(n) : 1.0f, 1.0f};
            mesh.vertices.push_back(v);
        }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
            const std::uint32_t a = j * row + i;
            // The two triangles of a cell, wound so that the cross product of their edges points
            // up, as the simplify test expects. For n = 10 a row has 11 vertices, and the first
            // cell gives 0, 12, 1 and 0, 11, 12.
            for (auto k : {a, a + row + 1, a + 1, a, a + row, a + row + 1}) mesh.indices.push_back(k);
        }
    return mesh;
}

// Adds up the triangles' areas without regard to their facing. A hole lowers the sum and a fold
// raises it, so comparing it with the known area catches both. An empty mesh gives 0.
float Area(const engine::Mesh& mesh) {
    float area = 0.0f;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]].position;
        const auto& b = mesh.vertices[mesh.indices[t + 1]].position;
        const auto& c = mesh.vertices[mesh.indices[t + 2]].position;
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

TEST(Simplify, EvenLightThinsTheInsideOfASurfaceAndKeepsItsBorderAndItsGradients) {
    engine::Mesh even = Grid(10, false);
    // One owner per vertex. The list has to shrink together with the vertices, or the indices into
    // the two would no longer match.
    std::vector<int> owners(even.vertices.size(), 7);
    world::SimplifyUniformLight(even, owners);
    EXPECT_LE(even.vertices.size(), 44u) << "the 40 border vertices stay, of the 81 inner ones a few at most";
    EXPECT_EQ(owners.size(), even.vertices.size());
    EXPECT_TRUE(std::all_of(owners.begin(), owners.end(), [](int o) { return o == 7; }));
    EXPECT_NEAR(Area(even), 100.0f, 1e-3f) << "no hole, no fold";
    for (size_t t = 0; t + 2 < even.indices.size(); t += 3) {
        const auto& a = even.vertices[even.indices[t]].position;
        EXPECT_GT(glm::cross(even.vertices[even.indices[t + 1]].position - a,
                             even.vertices[even.indices[t + 2]].position - a)
                      .y,
                  0.0f)
            << "every triangle still faces up";
    }
    engine::Mesh ramp = Grid(10, true);
    std::vector<int> none;
    // The light differs by 0.1 from column to column, so all 11 x 11 vertices stay. The owner list
    // may be empty.
    world::SimplifyUniformLight(ramp, none);
    EXPECT_EQ(ramp.vertices.size(), 121u) << "a light that changes keeps its vertices";
}

TEST(SurfaceBuilder, FacesTileByTheMetreWithoutStretchingAndLoseOnlyWhatIsBuried) {
    world::Solid block;
    block.centre = {5.0f, 1.0f, 5.0f};
    block.size = {2.0f, 2.0f, 2.0f};
    // The block covers x and z from 4 to 6, which is four floor cells. The ramp is drawn but isn't
    // a solid of this field, so the floor beneath it is not counted as buried.
    const world::SolidField field({block}, {0, 0, 10, 10});
    world::SurfaceBuilder builder(field, 1.0f, 100.0f);
    const world::MaterialKey key{"concrete", 0, glm::vec3(1.0f)};
    // A ramp 4 m long rising 3 m along +z, 2 m wide: its slope is 5 m long.
    builder.Quad(key, {0, 0, 0}, {0, 3, 4}, {2, 3, 4}, {2, 0, 0}, 1.0f);
    // The floor gets the same key at every point as the ramp, so both end up in one batch.
    builder.Floor(
        {0, 0, 10, 10}, [&](const glm::vec3&) { return key; },
        [](const world::MaterialKey&) { return 2.0f; });
    auto batches = builder.TakeBatches();
    ASSERT_EQ(batches.size(), 1u);
    const auto& mesh = batches.front().mesh;
    float vMin = 1e9f, vMax = -1e9f;
    for (const auto& v : mesh.vertices) {
        // The ramp's normal is (0, 0.8, -0.6) and the floor's has z = 0, so this test parts them;
        // the count below does so with y above 0.99.
        if (v.normal.z > -0.1f) continue;  // the ramp's face only
        vMin = std::min(vMin, v.uv.y);
        vMax = std::max(vMax, v.uv.y);
        EXPECT_NEAR(std::abs(v.tangent.x), 1.0f, 1e-4f) << "u runs across the slope";
    }
    // The length is sqrt(3 * 3 + 4 * 4) = 5; measured along the ground it would be 4. If no ramp
    // vertex were found, the starting values would make this hugely negative and the check would
    // fail.
    EXPECT_NEAR(vMax - vMin, 5.0f, 1e-3f) << "one repeat per metre of slope";
    // The floor: 100 cells of 1 m, minus the 4 under the block.
    size_t floorTriangles = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (mesh.vertices[mesh.indices[t]].normal.y > 0.99f) ++floorTriangles;
    EXPECT_EQ(floorTriangles, 2u * 96u);
}

}  // namespace
