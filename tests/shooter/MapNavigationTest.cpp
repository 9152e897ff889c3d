#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/shooter/KitFactory.h"
#include "kits/shooter/KitMap.h"

namespace {

constexpr const char* kMaps[] = {"industrial", "dust", "city", "desert", "snow", "aztec"};

bool Reaches(const engine::NavMesh& mesh, glm::vec3 from, glm::vec3 to) {
    const auto path = mesh.FindPath(from, to);
    return !path.empty() &&
           glm::distance(glm::vec2(path.back().x, path.back().z), glm::vec2(to.x, to.z)) < 0.3f;
}

// Every patrol point lies on the mesh, every route can be walked round, and every start point
// reaches every route of every set.
TEST(MapNavigation, RoutesLieOnTheMeshAndEveryStartReachesEveryRoute) {
    for (const char* name : kMaps) {
        SCOPED_TRACE(name);
        const kit::KitMap map =
            kit::LoadMap(std::filesystem::path(HUNTDOWN_MAP_DIR) / (std::string(name) + ".map"));
        engine::Engine engine;
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        auto& nav = engine.Add(std::make_unique<engine::NavigationSystem>());
        engine.RegisterScene(name, [&](engine::Scene& s) { kit::BuildMapGeometry(s, map); });
        ASSERT_TRUE(engine.LoadSceneNow(name));
        const auto& mesh = nav.navMesh();
        ASSERT_FALSE(mesh.empty());
        for (const auto& set : map.routeSets)
            for (const auto& route : set) {
                for (const auto& point : route) {
                    auto on = mesh.SamplePosition(point, 1.0f);
                    ASSERT_TRUE(on) << point.x << "," << point.z;
                    EXPECT_LT(glm::distance(glm::vec2(on->x, on->z), glm::vec2(point.x, point.z)), 0.1f);
                }
                for (size_t i = 0; i < route.size(); ++i)
                    EXPECT_TRUE(Reaches(mesh, route[i], route[(i + 1) % route.size()]));
                for (const auto& start : map.starts)
                    EXPECT_TRUE(Reaches(mesh, start.position, route.front()));
            }
    }
}

}  // namespace
