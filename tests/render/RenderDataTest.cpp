/*
 * Checks the data that goes into drawing without drawing anything: built meshes, materials, the
 * fit of the canvas to a window, and camera projection. The mesh tests walk the triangles and
 * vertices the builders return. The material and camera tests put components on objects in an
 * engine's active scene and read back what a renderer would use.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReferenceCanvas.h"

namespace {

using namespace engine;

// Every triangle must wind counter-clockwise about its outward normal, or back-face culling
// would hide the front of the mesh.
TEST(MeshBuilders, TrianglesAreValidAndFaceOutwards) {
    struct Case {
        const char* name;
        Mesh mesh;
    };
    const Case cases[] = {{"box", Mesh::Box({1, 2, 3})},
                          {"quad", Mesh::Quad()},
                          {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 10)},
                          {"capsule", Mesh::Capsule(0.4f, 1.8f, 12, 3)},
                          {"soldier", Mesh::Soldier()}};
    for (const auto& [name, mesh] : cases) {
        // An empty mesh would pass the loop below without a single check.
        ASSERT_GT(mesh.triangleCount(), 0u) << name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
            // Has to come before the vertices are read, since a bad index would reach outside the
            // array.
            ASSERT_LT(std::max({i0, i1, i2}), mesh.vertices.size()) << name;
            const glm::vec3 a = mesh.vertices[i0].position, b = mesh.vertices[i1].position,
                            c = mesh.vertices[i2].position;
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. Its length is twice the triangle's area, so a triangle with no
            // area has no direction to check.
            const glm::vec3 face = glm::cross(b - a, c - a);
            if (glm::length(face) < 1e-6f) continue;  // the poles of a capsule
            // The sum is not normalised because only the sign of the dot product counts. Adding
            // all three normals gives the mean direction on curved sides, where the corners
            // differ.
            const glm::vec3 normal =
                mesh.vertices[i0].normal + mesh.vertices[i1].normal + mesh.vertices[i2].normal;
            EXPECT_GT(glm::dot(face, normal), 0.0f) << name << " triangle " << t / 3;
        }
    }
    EXPECT_EQ(Mesh::Box().triangleCount(), 12u);
    const Mesh quad = Mesh::Quad();
    EXPECT_LT(quad.vertices[0].normal.z, 0.0f) << "a quad faces a camera looking along +z";
}

TEST(MeshBuilders, SoldierStandsOnTheOriginAboutOnePointEightTall) {
    const Mesh soldier = Mesh::Soldier();
    // Starts beyond any real height, so the first vertex replaces both values.
    float low = 1e9f, high = -1e9f;
    for (const Vertex& v : soldier.vertices) {
        low = std::min(low, v.position.y);
        high = std::max(high, v.position.y);
    }
    EXPECT_NEAR(low, 0.0f, 1e-4f);
    EXPECT_NEAR(high, 1.8f, 0.1f);
}

TEST(MeshRendererMaterial, ChangingTheObjectsMaterialLeavesTheSharedOneAlone) {
    Engine engine;
    Scene& scene = engine.activeScene();
    auto shared = MakeMaterial({1, 1, 1, 1});
    auto& a = scene.CreateObject("a").AddComponent<MeshRenderer>();
    auto& b = scene.CreateObject("b").AddComponent<MeshRenderer>();
    a.sharedMaterial = b.sharedMaterial = shared;

    // The first call to material() gives this renderer a copy of its own and puts it in
    // sharedMaterial, which is why that pointer differs from shared below.
    a.material().color = {1, 0, 0, 1};
    a.material().SetTexture(Material::kMainTex, Texture::Solid("t", 1, 1, 0xff00ffff));
    EXPECT_EQ(a.material().color, glm::vec4(1, 0, 0, 1)) << "the same copy on every call";
    EXPECT_NE(a.sharedMaterial, shared);
    EXPECT_EQ(shared->color, glm::vec4(1));
    EXPECT_EQ(shared->mainTexture(), nullptr);
    // The other renderer still draws with the original, untouched by the changes made through the
    // first.
    EXPECT_EQ(b.drawnMaterial(), shared.get());

    // A material assigned later is shared again until the next change.
    a.sharedMaterial = shared;
    a.material().color = {0, 0, 1, 1};
    EXPECT_EQ(shared->color, glm::vec4(1));
}

TEST(ReferenceCanvas, FillsTheWindowWidenedOrHeightenedToItsShape) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 size;
    };
    // The scale is the smaller of w / 1280 and h / 720, and the other side of the canvas grows.
    // For 800 x 600 these are 0.625 and 0.833, so the canvas is 800 / 0.625 = 1280 wide and 600 /
    // 0.625 = 960 high.
    for (auto [w, h, scale, size] : {Case{1280, 720, 1.0f, {1280, 720}},
                                     {2560, 1440, 2.0f, {1280, 720}},
                                     {800, 600, 0.625f, {1280, 960}},
                                     {2560, 1080, 1.5f, {2560 / 1.5f, 720}},
                                     {640, 720, 0.5f, {1280, 1440}}}) {
        const auto c = ReferenceCanvas::Fit(w, h);
        EXPECT_FLOAT_EQ(c.scale, scale) << w << "x" << h;
        EXPECT_NEAR(c.size.x, size.x, 1e-3f) << w << "x" << h;
        EXPECT_NEAR(c.size.y, size.y, 1e-3f) << w << "x" << h;
        EXPECT_EQ(c.ToWindow(c.size), glm::vec2(static_cast<float>(w), static_cast<float>(h)));
        EXPECT_EQ(c.ToCanvas(c.ToWindow({100, 200})), glm::vec2(100, 200));
    }
}

TEST(CameraView, ProjectsPointsAndKeepsToItsLayers) {
    Engine engine;
    GameObject& o = engine.activeScene().CreateObject("cam");
    auto& cam = o.AddComponent<Camera>();
    // The camera looks along +z when unturned, so from here the origin lies in the middle of the
    // view at a depth of 10.
    o.transform().localPosition = {0, 0, -10};

    const glm::vec3 ahead = cam.WorldToViewportPoint({0, 0, 0}, 16.0f / 9.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(cam.WorldToViewportPoint({1, 0, 0}, 1.0f).x, 0.5f) << "+x is to the right";
    EXPECT_GT(cam.WorldToViewportPoint({0, 1, 0}, 1.0f).y, 0.5f) << "+y is up";
    EXPECT_LT(cam.WorldToViewportPoint({0, 0, -20}, 1.0f).z, 0.0f) << "behind the camera";

    // The camera stays at z = -10, so after the turn the point (5, 0, -10) is five units straight
    // ahead of it.
    o.transform().localRotation = EulerDegrees(0, 90, 0);
    EXPECT_NEAR(cam.WorldToViewportPoint({5, 0, -10}, 1.0f).x, 0.5f, 1e-4f) << "turned to face +x";

    constexpr int kMarkers = 8;
    // The mask is replaced, not added to, so the default layer drops out of view.
    cam.cullingMask = layers::Mask(kMarkers);
    EXPECT_TRUE(cam.Sees(kMarkers));
    EXPECT_FALSE(cam.Sees(layers::Default));
}

}  // namespace
