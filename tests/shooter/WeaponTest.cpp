/*
 * Fires, throws, reloads and switches the kit's weapons in a loaded scene and checks the effect on
 * enemies, walls, ammunition counts and displays. Weapons extends KitFixture with a count of
 * deaths taken from the rule callback, so a test can tell one kill from several. A test takes a
 * slot in hand, removes the spread where the aim must be exact, aims at a point in the world and
 * then fires directly or through queued input. Results that build up over time are read after
 * frames have run.
 */
#include "engine/core/Scene.h"
#include "engine/render/DecalSet.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "kits/shooter/KitAmmoDisplay.h"
#include "kits/shooter/KitAmmoPickup.h"
#include "kits/shooter/KitCombatFeedback.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitGrenade.h"
#include "kits/shooter/KitImpactMark.h"
#include "tests/shooter/KitFixture.h"

namespace {

using namespace kittest;

// The kill rule is set in the constructor, before a test loads its scene, so deaths are counted
// from the start.
struct Weapons : KitFixture {
    int kills = 0;
    Weapons() {
        kit.rules.enemyKilled = [this](kit::KitNpcDamage&) { ++kills; };
    }
    // Counts the impact marks that still exist; they vanish after a while, so the number can fall
    // back to zero.
    size_t Marks() { return engine.activeScene().FindObjectsOfType<kit::KitImpactMark>().size(); }
};

TEST_F(Weapons, ShotsKillAnEnemyOnceMarkWallsAndStopAtTheirReach) {
    Load({0, 0, 0}, 0, [this](engine::Scene& s) { Wall(s, {0, 2, 20}, {10, 4, 1}); });
    auto& npc = Enemy({0, 0, 10});
    auto& damage = *npc.gameObject().GetComponent<kit::KitNpcDamage>();
    auto& rifle = Hold(1);
    rifle.spreadDegrees = 0.0f;
    AimAt({0, 1.0f, 10});
    // Eight shots are more than the enemy needs, so the later ones fly on to the wall. The 0.2 s
    // pause is longer than the rifle's 0.11 s interval, so each Fire succeeds, and 30 rounds
    // become 22.
    for (int shot = 0; shot < 8; ++shot) {
        EXPECT_TRUE(rifle.Fire());
        Seconds(0.2f);
    }
    EXPECT_EQ(kills, 1) << "shots on a body do not count again";
    EXPECT_EQ(npc.gameObject().tag(), "Dead");
    EXPECT_EQ(damage.hitPoints, 0.0f);
    EXPECT_EQ(npc.state(), kit::KitNpc::State::Dead);
    EXPECT_GT(Marks(), 0u) << "shots pass the body and mark the wall behind";
    EXPECT_EQ(rifle.rounds, 22);

    // A pistol's reach ends short of a far enemy.
    auto& far = Enemy({30, 0, 0});
    auto& pistol = Hold(2);
    pistol.spreadDegrees = 0.0f;
    // The enemy stands 30 away, so a reach of 20 must leave it at its full 100 points.
    pistol.range = 20.0f;
    AimAt({30, 1.0f, 0});
    EXPECT_TRUE(pistol.Fire());
    EXPECT_EQ(far.gameObject().GetComponent<kit::KitNpcDamage>()->hitPoints, 100.0f);
}

TEST_F(Weapons, HeadShotsCountDoubleAndShotgunPelletsAllLand) {
    Load();
    auto& a = *Enemy({0, 0, 6}).gameObject().GetComponent<kit::KitNpcDamage>();
    auto& sniper = Hold(6);
    sniper.spreadDegrees = 0.0f;
    // Aimed at head height, a single shot has to take all 100 points.
    AimAt({0, 1.62f, 6});
    sniper.Fire();
    EXPECT_EQ(a.hitPoints, 0.0f);
    EXPECT_EQ(kills, 1);

    auto& b = *Enemy({3, 0, 0}).gameObject().GetComponent<kit::KitNpcDamage>();
    auto& shotgun = Hold(4);
    // A narrow spread at a distance of 3 keeps all eight pellets on the body: 8 x 12 is 96, which
    // leaves 4 points and a living enemy.
    shotgun.spreadDegrees = 0.5f;
    AimAt({3, 0.9f, 0});
    shotgun.Fire();
    EXPECT_FLOAT_EQ(b.hitPoints, 100.0f - 8 * 12.0f);
}

// A hole stays in the wall where a shot hit, long after the impact itself is gone; a hit on an enemy
// bleeds instead, and shows the hit marker (the kill marker when it kills).
TEST_F(Weapons, ShotsLeaveHolesThatStayAndEnemyHitsShowTheMarkers) {
    auto& particles = engine.Add(std::make_unique<engine::ParticleSystem>());
    auto& decals = engine.Add(std::make_unique<engine::DecalSet>());
    // KitEffects is built from the particle and decal systems, so both have to exist first.
    engine.Add(std::make_unique<kit::KitEffects>(particles, decals));
    Load({0, 0, 0}, 0, [this](engine::Scene& s) { Wall(s, {0, 2, 6}, {10, 4, 1}); });
    auto& pistol = Hold(2);
    pistol.spreadDegrees = 0.0f;
    // The wall's near face is at z 5.5, so the aim point lies on its surface and must be where the
    // hole appears.
    AimAt({1, 1.5f, 5.5f});
    ASSERT_TRUE(pistol.Fire());
    Frames(2);
    ASSERT_EQ(decals.decals().size(), 1u);
    EXPECT_NEAR(glm::distance(decals.decals()[0].point, glm::vec3(1, 1.5f, 5.5f)), 0.0f, 0.01f);
    EXPECT_NEAR(decals.decals()[0].normal.z, -1.0f, 1e-3f) << "facing the shooter";
    auto* drawn = engine.Find("Decals");
    ASSERT_TRUE(drawn) << "the holes are drawn with the scene";
    // One hole is one quad, hence four vertices.
    EXPECT_EQ(drawn->GetComponent<engine::MeshRenderer>()->mesh->vertices.size(), 4u);
    EXPECT_GT(particles.alive(), 0) << "a puff of dust";
    Seconds(10.0f);
    EXPECT_EQ(Marks(), 0u) << "the impact is gone";
    EXPECT_EQ(decals.decals().size(), 1u) << "its hole stays";

    auto* feedback = player.hud->GetComponent<kit::KitCombatFeedback>();
    ASSERT_TRUE(feedback && feedback->hitMarker && feedback->killMarker);
    // This enemy stands between the player and the wall, so a hole count that stays at 1 also
    // shows that the shot did not reach the wall.
    auto& npc = Enemy({0, 0, 4});
    Frames(1);
    AimAt({0, 1.0f, 4});
    Seconds(0.3f);
    ASSERT_TRUE(pistol.Fire());
    Frames(1);
    EXPECT_GT(feedback->hitMarker->color.a, 0.5f);
    EXPECT_EQ(feedback->killMarker->color.a, 0.0f);
    EXPECT_EQ(decals.decals().size(), 1u) << "flesh takes no hole";
    // The first hit only wounds, so firing goes on until the enemy is dead; the limit of six ends
    // the loop even if the shots do no harm.
    for (int shot = 0; shot < 6 && !npc.gameObject().GetComponent<kit::KitNpcDamage>()->dead(); ++shot) {
        Seconds(0.3f);
        pistol.Fire();
    }
    Frames(1);
    EXPECT_GT(feedback->killMarker->color.a, 0.5f);
}

TEST_F(Weapons, FireRateMagazineAndReload) {
    Load();
    auto& rifle = Hold(1);
    TakeMouse();
    AimAt({0, 1.6f, 30});
    input.QueueMouseButton(engine::MouseButton::Left, true);
    Seconds(1.0f);
    input.QueueMouseButton(engine::MouseButton::Left, false);
    Frames(1);
    // The first shot comes at once and the tenth after 9 x 0.11 = 0.99 s, so one second gives
    // about ten; one either way is allowed.
    const int fired = 30 - rifle.rounds;
    EXPECT_NEAR(fired, 10, 1) << "an automatic fires every 0.11 s while held";
    EXPECT_TRUE(kit::KitWeapon::isShoot);
    // isShoot is a static flag, not tied to one weapon; a grenade's blast raises it too.
    Seconds(1.1f);
    EXPECT_FALSE(kit::KitWeapon::isShoot) << "the flag drops a second after the last shot";

    input.QueueKey(engine::Key::R, true);
    Frames(1);
    EXPECT_TRUE(rifle.reloading());
    EXPECT_FALSE(rifle.Fire());
    Seconds(2.1f);
    EXPECT_FALSE(rifle.reloading());
    EXPECT_EQ(rifle.rounds, 30);
    // A reload takes only the missing rounds from the reserve: after ten shots, 110 remain.
    EXPECT_EQ(rifle.reserve, 120 - fired);

    // A semi-automatic fires once per press.
    auto& pistol = Hold(2);
    input.QueueKey(engine::Key::R, false);
    input.QueueMouseButton(engine::MouseButton::Left, true);
    Seconds(1.0f);
    EXPECT_EQ(pistol.rounds, 11);
}

TEST_F(Weapons, SwitchingByKeysAndWheelSkipsWhatIsNotCarried) {
    Load();
    player.inventory->SetCarried(1, true);
    player.inventory->SetCarried(5, true);
    player.inventory->Select(1);
    input.QueueKey(engine::Key::Num5, true);
    Frames(1);
    EXPECT_EQ(player.inventory->currentWeapon, 5);
    input.QueueKey(engine::Key::Num7, true);
    Frames(1);
    EXPECT_EQ(player.inventory->currentWeapon, 5) << "slot 7 is not carried";
    // Slot 5 is the last one carried, so a step up wraps to 0 and the step down after it wraps
    // back to 5.
    input.QueueWheel(1.0f);
    Frames(1);
    EXPECT_EQ(player.inventory->currentWeapon, 0) << "round past the last carried slot to the knife";
    input.QueueWheel(-1.0f);
    Frames(1);
    EXPECT_EQ(player.inventory->currentWeapon, 5);
}

TEST_F(Weapons, TheAmmunitionDisplayHearsTheWeaponInHand) {
    Load();
    auto& display = *player.ammoDisplay;
    Hold(1);
    Frames(1);
    EXPECT_TRUE(display.magazineMode);
    EXPECT_EQ(display.text->text(), "Ammo : 30 / 120");
    auto& grenades = Hold(kit::KitWeaponInventory::kGrenadeSlot);
    grenades.reserve = 3;
    Frames(1);
    EXPECT_FALSE(display.magazineMode);
    EXPECT_EQ(display.lastReserve, 3);
    // The grenades have just turned the mode off, so the knife must leave it off.
    Hold(0);
    Frames(1);
    EXPECT_FALSE(display.magazineMode) << "a knife leaves the mode as it was";
}

TEST_F(Weapons, GrenadesBounceExplodeAndWallsShield) {
    // The wall spans z 7.75 to 8.25. From the grenade at z 5, one enemy is 1 away in the open, one
    // is 5 away behind the wall and one is 15 away.
    Load({0, 0, -10}, 0, [this](engine::Scene& s) { Wall(s, {0, 1.5f, 8}, {8, 3, 0.5f}); });
    auto& near = *Enemy({1, 0, 5}).gameObject().GetComponent<kit::KitNpcDamage>();
    auto& shielded = *Enemy({0, 0, 10}).gameObject().GetComponent<kit::KitNpcDamage>();
    auto& far = *Enemy({15, 0, 5}).gameObject().GetComponent<kit::KitNpcDamage>();
    // A handle is kept because the blast destroys the object; it then tests false instead of
    // dangling.
    auto grenade = kit::SpawnGrenade(engine.activeScene(), {0, 1.5f, 5}, {0, 0, 0}, 130.0f, 7.0f).handle();
    Seconds(1.0f);
    EXPECT_NEAR(grenade->transform().position().y, 0.12f, 0.1f) << "it lies on the floor";
    Seconds(1.6f);
    EXPECT_FALSE(grenade) << "gone with the blast";
    EXPECT_EQ(near.hitPoints, 0.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(shielded.hitPoints, 100.0f);
    EXPECT_EQ(far.hitPoints, 100.0f);
    EXPECT_TRUE(kit::KitWeapon::isShoot) << "a blast is heard";

    // Thrown from the hand: the count drops and the grenade flies off ahead.
    auto& hand = Hold(kit::KitWeaponInventory::kGrenadeSlot);
    hand.reserve = 1;
    input.QueueKey(engine::Key::Q, true);
    Frames(1);
    EXPECT_EQ(hand.reserve, 0);
    // The first grenade is already gone, so the one found here must be the thrown one.
    auto thrown = engine.activeScene().FindObjectsOfType<kit::KitGrenade>();
    ASSERT_EQ(thrown.size(), 1u);
    Seconds(0.5f);
    // The player stands at z -10, so the grenade has to cover at least 3 units in half a second.
    EXPECT_GT(thrown[0]->transform().position().z, -7.0f);
    EXPECT_FALSE(player.inventory->ThrowGrenade()) << "none left";
}

TEST_F(Weapons, AmmunitionOnTheMapIsPickedUpWithinReach) {
    Load();
    auto& rifle = Hold(1);
    auto pickup = [this](glm::vec3 at) {
        auto& o = engine.activeScene().CreateObject("Ammo");
        o.transform().SetPosition(at);
        o.AddComponent<kit::KitAmmoPickup>();
        return o.handle();
    };
    auto near = pickup({1, 0, 1});
    auto away = pickup({10, 0, 0});
    input.QueueKey(engine::Key::E, true);
    Frames(2);
    // Only the box about 1.4 away is taken, and only once although the key is held for two frames;
    // the box 10 away stays.
    EXPECT_EQ(rifle.reserve, 120 + 60);
    EXPECT_FALSE(near);
    EXPECT_TRUE(away);
}

}  // namespace
