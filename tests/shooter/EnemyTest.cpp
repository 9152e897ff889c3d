/*
 * Plays short fights and patrols in simulated time and checks what an enemy decides, how its
 * animator follows and what the player feels of it. Each test loads the arena, places its enemies,
 * lets frames run and then reads state back. The order matters: enemies go into the active scene,
 * so loading comes first, and nothing reacts until frames are run.
 */
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "kits/shooter/KitHealthDisplay.h"
#include "kits/shooter/KitLayers.h"
#include "kits/shooter/KitPatrolRoute.h"
#include "tests/shooter/KitFixture.h"

namespace {

using namespace kittest;
using State = kit::KitNpc::State;

struct Enemies : KitFixture {
    // `points` must hold at least one point. The object is placed at the first point before the
    // vector is moved into the component, because afterwards `points` can no longer be relied on.
    kit::KitPatrolRoute& Route(std::vector<glm::vec3> points) {
        auto& o = engine.activeScene().CreateObject("Route");
        o.transform().SetPosition(points.front());
        auto& r = o.AddComponent<kit::KitPatrolRoute>();
        r.points = std::move(points);
        return r;
    }
};

TEST_F(Enemies, AnEnemyThatSeesThePlayerChasesAndShootsIt) {
    Load({0, 0, 0}, 0);
    auto& npc = Enemy({0, 0, 28}, 180.0f);  // facing the player, beyond shooting range
    // A fixed seed makes every draw from engine.random repeat from run to run, so the later check
    // for lost health does not hang on chance.
    engine.random.Seed(7);
    Frames(2);
    EXPECT_EQ(npc.state(), State::Chase);
    EXPECT_EQ(npc.animator->GetInteger("AnimState"), 2);
    Seconds(4.0f);
    EXPECT_EQ(npc.state(), State::Attack);
    EXPECT_LE(glm::distance(npc.transform().position(), player.player->transform().position()),
              npc.attackRange);
    EXPECT_TRUE(npc.animator->GetBool("Attack"));
    Seconds(5.0f);
    EXPECT_LT(player.kitPlayer->hitPoints, 100.0f);
    EXPECT_EQ(player.healthDisplay->text->text(),
              "Health : " + std::to_string(int(player.kitPlayer->hitPoints)));
}

TEST_F(Enemies, WallsHideThePlayerButGunfireGivesItAway) {
    // The wall spans x from -6 to 6 and z from 7.5 to 8.5. Sight lines from the player to the
    // patrol leg ending at (10, 20) cross it at x of 4.25 at most, so the enemy stays hidden along
    // the whole leg.
    Load({0, 0, 0}, 0, [this](engine::Scene& s) { Wall(s, {0, 2, 8}, {12, 4, 1}); });
    auto& npc = Enemy({0, 0, 16}, 180.0f);
    auto& route = Route({{0, 0, 16}, {10, 0, 20}});
    npc.SetPatrolRoute(&route);
    Seconds(1.0f);
    EXPECT_FALSE(npc.CanSeePlayer());
    EXPECT_EQ(npc.state(), State::Patrol);
    EXPECT_EQ(npc.animator->GetInteger("AnimState"), 1);

    // Behind the player, out of its view cone, it does not notice either.
    auto& behind = Enemy({0, 0, -20}, 180.0f);
    Frames(2);
    EXPECT_EQ(behind.state(), State::Patrol);

    auto& rifle = Hold(1);
    // The shot goes towards negative z, away from the enemy behind the wall, so that enemy's chase
    // cannot come from being hit.
    AimAt({0, 1.6f, -30});
    rifle.Fire();
    Frames(2);
    EXPECT_EQ(npc.state(), State::Chase);
    EXPECT_EQ(behind.state(), State::Chase);
    Seconds(1.0f);
    EXPECT_EQ(behind.state(), State::Attack) << "it turns to the shot and sees the player";
}

TEST_F(Enemies, PatrolsWalkTheRouteRound) {
    // The player stands about 49 m from the nearest route point and looks away, which leaves the
    // patrol undisturbed.
    Load({-25, 0, -25}, 180.0f);
    auto& npc = Enemy({10, 0, 10}, 0.0f);
    const std::vector<glm::vec3> points = {{10, 0, 10}, {20, 0, 10}, {20, 0, 20}};
    npc.SetPatrolRoute(&Route(points));
    std::vector<bool> visited(points.size(), false);
    // 1800 frames are 30 seconds. Positions are checked after each frame because a flag, once set,
    // stays set, while the enemy is near a point only briefly.
    for (int step = 0; step < 60 * 30; ++step) {
        Frames(1);
        for (size_t i = 0; i < points.size(); ++i)
            if (glm::distance(npc.transform().position(), points[i]) < 1.0f) visited[i] = true;
    }
    EXPECT_EQ(visited, std::vector<bool>(points.size(), true));
    EXPECT_EQ(npc.state(), State::Patrol);
}

TEST_F(Enemies, AccuracyFallsWithDistanceAndTheDeadFall) {
    Load();
    auto& npc = Enemy({0, 0, 10});
    EXPECT_FLOAT_EQ(npc.Accuracy(0.0f), npc.bestAccuracy);
    // Twice the attack range must give exactly the worst accuracy, so the falloff has a floor
    // instead of running on below it.
    EXPECT_FLOAT_EQ(npc.Accuracy(npc.attackRange * 2), npc.worstAccuracy);
    EXPECT_GT(npc.Accuracy(5.0f), npc.Accuracy(15.0f));

    auto* body = npc.gameObject().FindChild("Model");
    ASSERT_TRUE(body);
    npc.gameObject().GetComponent<kit::KitNpcDamage>()->ApplyDamage(500.0f);
    Seconds(1.5f);
    EXPECT_EQ(npc.gameObject().tag(), "Dead");
    EXPECT_EQ(npc.animator->state(), "die");
    EXPECT_FALSE(npc.agent->enabled());
    EXPECT_LT(body->transform().position().y, 0.3f) << "the body lies on the floor";
    // A standing body has an up vector with y near 1; one lying flat has y near 0, whichever way
    // it fell.
    EXPECT_LT(std::abs(body->transform().up().y), 0.3f) << "on its back";
    EXPECT_TRUE(body->activeInHierarchy()) << "and stays to be seen";
    EXPECT_EQ(body->layer(), kit::layers::Enemy) << "on the layer the main camera draws";
    // Health is compared with a reading taken after the death, so the check covers only the two
    // seconds that follow.
    const float hp = player.kitPlayer->hitPoints;
    Seconds(2.0f);
    EXPECT_EQ(player.kitPlayer->hitPoints, hp) << "the dead do not shoot";
    Seconds(5.0f);
    EXPECT_FALSE(body->activeInHierarchy()) << "a few seconds later it has faded away";
    EXPECT_TRUE(npc.gameObject().activeInHierarchy())
        << "the enemy itself stays, for the mini-map's dead marker";
}

}  // namespace
