/*
 * Walks a capsule character over floors, walls, steps, ramps and under beams, and checks where it
 * ends up and which contacts it reports. The fixture places the player half a metre above the
 * floor; Walk then moves it frame by frame with gravity supplied by the test, since the controller
 * is only given displacements. Most tests first walk at zero speed to let it land.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;

namespace {

// A 1.8 m player whose object origin is at its feet.
class CharacterControllerTest : public PhysicsFixture {
protected:
    CharacterControllerTest() {
        player = &engine.activeScene().CreateObject("Player");
        player->transform().SetPosition({0, 0.5f, 0});
        cc = &player->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        // Half the height above the origin, which puts the bottom of the capsule at the object's
        // position.
        cc->center = {0, 0.9f, 0};
        cc->Refresh();
    }

    // Moves with a constant horizontal speed and the caller's gravity for `seconds` of game time.
    void Walk(glm::vec3 speed, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            // On the ground a steady 1 m/s downwards keeps the character pressed to the floor so
            // that contact goes on being reported; in the air the fall gains 9.81 / 60 m/s each
            // frame.
            fallSpeed = cc->isGrounded() ? -1.0f : fallSpeed - 9.81f / 60.0f;
            // Move takes a distance, so the speed is divided by the frame rate.
            cc->Move((speed + glm::vec3(0, fallSpeed, 0)) / 60.0f);
            Frames(1);
        }
    }
    glm::vec3 feet() const { return player->transform().position(); }

    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    float fallSpeed = 0.0f;
};

}  // namespace

TEST_F(CharacterControllerTest, LandsOnTheFloorAndStaysThere) {
    EXPECT_FALSE(cc->isGrounded());
    Walk({0, 0, 0}, 2.0f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.05f);
    EXPECT_TRUE(cc->collisionFlags() & CharacterController::Below);
    // A fall far faster than the floor is thick still does not go through.
    cc->Move({0, -30.0f, 0});
    EXPECT_NEAR(feet().y, 0.0f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());
    Walk({3, 0, 0}, 1.0f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().x, 3.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().x, 3.0f, 0.05f);
}

TEST_F(CharacterControllerTest, WallsStopAndSlide) {
    Box("Wall", {2, 1.5f, 0}, {1, 3, 20});  // its face at x = 1.5
    Walk({0, 0, 0}, 0.5f);
    Walk({4, 0, 0}, 1.0f);
    // The centre stops one radius before the face: 1.5 - 0.4 = 1.1.
    EXPECT_NEAR(feet().x, 1.5f - 0.4f, 0.05f);
    EXPECT_TRUE(cc->collisionFlags() & CharacterController::Sides);
    // Pushing into it at an angle slides along it at the speed along the wall.
    const float z0 = feet().z;
    Walk({4, 0, 3}, 1.0f);
    EXPECT_NEAR(feet().x, 1.1f, 0.05f);
    // Only the part of the speed towards the wall is lost; 3 m/s along z still gives 3 m in one
    // second.
    EXPECT_NEAR(feet().z - z0, 3.0f, 0.1f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsLowStepsButNotTallOnes) {
    struct Case {
        float height;
        bool climbs;
    };
    for (auto [height, climbs] :
         {Case{0.2f, true}, {0.28f, true}, {0.4f, false}, {0.6f, false}, {1.0f, false}}) {
        auto& step = Box("Step", {3, height / 2, 0}, {2, height, 4});
        player->transform().SetPosition({0, 0, 0});
        Walk({0, 0, 0}, 0.2f);
        // 2.7 m of walking: past the step's face at x = 2 if it is climbed, but not off its far
        // end at x = 4.
        Walk({3, 0, 0}, 0.9f);
        if (climbs) {
            EXPECT_GT(feet().x, 2.5f) << height;
            EXPECT_NEAR(feet().y, height + cc->skinWidth, 0.02f) << height;
        } else {
            EXPECT_LT(feet().x, 2.0f - 0.4f + 0.02f)
                << height;  // the round bottom may slide back off the edge
            EXPECT_GT(feet().x, 1.4f) << height;
            EXPECT_NEAR(feet().y, cc->skinWidth, 0.02f) << height;
        }
        EXPECT_TRUE(cc->isGrounded()) << height;
        engine.Destroy(step);
        // Lets the destroyed step leave the world before the next one is built in its place.
        Frames(1);
    }
}

TEST_F(CharacterControllerTest, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (auto [degrees, climbs] : {Case{20.0f, true}, {60.0f, false}}) {
        // A ramp rising along +x from x = 1, as triangles.
        auto& ramp = engine.activeScene().CreateObject("Ramp");
        auto& mesh = ramp.AddComponent<MeshCollider>();
        // Height gained over the ramp's 4 m run: about 1.46 m at 20 degrees and 6.9 m at 60.
        const float rise = std::tan(glm::radians(degrees)) * 4.0f;
        mesh.vertices = {{1, 0, -3}, {1, 0, 3}, {5, rise, 3}, {5, rise, -3}};
        mesh.indices = {0, 1, 2, 0, 2, 3};
        mesh.Refresh();
        player->transform().SetPosition({0, 0, 0});
        Walk({0, 0, 0}, 0.2f);
        // 3 m of walking covers about 2 m of the ramp, which at 20 degrees is some 0.7 m of
        // height.
        Walk({2, 0, 0}, 1.5f);
        if (climbs)
            EXPECT_GT(feet().y, 0.5f) << degrees;
        else
            EXPECT_LT(feet().y, 0.5f) << degrees;
        engine.Destroy(ramp);
        Frames(1);
    }
}

TEST_F(CharacterControllerTest, CrouchingUnderABeamAndRoomToStand) {
    Box("Beam", {3, 1.6f, 0}, {1, 0.4f, 6});  // underside at 1.4 m
    Walk({0, 0, 0}, 0.3f);
    Walk({3, 0, 0}, 1.0f);
    EXPECT_LT(feet().x, 2.5f - 0.4f + 0.05f);  // standing, the head stops at the beam

    cc->SetHeight(1.0f);
    // The centre moves down with the height, or the shorter capsule would no longer stand on the
    // object's origin.
    cc->center = {0, 0.5f, 0};
    cc->Refresh();
    Walk({3, 0, 0}, 0.4f);
    EXPECT_NEAR(feet().x, 3.0f, 0.3f);
    const glm::vec3 base = feet();
    // A standing capsule raised 5 cm, from 0.05 to 1.75 m, so the floor is not counted. It meets
    // the beam here, and nothing 3 m further on.
    EXPECT_TRUE(world.CheckCapsule(base + glm::vec3(0, 0.45f, 0), base + glm::vec3(0, 1.35f, 0), 0.4f));
    EXPECT_FALSE(world.CheckCapsule(base + glm::vec3(3, 0.45f, 0), base + glm::vec3(3, 1.35f, 0), 0.4f));
}

TEST_F(CharacterControllerTest, JumpingIntoACeilingReportsAbove) {
    Box("Ceiling", {0, 2.5f, 0}, {4, 0.2f, 4});
    Walk({0, 0, 0}, 0.3f);
    // The head at 1.8 m has 0.6 m of room below the ceiling's underside at 2.4 m, so a 1 m jump
    // has to meet it.
    const unsigned flags = cc->Move({0, 1.0f, 0});
    EXPECT_TRUE(flags & CharacterController::Above);
    EXPECT_LT(feet().y + 1.8f, 2.4f + 0.01f);
}
