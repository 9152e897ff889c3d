/*
 * Checks the physics world through ray and overlap queries, trigger events and simulated bodies.
 * The query tests share a row of boxes along +x and vary layer mask, trigger flag, range and
 * object state. The others build their own objects, step fixed frames and read back positions,
 * velocities or logged entries. Setters on colliders are followed by Refresh in several places,
 * and moved objects by a frame, before the world is asked about them. The last test runs the
 * components in an engine without a physics world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "PhysicsFixture.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Layers of the game above, as a test of its own names them.
constexpr int kPlayerLayer = 11;
constexpr int kEnemyLayer = 12;

// Notes the name of the other object at each entry, so a test can check both who entered and how
// often.
class TriggerLog final : public Component {
public:
    std::vector<std::string> entered;

private:
    void OnTriggerEnter(GameObject& other) override { entered.push_back(other.name()); }
};

class RaycastTest : public PhysicsFixture {
protected:
    // The boxes are 1 m thick along x, so a ray from the origin meets their near faces at 2.5, 5.5
    // and 9.5.
    RaycastTest() {
        // Along +x from the origin at y = 1: a trigger at 3, an enemy at 6, a wall at 10.
        Box("Zone", {3, 1, 0}, {1, 2, 1}, layers::Default, true);
        Box("Enemy", {6, 1, 0}, {1, 2, 1}, kEnemyLayer);
        Box("Wall", {10, 1, 0}, {1, 4, 4});
    }
};

}  // namespace

TEST_F(RaycastTest, LayerMasksAndTriggersChooseTheFirstHit) {
    struct Case {
        unsigned mask;
        bool triggers;
        const char* hit;
        float distance;
    };
    // All layers except the enemy's, which lets a ray pass through it to the wall.
    const unsigned noEnemy = kAllLayers & ~layers::Mask(kEnemyLayer);
    for (auto [mask, triggers, name, distance] : {Case{kAllLayers, false, "Enemy", 5.5f},
                                                  {kAllLayers, true, "Zone", 2.5f},
                                                  {noEnemy, false, "Wall", 9.5f},
                                                  {layers::Mask(kPlayerLayer), false, "", 0}}) {
        auto hit = world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, mask, triggers);
        // An empty name stands for no hit: nothing in the scene is on the player layer.
        if (!*name) {
            EXPECT_FALSE(hit) << mask;
            continue;
        }
        ASSERT_TRUE(hit) << name;
        EXPECT_EQ(hit->object->name(), name);
        EXPECT_NEAR(hit->distance, distance, 1e-3f) << name;
        EXPECT_NEAR(hit->point.x, distance, 1e-3f) << name;
        // The normal points back along the ray, out of the face that was hit.
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f) << name;
    }
}

TEST_F(RaycastTest, RangeLinecastAndAllHits) {
    // The ray ends at 5 m, short of the enemy's face at 5.5; the zone at 2.5 is a trigger, and
    // those are not reported by default.
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 5.0f));
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}, 100.0f));  // no direction, no ray
    EXPECT_FALSE(world.Linecast({0, 1, 0}, {5, 1, 0}));
    ASSERT_TRUE(world.Linecast({0, 1, 0}, {20, 1, 0}));
    EXPECT_EQ(world.Linecast({20, 1, 0}, {0, 1, 0})->object->name(), "Wall");

    std::vector<std::string> names;
    // The direction has length 2 and need not be a unit vector. The hits come nearest first.
    for (auto& hit : world.RaycastAll({0, 1, 0}, {2, 0, 0}, 100.0f)) names.push_back(hit.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Enemy", "Wall"}));
}

TEST_F(RaycastTest, InactiveDisabledAndDestroyedCollidersAreOutOfTheWorld) {
    GameObject* enemy = engine.Find("Enemy");
    enemy->SetActive(false);
    // No frame runs between the switch and the query: activation takes effect on the world at
    // once.
    EXPECT_EQ(world.Raycast({0, 1, 0}, {1, 0, 0})->object->name(), "Wall");
    enemy->SetActive(true);
    EXPECT_EQ(world.Raycast({0, 1, 0}, {1, 0, 0})->object->name(), "Enemy");
    engine.Find("Wall")->GetComponent<BoxCollider>()->SetEnabled(false);
    // The mask leaves out the enemy, so only the disabled wall could have been hit.
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f, ~layers::Mask(kEnemyLayer)));
    engine.Destroy(*enemy);
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 100.0f));  // pending destruction already counts
    Frames(1);
    // The disabled wall is not counted and the destroyed enemy is gone after the frame.
    EXPECT_EQ(world.bodyCount(), 2u);  // floor and zone
}

TEST_F(RaycastTest, MovedStaticCollidersFollowTheirObjects) {
    engine.Find("Enemy")->transform().SetPosition({4, 1, 0});
    // A new position of a static collider is taken up while a frame runs; the face is then at 4 -
    // 0.5 = 3.5.
    Frames(1);
    EXPECT_NEAR(world.Raycast({0, 1, 0}, {1, 0, 0})->distance, 3.5f, 1e-3f);
}

// Boxes are met where a ray enters them, turned or not, and a ray that starts inside one leaves it
// unhit; colliders follow a parent that moves or turns.
TEST_F(PhysicsFixture, RaysEnterBoxesOnTheFaceTheyMeetAndCollidersFollowTheirParents) {
    auto& holder = engine.activeScene().CreateObject("Holder");
    auto& turned = Box("Turned", {0, 1, 10}, {2, 2, 2});
    turned.SetParent(&holder);
    // Turning the holder carries its child around the origin, from (0, 1, 10) to about (7.07, 1,
    // 7.07); the next line adds 0.5 to z.
    holder.transform().SetRotation(EulerDegrees(0, 45, 0));
    holder.transform().SetPosition({0, 0, 0.5f});
    Frames(1);
    const float s = std::sqrt(0.5f);
    struct Case {
        glm::vec3 from, to;
        const char* hit;  // "": nothing
        float distance;
        glm::vec3 normal;
    };
    // Turned about the holder's origin with it, the box's axes x and z lie along (s, 0, -s) and (s, 0, s).
    const glm::vec3 centre(10 * s, 1, 10 * s + 0.5f), x(s, 0, -s), z(s, 0, s);
    // In the box's own axes this is (2, 0, -1). World z runs along (-s, 0, s) there, so the ray
    // meets the +x face at its middle after the square root of 2.
    const glm::vec3 side = centre + 2.0f * x - z;  // a ray from here along world z enters through +x
    // The straight rays start 5 m and 3 m from the centre and meet a face 1 m from it, hence 4 and
    // 2. The last two start inside the turned box and inside the floor.
    for (const auto& [from, to, name, distance, normal] :
         {Case{centre - 5.0f * z, centre, "Turned", 4.0f, -z},
          {side, side + glm::vec3(0, 0, 3), "Turned", std::sqrt(2.0f), x},
          {centre + glm::vec3(0, 3, 0), centre, "Turned", 2.0f, {0, 1, 0}},
          {centre, centre + 5.0f * z, "", 0, {}},
          {{0, -0.5f, 0}, {0, 5, 0}, "", 0, {}}}) {
        const auto hit = world.Linecast(from, to);
        if (!*name) {
            EXPECT_FALSE(hit) << "from inside, at " << from.x << " " << from.y << " " << from.z;
            continue;
        }
        ASSERT_TRUE(hit) << name;
        EXPECT_EQ(hit->object->name(), name);
        EXPECT_NEAR(hit->distance, distance, 1e-4f);
        EXPECT_NEAR(glm::distance(hit->normal, normal), 0.0f, 1e-4f);
    }
}

TEST_F(RaycastTest, OverlapSphereFindsEachObjectOnceWithinReach) {
    auto names = [&](glm::vec3 c, float r, unsigned mask, bool triggers) {
        std::vector<std::string> out;
        for (auto* o : world.OverlapSphere(c, r, mask, triggers)) out.push_back(o->name());
        // Sorted so that the comparisons do not depend on the order in which the world finds the
        // objects.
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names({5, 1.5f, 0}, 1.0f, kAllLayers, false), (V{"Enemy"}));
    // The facing sides of zone and enemy, at x = 3.5 and 5.5, are both 1 m from the centre, within
    // 1.2; the floor is 1.5 m below and stays out.
    EXPECT_EQ(names({4.5f, 1.5f, 0}, 1.2f, kAllLayers, true), (V{"Enemy", "Zone"}));
    EXPECT_EQ(names({4.5f, 1.5f, 0}, 1.2f, layers::Mask(kEnemyLayer), true), (V{"Enemy"}));
    EXPECT_EQ(names({5, 3, 0}, 0.5f, kAllLayers, true), V{});
    // Lowered to y = 0.5, the same 1 m sphere reaches the floor as well.
    EXPECT_EQ(names({5, 0.5f, 0}, 1.0f, kAllLayers, false), (V{"Enemy", "Floor"}));
}

TEST_F(PhysicsFixture, TriggerEntryIsDispatchedOncePerEntryToBothSides) {
    auto& zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, layers::Default, true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    auto& player = engine.activeScene().CreateObject("Player");
    player.transform().SetPosition({-5, 0.05f, 0});
    auto& cc = player.AddComponent<CharacterController>();
    cc.height = 1.8f;
    cc.radius = 0.4f;
    cc.center = {0, 0.9f, 0};
    cc.Refresh();
    auto& playerLog = player.AddComponent<TriggerLog>();
    // A static box resting inside the zone never enters it: it does not move.
    Box("Crate", {0, 0.5f, 0.8f}, {0.5f, 0.5f, 0.5f});

    auto walk = [&](float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The small downward part keeps the character on the floor while it walks.
            cc.Move({dx, -0.05f, 0});
            Frames(1);
        }
    };
    Frames(1);
    // 100 steps of 0.1 m lead from x = -5 to x = 5, right across the zone between -1 and 1.
    walk(0.1f, 100);  // through the zone and out
    EXPECT_EQ(zoneLog.entered, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(playerLog.entered, (std::vector<std::string>{"Zone"}));
    walk(-0.1f, 100);  // back through it
    EXPECT_EQ(zoneLog.entered.size(), 2u);
    // Standing inside: no more entries; switching the zone off and on again is a new entry.
    walk(0.0f, 10);
    EXPECT_EQ(zoneLog.entered.size(), 2u);
    player.transform().SetPosition({0, 0.05f, 0});
    Frames(2);
    // Being placed inside by SetPosition counts as an entry just as walking in does.
    EXPECT_EQ(zoneLog.entered.size(), 3u);
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    // The frames in between let the world see the zone switched off; the player, who has not
    // moved, then enters anew.
    Frames(2);
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(zoneLog.entered.size(), 4u);
}

TEST_F(PhysicsFixture, DroppedSphereBouncesAndSettlesOnTheFloor) {
    auto& ball = engine.activeScene().CreateObject("Grenade");
    ball.transform().SetPosition({0, 3, 0});
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.radius = 0.1f;
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.mass = 0.4f;
    rb.bounciness = 0.6f;
    sphere.Refresh();
    ASSERT_TRUE(rb.simulated());

    bool touched = false, bounced = false;
    float lowest = 10.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        const float y = ball.transform().position().y;
        lowest = std::min(lowest, y);
        // The centre rests at the radius, 0.1, so below 0.15 the ball is within 5 cm of the floor.
        if (y < 0.15f) touched = true;
        // Upward speed counts only after a touch, so it has to come from the bounce.
        if (touched && rb.velocity().y > 0.5f) bounced = true;
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(lowest, 0.05f);  // never through the floor
    EXPECT_NEAR(ball.transform().position().y, 0.1f, 0.02f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

TEST_F(PhysicsFixture, ThrownSphereKeepsItsVelocityThroughActivation) {
    auto& ball = engine.activeScene().CreateObject("Grenade");
    ball.SetActive(false);
    ball.transform().SetPosition({0, 1, 0});
    ball.AddComponent<SphereCollider>().radius = 0.1f;
    auto& rb = ball.AddComponent<Rigidbody>();
    // Applied while the ball is inactive and not yet simulated; the velocity has to be kept until
    // activation. VelocityChange ignores mass, so x becomes 2 m/s.
    rb.AddForce({2, 0, 0}, Rigidbody::ForceMode::VelocityChange);
    ball.SetActive(true);
    ASSERT_TRUE(rb.simulated());
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);
    Frames(30);
    // Half a second at 2 m/s is 1 m, with some left over for damping.
    EXPECT_GT(ball.transform().position().x, 0.8f);
}

// Steps with no simulated body skip the solver; a body thrown later still meets what moved meanwhile.
TEST_F(PhysicsFixture, BodyThrownAfterStepsWithoutOneLandsOnWhatMovedMeanwhile) {
    auto& crate = Box("Crate", {15, 0.5f, 15}, {1, 1, 1});
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.5 m on each axis bring the crate from 15 to exactly 0, while no
        // simulated body exists.
        crate.transform().SetPosition(
            {15.0f - 0.5f * static_cast<float>(i + 1), 0.5f, 15.0f - 0.5f * static_cast<float>(i + 1)});
        Frames(1);
    }
    ASSERT_EQ(crate.transform().position(), glm::vec3(0, 0.5f, 0));
    auto& ball = engine.activeScene().CreateObject("Grenade");
    ball.transform().SetPosition({0, 2, 0});
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.radius = 0.1f;
    auto& rb = ball.AddComponent<Rigidbody>();
    sphere.Refresh();
    ASSERT_TRUE(rb.simulated());
    Frames(120);
    // The crate's top at 1.0 plus the radius of 0.1. Had the crate's moves been missed, the ball
    // would lie on the floor at 0.1.
    EXPECT_NEAR(ball.transform().position().y, 1.1f, 0.03f);
}

TEST(PhysicsWithoutWorld, ComponentsDoNothing) {
    Engine engine;
    auto& obj = engine.activeScene().CreateObject("Player");
    auto& cc = obj.AddComponent<CharacterController>();
    auto& rb = obj.AddComponent<Rigidbody>();
    obj.AddComponent<BoxCollider>().Refresh();
    EXPECT_FALSE(cc.inWorld());
    EXPECT_FALSE(rb.simulated());
    cc.Move({1, -1, 0});
    // Without a world nothing can block the move, so the object is shifted by the full distance,
    // even below y = 0.
    EXPECT_EQ(obj.transform().position(), glm::vec3(1, -1, 0));
    EXPECT_FALSE(cc.isGrounded());
    engine.RunFixedFrames(2);
}
