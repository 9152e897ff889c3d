// A scene made of the same triangles as an earlier one takes up that scene's mesh; any other scene,
// even one loaded in between, gets a mesh of its own.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

// A floor with a wall across it; `gapAtPositiveZ` decides which end of the wall is open.
void BuildWalledFloor(Scene& scene, bool gapAtPositiveZ) {
    auto& level = scene.CreateObject("Level");
    level.AddComponent<NavMeshSource>();
    auto& floor = scene.CreateObject("Floor", &level);
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {30, 1, 30};
    auto& wall = scene.CreateObject("Wall", &level);
    wall.transform().SetPosition({0, 1, gapAtPositiveZ ? -3.5f : 3.5f});
    wall.AddComponent<BoxCollider>().size = {1, 2, 23};
}

// Does the way from one side of the wall to the other pass the end at positive z?
bool PathGoesByPositiveZ(const NavigationSystem& nav) {
    const auto path = nav.navMesh().FindPath({-5, 0, 0}, {5, 0, 0});
    if (path.empty()) return false;
    float maxZ = -100;
    for (const auto& corner : path) maxZ = std::max(maxZ, corner.z);
    return maxZ > 7;
}

TEST(NavMeshReuse, EachSceneNavigatesOnItsOwnGeometry) {
    Engine engine;
    auto& nav = engine.Add(std::make_unique<NavigationSystem>());
    engine.RegisterScene("GapNorth", [](Scene& s) { BuildWalledFloor(s, true); });
    engine.RegisterScene("GapSouth", [](Scene& s) { BuildWalledFloor(s, false); });
    engine.RegisterScene("Menu", [](Scene&) {});

    struct Step {
        const char* scene;
        bool empty;
        bool byPositiveZ;
    };
    for (const auto [scene, empty, byPositiveZ] : {Step{"GapNorth", false, true},
                                                   {"Menu", true, false},
                                                   {"GapNorth", false, true},
                                                   {"GapSouth", false, false},
                                                   {"GapNorth", false, true},
                                                   {"GapNorth", false, true},
                                                   {"Menu", true, false},
                                                   {"GapSouth", false, false}}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        EXPECT_EQ(nav.navMesh().empty(), empty);
        EXPECT_EQ(PathGoesByPositiveZ(nav), byPositiveZ);
    }
}

TEST(NavMeshReuse, ChangedSettingsBuildANewMesh) {
    Engine engine;
    auto& nav = engine.Add(std::make_unique<NavigationSystem>());
    engine.RegisterScene("GapNorth", [](Scene& s) { BuildWalledFloor(s, true); });
    ASSERT_TRUE(engine.LoadSceneNow("GapNorth"));
    const int polygons = nav.navMesh().polygonCount();
    // An agent too wide for the 8 m gap's edges: the same triangles make another mesh.
    nav.settings.agentRadius = 3.0f;
    ASSERT_TRUE(engine.LoadSceneNow("GapNorth"));
    EXPECT_NE(nav.navMesh().polygonCount(), polygons);
    EXPECT_FLOAT_EQ(nav.navMesh().settings().agentRadius, 3.0f);
}

}  // namespace
