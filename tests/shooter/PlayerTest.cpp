/*
 * Drives the shooter kit's player with queued input and simulated time, then checks where the body
 * stands, what the camera and crosshair show and what the health display prints. The movement and
 * aiming tests load a scene through the fixture, queue keys or mouse moves, let frames pass and
 * then read the result. A queued key stays down until its release is queued, so it is let go
 * before a movement that must not include it.
 */
#include "engine/physics/CharacterController.h"
#include "engine/ui/Graphic.h"
#include "kits/shooter/KitHealthDisplay.h"
#include "tests/shooter/KitFixture.h"

namespace {

using namespace kittest;

TEST_F(KitFixture, ThePlayerWalksRunsJumpsAndStopsAtWalls) {
    // Centred at z 6 and 1 deep, the wall has its near face at 5.5, so the body must halt below
    // 5.15.
    Load({0, 0, 0}, 0, [this](engine::Scene& s) { Wall(s, {0, 2, 6}, {10, 4, 1}); });
    auto& body = player.player->transform();
    input.QueueKey(engine::Key::W, true);
    Seconds(0.5f);
    EXPECT_NEAR(body.position().z, 0.5f * player.kitPlayer->walkSpeed, 0.3f);
    Seconds(3.0f);
    EXPECT_LT(body.position().z, 5.5f - 0.35f) << "the wall stops it";
    EXPECT_NEAR(body.position().y, 0.0f, 0.05f);
    input.QueueKey(engine::Key::W, false);

    input.QueueKey(engine::Key::Space, true);
    Seconds(0.25f);
    EXPECT_GT(body.position().y, 0.5f);
    input.QueueKey(engine::Key::Space, false);
    Seconds(1.0f);
    EXPECT_NEAR(body.position().y, 0.0f, 0.05f) << "gravity brings it back";
    EXPECT_TRUE(player.kitPlayer->grounded());

    // Running backwards is walking; running forwards is faster.
    input.QueueKey(engine::Key::S, true);
    input.QueueKey(engine::Key::LeftShift, true);
    // The earlier walk has moved the player from the origin, so the distance back is measured from
    // here; going backwards lowers z.
    const float z0 = body.position().z;
    Seconds(0.5f);
    EXPECT_NEAR(z0 - body.position().z, 0.5f * player.kitPlayer->walkSpeed, 0.3f);
}

TEST_F(KitFixture, CrouchingLowersTheViewAndNeedsRoomToStandUp) {
    // Centred at y 1.8 and 0.4 thick, the roof leaves 1.6 of headroom from z 3 to z 7, so a player
    // past z 4 is well under it.
    Load({0, 0, 0}, 0, [this](engine::Scene& s) { Wall(s, {0, 1.8f, 5}, {4, 0.4f, 4}); });  // a low roof
    const float standingEye = player.camera->transform().localPosition.y;
    input.QueueKey(engine::Key::LeftCtrl, true);
    Frames(2);
    EXPECT_TRUE(player.kitPlayer->crouching());
    EXPECT_LT(player.camera->transform().localPosition.y, standingEye - 0.5f);
    input.QueueKey(engine::Key::W, true);
    Seconds(2.5f);
    input.QueueKey(engine::Key::W, false);
    EXPECT_GT(player.player->transform().position().z, 4.0f) << "it crawls under the roof";
    input.QueueKey(engine::Key::LeftCtrl, false);
    Frames(2);
    EXPECT_TRUE(player.kitPlayer->crouching()) << "no room to stand";
}

TEST_F(KitFixture, LookZoomAndTheCrosshairOverEnemies) {
    Load();
    TakeMouse();
    input.QueueMouseMove({640, 360}, {100, 0});
    Frames(1);
    EXPECT_NEAR(player.kitPlayer->yaw(), 100 * controls.mouseDegreesPerPixel, 1e-3f);
    player.kitPlayer->lookSensitivity = 2.0f;
    // A negative vertical move gives a positive pitch, here doubled by the sensitivity.
    input.QueueMouseMove({640, 360}, {0, -10});
    Frames(1);
    EXPECT_NEAR(player.kitPlayer->pitch(), 2 * 10 * controls.mouseDegreesPerPixel, 1e-3f);

    input.QueueMouseButton(engine::MouseButton::Right, true);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(player.kitPlayer->currentFieldOfView(), player.kitPlayer->zoomedFieldOfView);
    input.QueueMouseButton(engine::MouseButton::Right, false);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(player.kitPlayer->currentFieldOfView(), player.kitPlayer->fieldOfView);

    // The aiming ray: red over an enemy, white over a wall, nothing beyond its reach.
    std::vector<bool> calls;
    // The rule runs once a frame, so the three single frames below must leave exactly three
    // entries.
    kit.rules.aim = [&](kit::KitPlayer&, const std::optional<kit::AimHit>& hit) {
        calls.push_back(hit.has_value());
    };
    Enemy({0, 0, 10});
    AimAt({0, 1.0f, 10});
    Frames(1);
    EXPECT_EQ(player.kitPlayer->crosshair->color, glm::vec4(1, 0, 0, 1));
    // The ray meets the ground here: a hit, but not on an enemy.
    AimAt({0, -0.5f, 3});
    Frames(1);
    EXPECT_EQ(player.kitPlayer->crosshair->color, glm::vec4(1));
    Enemy({40, 0, 0});
    AimAt({40, 1.6f, 0});
    Frames(1);
    EXPECT_FALSE(player.kitPlayer->aimHit().has_value());
    EXPECT_EQ(calls, (std::vector<bool>{true, true, false}));
}

TEST_F(KitFixture, DamageAndHealingReachTheHealthDisplay) {
    Load();
    EXPECT_EQ(player.healthDisplay->text->text(), "Health : 100");
    player.kitPlayer->ApplyDamage(12.5f);
    EXPECT_FLOAT_EQ(player.kitPlayer->hitPoints, 87.5f);
    // 87.5 lies midway between 87 and 88, and 88 is the even one.
    EXPECT_EQ(player.healthDisplay->lastShown, 88.0f) << "rounded half to even";
    // 87.5 plus 50 would be 137.5; healing stops at 100.
    player.kitPlayer->Heal(50.0f);
    EXPECT_FLOAT_EQ(player.kitPlayer->hitPoints, 100.0f);
    player.kitPlayer->ApplyDamage(-5.0f);
    EXPECT_FLOAT_EQ(player.kitPlayer->hitPoints, 100.0f);
}

}  // namespace
