/*
 * Builds maps into a live scene and asks the navigation mesh, the physics world and the rendered
 * surfaces whether the result can be played. Each test parses or loads a map, registers a scene
 * whose builder calls BuildMapGeometry, loads that scene and then queries it. The subsystems are
 * added before the load so that they are there when the geometry is built. The builders hold the
 * map by reference, so it must outlive the loads, and changing it changes what the next load
 * builds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "kits/shooter/KitFactory.h"
#include "kits/shooter/KitMap.h"

namespace {

constexpr const char* kMaps[] = {"industrial", "dust", "city", "desert", "snow", "aztec"};

// The path ends where it was going, at its height: a route onto a terrace is walked up onto it.
bool Reaches(const engine::NavMesh& mesh, glm::vec3 from, glm::vec3 to) {
    // An empty path is ruled out first, since back() needs an element. A path that stops short
    // fails the 0.3 m limit on the ground plane; one that ends beneath a terrace 3 m high fails
    // the 0.6 m limit on height.
    const auto path = mesh.FindPath(from, to);
    return !path.empty() &&
           glm::distance(glm::vec2(path.back().x, path.back().z), glm::vec2(to.x, to.z)) < 0.3f &&
           std::abs(path.back().y - to.y) < 0.6f;
}

// Every patrol point lies on the mesh, every route can be walked round, every start point reaches
// every route of every set, and on every map some routes climb onto raised ground.
TEST(MapNavigation, RoutesLieOnTheMeshAndEveryStartReachesEveryRoute) {
    for (const char* name : kMaps) {
        SCOPED_TRACE(name);
        const kit::KitMap map =
            kit::LoadMap(std::filesystem::path(HUNTDOWN_MAP_DIR) / (std::string(name) + ".map"));
        // A new engine for each map keeps geometry and mesh of one from reaching the next. It is
        // declared after `map`, so it is destroyed before the map its scene builder refers to.
        engine::Engine engine;
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        auto& nav = engine.Add(std::make_unique<engine::NavigationSystem>());
        engine.RegisterScene(name, [&](engine::Scene& s) { kit::BuildMapGeometry(s, map); });
        ASSERT_TRUE(engine.LoadSceneNow(name));
        const auto& mesh = nav.navMesh();
        ASSERT_FALSE(mesh.empty());
        int raised = 0;
        for (const auto& set : map.routeSets)
            for (const auto& route : set) {
                // Adds 1 for a route with at least one point above 1.5 m, however many such points
                // it has.
                raised +=
                    std::any_of(route.begin(), route.end(), [](const glm::vec3& p) { return p.y > 1.5f; });
                for (const auto& point : route) {
                    // The search may settle on mesh up to 1 m away, so the distance is checked
                    // again below: a point merely close to the mesh fails at 0.1 m. The assertion
                    // stops the test before an empty result is dereferenced.
                    auto on = mesh.SamplePosition(point, 1.0f);
                    ASSERT_TRUE(on) << point.x << "," << point.z;
                    EXPECT_LT(glm::distance(glm::vec2(on->x, on->z), glm::vec2(point.x, point.z)), 0.1f);
                }
                // The remainder closes the loop: with three points the legs are 0 to 1, 1 to 2 and
                // 2 to 0.
                for (size_t i = 0; i < route.size(); ++i)
                    EXPECT_TRUE(Reaches(mesh, route[i], route[(i + 1) % route.size()]));
                // Reaching the first point is enough, because the legs checked above lead from
                // there to all the others.
                for (const auto& start : map.starts)
                    EXPECT_TRUE(Reaches(mesh, start.position, route.front()));
            }
        EXPECT_GE(raised, 5) << "routes onto raised ground";
    }
}

// A container between two points: shots stop at it, the player cannot walk through it and the
// enemies' way goes round it.
TEST(MapProps, APropBlocksShotsMovementAndTheEnemiesWay) {
    // The grid is 24 m square. The start at (4, 12), the container at (12, 12) and the route's
    // point at (20, 12) lie on one line in metres, so the direct way leads through the container.
    std::string text = "cell 2\nblock # 0 0 0 3\ngrid\n" + std::string(12, '#') + "\n";
    for (int i = 0; i < 10; ++i) text += "#" + std::string(10, '.') + "#\n";
    text += std::string(12, '#') + "\nend\nprop container 6 6 0\nstart 2 6 90\nroute 0 10 6\n";
    const kit::KitMap map = kit::ParseMap(text, "props.map");
    engine::Engine engine;
    auto& physics = engine.Add(std::make_unique<engine::PhysicsWorld>());
    auto& nav = engine.Add(std::make_unique<engine::NavigationSystem>());
    engine.RegisterScene("Props", [&](engine::Scene& s) { kit::BuildMapGeometry(s, map); });
    ASSERT_TRUE(engine.LoadSceneNow("Props"));
    const glm::vec3 from = map.starts[0].position, to = map.routeSets[0][0].front();

    // Only the origin is raised, so the ray runs level at 1.2 m. Its 20 m would also reach the
    // border wall at x = 22, which is why the place of the hit is checked and not just that there
    // was one.
    const auto shot = physics.Raycast(from + glm::vec3(0, 1.2f, 0), glm::normalize(to - from), 20.0f);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->point.x, 12.0f - 1.22f, 0.05f) << "the container's near side";

    const auto path = nav.navMesh().FindPath(from, to);
    ASSERT_FALSE(path.empty());
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    // The direct distance is 16 m, so the path must be longer than 17 m; a path straight through
    // the container would fail.
    EXPECT_GT(length, glm::distance(from, to) + 1.0f) << "round the container";

    auto& walker = engine.activeScene().CreateObject("Walker");
    walker.transform().SetPosition(from);
    auto& body = walker.AddComponent<engine::CharacterController>();
    body.radius = 0.4f;
    body.height = 1.8f;
    // Half the height, which puts the bottom of the body at the object's origin, on the floor.
    body.center = {0, 0.9f, 0};
    // No frame runs in this test, so the position set by hand is passed on to physics here before
    // the first move.
    physics.SyncTransforms();
    // Unhindered, 120 steps of 0.1 m would carry the walker from x = 4 to 16, beyond the
    // container. The small downward part keeps it pressed to the floor.
    for (int i = 0; i < 120; ++i) body.Move({0.1f, -0.05f, 0.0f});
    EXPECT_LT(walker.transform().position().x, 12.0f - 1.22f) << "stopped at the container";
}

}  // namespace

namespace {

// Gathers the mesh of each surface object in child order, so two loads can be compared element by
// element. A map must have been built in the active scene, and each child must carry a renderer.
std::vector<engine::MeshRef> SurfaceMeshes(engine::Engine& engine) {
    std::vector<engine::MeshRef> meshes;
    for (auto* child : engine.Find("Map/Surfaces")->children())
        meshes.push_back(child->GetComponent<engine::MeshRenderer>()->mesh);
    return meshes;
}

// A mission restarted builds its map again: the baked world is taken as it was, not baked again; an
// edited map is baked anew.
TEST(MapProps, TheSameMapLoadedAgainTakesItsBakedWorldAsItWas) {
    std::string text = "cell 2\nblock # concrete 3\ngrid\n" + std::string(8, '#') + "\n";
    for (int i = 0; i < 6; ++i) text += "#" + std::string(6, '.') + "#\n";
    text += std::string(8, '#') + "\nend\nprop crate 4 4 0\n";
    kit::KitMap map = kit::ParseMap(text, "again.map");
    engine::Engine engine;
    engine.Add(std::make_unique<engine::PhysicsWorld>());
    // The builder sees `map` by reference, so assigning a new map below is enough to change the
    // next load without registering the scene again.
    engine.RegisterScene("Again", [&](engine::Scene& s) { kit::BuildMapGeometry(s, map); });
    ASSERT_TRUE(engine.LoadSceneNow("Again"));
    // The first load gets a frame before its meshes are read. The second is read straight after
    // loading, which shows that its meshes were ready at once.
    engine.RunFixedFrames(1);
    const auto first = SurfaceMeshes(engine);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(first.front() && !first.front()->vertices.empty());
    ASSERT_TRUE(engine.LoadSceneNow("Again"));
    EXPECT_EQ(SurfaceMeshes(engine), first) << "ready before the first frame, the same meshes";
    // The name stays "again.map" while the content gains a barrel, so reuse that went by name
    // alone would fail the last check.
    map = kit::ParseMap(text + "prop barrel 2 2 0\n", "again.map");
    ASSERT_TRUE(engine.LoadSceneNow("Again"));
    engine.RunFixedFrames(1);
    EXPECT_NE(SurfaceMeshes(engine).front(), first.front());
}

}  // namespace
