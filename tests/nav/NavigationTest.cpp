/*
 * Tests navigation at three levels: queries on a mesh, agents walking over it in game time, and
 * building a mesh from raw triangles. The fixture adds a NavigationSystem and then loads a small
 * map, which builds the mesh from the colliders under a NavMeshSource, so tests can query it at
 * once. Agents are created in the loaded scene, given a destination and moved by running fixed
 * frames. Tests that add geometry later call Rebuild to bring it into the mesh.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// The box enters the mesh through a NavMeshSource on its parent, as for Level's children, or on
// itself, as for Ledge below. With neither, like Loose, it is left out.
GameObject& Box(Scene& scene, const char* name, glm::vec3 pos, glm::vec3 size, GameObject* parent) {
    auto& obj = scene.CreateObject(name, parent);
    obj.transform().SetPosition(pos);
    obj.AddComponent<BoxCollider>().size = size;
    return obj;
}

// A 30 m floor (top at y = 0) with a wall across its middle that leaves a gap at z > 8, and a
// separate island beyond a 4 m gap.
class NavigationTest : public ::testing::Test {
protected:
    // The system is added before the scene is loaded, because it is the load that makes it build
    // the mesh.
    NavigationTest() : nav(engine.Add(std::make_unique<NavigationSystem>())) {
        engine.RegisterScene("Map", [](Scene& scene) {
            auto& level = scene.CreateObject("Level");
            level.AddComponent<NavMeshSource>();
            Box(scene, "Floor", {0, -0.5f, 0}, {30, 1, 30}, &level);
            // The floor ends at z = 15, so the opening is 7 m wide; the Gate of a later test spans
            // z from 8 to 15 and fills it.
            Box(scene, "Wall", {0, 1, -3.5f}, {1, 2, 23}, &level);  // z from -15 to 8
            // Covers x from 20 to 30 while the floor ends at x = 15, so no walkable ground joins
            // the two.
            Box(scene, "Island", {25, -0.5f, 0}, {10, 1, 10}, &level);
            // Not marked: no effect on the mesh.
            Box(scene, "Loose", {-8, 1, 10}, {4, 2, 4}, nullptr);
            scene.CreateObject("Ball", &level).AddComponent<SphereCollider>();
        });
        engine.LoadSceneNow("Map");
    }

    NavMeshAgent& Agent(glm::vec3 at) {
        auto& obj = engine.activeScene().CreateObject("Enemy");
        obj.transform().SetPosition(at);
        return obj.AddComponent<NavMeshAgent>();
    }

    // Sums the straight legs between corners; a path with fewer than two corners has length 0.
    static float Length(const std::vector<glm::vec3>& path) {
        float total = 0;
        for (size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
        return total;
    }

    // Must stay declared before nav: members are initialised in this order, and nav's initialiser
    // calls engine.Add.
    Engine engine;
    NavigationSystem& nav;
};

}  // namespace

TEST_F(NavigationTest, SceneLoadBuildsTheMeshAndPathsGoAroundObstacles) {
    ASSERT_FALSE(nav.navMesh().empty());
    const auto path = nav.navMesh().FindPath({-6, 0, -5}, {6, 0, -5});
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path.front().x, -6.0f, 0.3f);
    EXPECT_NEAR(path.back().x, 6.0f, 0.3f);
    // Leaves out the first and last corner, which are the start and the goal at z = -5.
    for (size_t i = 1; i + 1 < path.size(); ++i) EXPECT_GT(path[i].z, 8.0f) << i;  // through the gap
    // Each leg runs from z = -5 to beyond z = 8, which is 13 m along z alone, and there are two
    // such legs.
    EXPECT_GT(Length(path), 2 * 13.0f);
    // Open ground: a straight line.
    EXPECT_EQ(nav.navMesh().FindPath({-6, 0, 11}, {6, 0, 11}).size(), 2u);
    // The unmarked box is not an obstacle.
    EXPECT_EQ(nav.navMesh().FindPath({-12, 0, 10}, {-4, 0, 10}).size(), 2u);
    // True means the straight way is blocked: the first line crosses the wall, the second passes
    // through the opening.
    EXPECT_TRUE(nav.navMesh().Raycast({-6, 0, -5}, {6, 0, -5}));
    EXPECT_FALSE(nav.navMesh().Raycast({-6, 0, 11}, {6, 0, 11}));
}

TEST_F(NavigationTest, UnreachableIslandHasNoPath) {
    EXPECT_TRUE(nav.navMesh().FindPath({0, 0, 12}, {25, 0, 0}).empty());
    // Both ends lie on the island, which shows that it has mesh of its own and is merely not
    // connected.
    EXPECT_FALSE(nav.navMesh().FindPath({22, 0, 0}, {27, 0, 2}).empty());
    EXPECT_TRUE(nav.navMesh().FindPath({0, 0, 12}, {0, 0, 200}).empty());  // off the mesh
    auto& agent = Agent({0, 0, 12});
    EXPECT_FALSE(agent.SetDestination({25, 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    engine.RunFixedFrames(30);
    // A refused destination must not move the agent at all, hence the exact comparison.
    EXPECT_EQ(agent.transform().position(), glm::vec3(0, 0, 12));
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestWalkablePoint) {
    const NavMesh& mesh = nav.navMesh();
    auto onFloor = mesh.SamplePosition({5, 1, 5}, 2.0f);
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(onFloor->x, 5.0f, 0.1f);
    EXPECT_NEAR(onFloor->y, 0.0f, 0.25f);
    EXPECT_FALSE(mesh.SamplePosition({5, 10, 5}, 2.0f));  // too high above
    // The wall is 1 m thick, so this point is half a metre from either face and the search radius
    // ends before walkable ground.
    EXPECT_FALSE(mesh.SamplePosition({0, 0, -5}, 0.5f));  // inside the wall, away from its sides
    auto beside = mesh.SamplePosition({0, 0, -5}, 2.0f);  // the wall's side is close enough
    ASSERT_TRUE(beside);
    EXPECT_GT(std::abs(beside->x), 0.5f);
}

TEST_F(NavigationTest, AgentWalksToItsDestinationInGameTimeAndStops) {
    auto& agent = Agent({-6, 0, -5});
    agent.speed = 4.0f;
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.SetDestination({6, 0, -5}));
    EXPECT_TRUE(agent.hasPath());
    // Read before the first step, while it still covers the whole route; the expected walking time
    // is worked out from it.
    const float length = agent.remainingDistance();
    EXPECT_GT(length, 26.0f);

    // Frozen time: nothing moves.
    engine.time.timeScale = 0.0f;
    engine.RunFixedFrames(30);
    EXPECT_EQ(agent.transform().position(), glm::vec3(-6, 0, -5));
    engine.time.timeScale = 1.0f;

    int frames = 0;
    float highest = 0.0f;
    // The limit of 1200 frames, 20 s of game time, ends the loop if the agent never arrives.
    while (agent.hasPath() && frames < 60 * 20) {
        engine.RunFixedFrames(1);
        ++frames;
        highest = std::max(highest, std::abs(agent.transform().position().y));
        // After one second the agent has finished speeding up and is still far from braking.
        if (frames == 60) {
            EXPECT_NEAR(glm::length(agent.velocity()), 4.0f, 0.1f);
            // Facing the way it walks.
            EXPECT_GT(glm::dot(agent.transform().forward(), glm::normalize(agent.velocity())), 0.9f);
        }
    }
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, length / 4.0f,
                1.0f);         // about length / speed, plus starting and braking
    EXPECT_LT(highest, 0.3f);  // feet on the mesh all the way
    const glm::vec3 end = agent.transform().position();
    // The agent halts stoppingDistance short of the goal instead of on it.
    EXPECT_NEAR(glm::distance(end, agent.destination()), 0.5f, 0.1f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    engine.RunFixedFrames(30);
    EXPECT_EQ(agent.transform().position(), end);
}

TEST_F(NavigationTest, StoppedAgentsHoldAndRebuildsReplan) {
    auto& agent = Agent({-6, 0, 11});
    ASSERT_TRUE(agent.SetDestination({6, 0, 11}));
    EXPECT_EQ(agent.pathCorners().size(), 2u);
    agent.isStopped = true;
    engine.RunFixedFrames(30);
    EXPECT_EQ(agent.transform().position(), glm::vec3(-6, 0, 11));
    agent.isStopped = false;

    // A new marked wall closes the gap: after a rebuild the agent has no way through.
    auto* level = engine.Find("Level");
    // Together with the wall, which ends at z = 8, this closes the floor over its whole depth up
    // to z = 15.
    Box(engine.activeScene(), "Gate", {0, 1, 11.5f}, {1, 2, 7}, level);
    ASSERT_TRUE(nav.Rebuild());
    // The agent's path is gone without any call on the agent: the rebuild alone made it plan
    // again.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.SetDestination({6, 0, 11}));

    // Warp puts the agent on the mesh below the given point, not at the given height, and refuses
    // a point far from the mesh.
    EXPECT_TRUE(agent.Warp({-3, 1.5f, 0}));
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.25f);
    EXPECT_FALSE(agent.Warp({100, 0, 100}));
}

// An agent keeps where its last step left it on the mesh; a move by anything else, or a new mesh, must
// not send it back there.
TEST_F(NavigationTest, AnAgentMovedByOthersOrOnARebuiltMeshWalksOnFromWhereItIs) {
    auto& agent = Agent({-6, 0, 11});
    // Compares x and z only, because the height of the mesh can differ a little from that of the
    // floor.
    const auto flatDistance = [&agent](glm::vec3 to) {
        const glm::vec3 at = agent.transform().position();
        return glm::distance(glm::vec2(at.x, at.z), glm::vec2(to.x, to.z));
    };
    ASSERT_TRUE(agent.SetDestination({6, 0, 11}));
    engine.RunFixedFrames(30);
    agent.transform().SetPosition({8, 0, -10});  // across the wall
    engine.RunFixedFrames(1);
    // At 60 frames a second, 0.1 m allows one step at up to 6 m/s, while a return to the old place
    // would be many metres.
    EXPECT_LT(flatDistance({8, 0, -10}), 0.1f) << "one step from where it was put";

    engine.RunFixedFrames(30);
    const glm::vec3 before = agent.transform().position();
    // Stands on the other side of the wall from the agent and its goal, so it changes the mesh but
    // not the route.
    Box(engine.activeScene(), "Crate", {-10, 0.5f, -10}, {1, 1, 1}, engine.Find("Level"));
    ASSERT_TRUE(nav.Rebuild());
    engine.RunFixedFrames(1);
    EXPECT_LT(flatDistance(before), 0.1f) << "one step on, on the new mesh";
    for (int i = 0; i < 60 * 10 && agent.hasPath(); ++i) engine.RunFixedFrames(1);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(flatDistance({6, 0, 11}), 0.1f);
}

TEST(NavigationWithoutSystem, AgentsDoNothing) {
    Engine engine;
    auto& agent = engine.activeScene().CreateObject("Enemy").AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_FALSE(agent.Warp({1, 0, 1}));
    engine.RunFixedFrames(2);
    EXPECT_EQ(agent.transform().position(), glm::vec3(0.0f));
}

// A flat rectangle of ground, `width` x `depth` metres, as two triangles.
struct Ground {
    std::vector<glm::vec3> vertices;
    // Two triangles that share the edge from corner 0 to corner 2.
    std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3};
};
// The corners are ordered so that both triangles face up; Recast takes the slope from the
// triangle's normal, so the reverse order would not count as walkable ground.
Ground FlatGround(float width, float depth) {
    return {{{0, 0, 0}, {0, 0, depth}, {width, 0, depth}, {width, 0, 0}}};
}

TEST(NavMeshBuild, GroundTooNarrowOrTooLargeIsRefusedBeforeRecast) {
    struct Case {
        const char* name;
        Ground ground;
        const char* error;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected counts follow from 0.3 m cells, rounded to the nearest whole: 0.1 m gives 0, 20
    // m gives 67 and 1500 m gives 5000.
    const std::vector<Case> cases = {
        {"narrower than a cell", FlatGround(0.1f, 20.0f),
         "the ground is 0 x 67 cells, narrower than 3 cells"},
        {"one cell by a hundred thousand", FlatGround(0.3f, 30000.0f),
         "the ground is 1 x 100000 cells, narrower"},
        {"a field of ten kilometres", FlatGround(10000.0f, 10000.0f),
         "the ground is 33333 x 33333 cells, more than"},
        {"a long road", FlatGround(1500.0f, 3.0f), "the ground is 5000 x 10 cells, more than 4096 a side"},
        {"a vertex not a number", {{{0, 0, 0}, {0, 0, 10}, {nan, 0, 10}, {10, 0, 0}}}, "not a finite point"},
    };
    for (const auto& [name, ground, error] : cases) {
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(ground.vertices, ground.indices, {})) << name;
        EXPECT_THAT(mesh.buildError(), ::testing::HasSubstr(error)) << name;
        EXPECT_TRUE(mesh.empty()) << name;
    }
    NavMesh mesh;
    const Ground walkable = FlatGround(20.0f, 20.0f);
    EXPECT_TRUE(mesh.Build(walkable.vertices, walkable.indices, {}));
    EXPECT_EQ(mesh.buildError(), "");
}

TEST(NavMeshBuild, TheRefusalIsLoggedOnce) {
    Engine engine;
    auto& nav = engine.Add(std::make_unique<NavigationSystem>());
    // The box carries the source itself. Its six faces make the 12 triangles in the message, and
    // 50 m over 0.3 m cells makes the 167.
    Box(engine.activeScene(), "Ledge", {0, 0, 0}, {0.1f, 1.0f, 50.0f}, nullptr).AddComponent<NavMeshSource>();
    EXPECT_FALSE(nav.Rebuild());
    ASSERT_EQ(engine.log.Lines().size(), 1u);
    EXPECT_THAT(engine.log.Lines()[0],
                ::testing::HasSubstr("Navigation mesh could not be built from 12 triangles: "
                                     "the ground is 0 x 167 cells, narrower than 3 cells"));
}

TEST(NavMeshBuild, EmptyOrBrokenGeometryBuildsNothing) {
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build({}, {}, {}));
    EXPECT_FALSE(mesh.Build({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7}, {}));  // an index past the vertices
    EXPECT_TRUE(mesh.empty());
    // Queries on a mesh that was never built give empty results, so callers need no check of their
    // own.
    EXPECT_TRUE(mesh.FindPath({0, 0, 0}, {1, 0, 1}).empty());
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 5.0f));
}
