/*
 * Decides whether a weapon may act and carries the action out. Fire checks reload, timing and
 * ammunition, then hands over to Shoot, Swing or Throw; rays that strike something go through Hit
 * to DamageObject, which finds who takes the damage. A reload is only a finishing time: OnUpdate
 * plays its sounds and moves the rounds when that time comes, or Fire does the moving if it is
 * called first. All weapons share one firing flag, which has to be lowered through
 * UpdateShootFlag.
 */
#include "kits/shooter/KitWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/shooter/KitCombatFeedback.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitGrenade.h"
#include "kits/shooter/KitImpactMark.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitSounds.h"

namespace kit {

// Static, so the flag outlives a change of weapon and the weapons themselves; ResetClassWideState
// puts it back.
bool KitWeapon::isShoot = false;
double KitWeapon::lastShotTime = -1.0e9;

void KitWeapon::UpdateShootFlag() {
    if (isShoot && engine::GetTime().time - lastShotTime > kShootFlagSeconds) isShoot = false;
}

namespace {

// Compares addresses, not contents: a copy of a table entry gets slot 1.
int SlotOf(const WeaponStats& stats) {
    for (int slot = 0; slot < kWeaponSlotCount; ++slot)
        if (&kWeaponStats[slot] == &stats) return slot;
    return 1;
}

}  // namespace

// Members are set in the order the class declares them, so slot must stay declared before
// weaponClass, which reads it.
KitWeapon::KitWeapon(const WeaponStats& stats)
    : weaponName(stats.name),
      kind(stats.kind),
      slot(SlotOf(stats)),
      weaponClass(LookOfSlot(slot).kind),
      fireInterval(stats.fireInterval),
      damage(stats.damage),
      spreadDegrees(stats.spreadDegrees),
      range(stats.range),
      reloadSeconds(stats.reloadSeconds),
      automatic(stats.automatic),
      pellets(stats.pellets),
      magazineSize(stats.magazine),
      rounds(stats.magazine),
      reserve(stats.reserve),
      reloads(stats.kind == WeaponKind::HitScan),
      melee(stats.kind == WeaponKind::Melee) {
    switch (kind) {
        case WeaponKind::Melee:
            fireSound = sounds::KnifeSwing();
            break;
        case WeaponKind::Thrown:
            fireSound = sounds::GrenadeThrow();
            break;
        case WeaponKind::HitScan:
            fireSound = sounds::Shot(weaponClass, stats.soundHz);
            break;
    }
    if (reloads) {
        reloadSound = sounds::MagazineOut();
        reloadInSound = sounds::MagazineIn();
        reloadBoltSound = sounds::BoltRack();
        emptySound = sounds::DryFire();
    }
}

bool KitWeapon::reloading() const {
    return reloadDoneAt_ >= 0.0;
}

float KitWeapon::reloadProgress() const {
    if (!reloading()) return -1.0f;
    const double left = reloadDoneAt_ - engine::GetTime().time;
    // With 0.5 s left of a 2 s reload this gives 1 - 0.25 = 0.75. The floor avoids dividing by
    // zero.
    return std::clamp(1.0f - static_cast<float>(left) / std::max(reloadSeconds, 0.01f), 0.0f, 1.0f);
}

void KitWeapon::OnUpdate() {
    if (!reloading()) return;
    // The reload's steps are heard as the hands get to them: magazine in, then the bolt.
    const float progress = reloadProgress();
    // Two separate tests, not an else, so one long frame that passes both marks still plays both
    // sounds.
    if (reloadStepsPlayed_ == 0 && progress >= 0.55f) {
        PlaySound(reloadInSound);
        reloadStepsPlayed_ = 1;
    }
    if (reloadStepsPlayed_ == 1 && progress >= 0.85f) {
        PlaySound(reloadBoltSound);
        reloadStepsPlayed_ = 2;
    }
    if (engine::GetTime().time >= reloadDoneAt_) FinishReload();
}

void KitWeapon::FinishReload() {
    reloadDoneAt_ = -1.0;
    // With 12 of 30 rounds loaded and 10 in reserve, min(18, 10) moves 10, leaving 22 and 0.
    const int take = std::min(magazineSize - rounds, reserve);
    rounds += take;
    reserve -= take;
}

bool KitWeapon::Reload() {
    if (!reloads || reloading() || rounds >= magazineSize || reserve <= 0) return false;
    // No rounds move until FinishReload, so a cancelled reload costs none.
    reloadDoneAt_ = engine::GetTime().time + reloadSeconds;
    reloadStepsPlayed_ = 0;
    PlaySound(reloadSound);
    return true;
}

bool KitWeapon::Fire() {
    const double now = engine::GetTime().time;
    // Finishes a reload that is due, so a shot need not wait for OnUpdate to run first.
    if (reloading() && now >= reloadDoneAt_) FinishReload();
    if (reloading() || now < nextShotAt_) return false;
    switch (kind) {
        case WeaponKind::Melee:
            Swing();
            break;
        case WeaponKind::Thrown:
            if (reserve <= 0) return false;
            --reserve;
            Throw();
            break;
        case WeaponKind::HitScan:
            if (rounds <= 0) {
                // Reload fails here when the reserve is empty; the click then sounds at most once
                // every 0.3 s, however often Fire is called.
                if (!Reload() && now >= nextEmptyClickAt_) {
                    PlaySound(emptySound);
                    nextEmptyClickAt_ = now + 0.3;
                }
                return false;
            }
            --rounds;
            Shoot();
            // A gun that has run dry reloads by itself.
            if (rounds == 0) Reload();
            break;
    }
    // Counted from now, not from when the shot was due, so a slow frame never leads to a burst of
    // late shots.
    nextShotAt_ = now + fireInterval;
    ++shots_;
    // A knife swing does not raise the flag that enemies react to.
    if (kind != WeaponKind::Melee) {
        isShoot = true;
        lastShotTime = now;
    }
    PlaySound(fireSound);
    return true;
}

void KitWeapon::Shoot() {
    auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
    if (!world || !aim) return;
    auto& random = engine::Engine::Current().random;
    const auto& t = aim->transform();
    for (int i = 0; i < pellets; ++i) {
        // Spread inside a cone: a random tilt off the aim axis, turned by a random angle about it.
        const float tilt = glm::radians(random.Range(0.0f, spreadDegrees));
        const float turn = glm::radians(random.Range(0.0f, 360.0f));
        const glm::vec3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn),
                              std::cos(tilt)};
        const glm::vec3 direction = t.rotation() * local;
        auto hit = world->Raycast(t.position(), direction, range, hitMask);
        // The first pellet stands for the whole shot, so enemies are warned once, not once per
        // pellet.
        if (i == 0) {
            lastShotEnd_ = hit ? hit->point : t.position() + direction * range;
            WarnEnemiesNear(t.position(), lastShotEnd_);
        }
        // Each pellet deals the full damage figure, so a shot's total grows with the pellets that
        // hit.
        if (hit) Hit(*hit->object, hit->point, hit->normal, damage);
    }
}

void KitWeapon::WarnEnemiesNear(const glm::vec3& from, const glm::vec3& to) {
    constexpr float kNear = 1.5f;  // metres from the shot's line that an enemy notices
    const glm::vec3 line = to - from;
    const float length2 = std::max(glm::dot(line, line), 1e-6f);
    for (auto* npc : scene().FindObjectsOfType<KitNpc>()) {
        const glm::vec3 body = npc->transform().position() + glm::vec3(0.0f, 1.2f, 0.0f);
        // The clamp keeps the nearest point between the shot's two ends, so an enemy behind the
        // shooter is measured from the shooter. On a 20 m shot, one 10 m along and 1 m aside gives
        // 0.5 and is warned.
        const float along = std::clamp(glm::dot(body - from, line) / length2, 0.0f, 1.0f);
        if (glm::distance(body, from + line * along) < kNear) npc->ShotAt();
    }
}

void KitWeapon::Hit(engine::GameObject& object, const glm::vec3& point, const glm::vec3& normal,
                    float amount) {
    const Surface surface = SurfaceOf(object);
    auto* enemy = object.GetComponentInParent<KitNpcDamage>();
    // Read before the damage: a body already dead gives no marker, and dead() afterwards tells a
    // kill from a hit.
    const bool alive = enemy && !enemy->dead();
    if (!DamageObject(object, amount)) {
        // A knife leaves no hole in a wall.
        if (!melee) SpawnImpactMark(scene(), point, normal, surface);
        return;
    }
    if (auto* effects = KitEffects::Find()) effects->Impact(point, normal, Surface::Flesh);
    if (melee) PlaySound(sounds::KnifeHit());
    if (alive && feedback) feedback->ShowHit(enemy->dead());
}

void KitWeapon::Swing() {
    auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
    if (!world || !aim) return;
    const auto& t = aim->transform();
    auto hit = world->Raycast(t.position(), t.forward(), range, hitMask);
    lastShotEnd_ = hit ? hit->point : t.position() + t.forward() * range;
    if (hit) Hit(*hit->object, hit->point, hit->normal, damage);
}

void KitWeapon::Throw() {
    if (!aim) return;
    const auto& t = aim->transform();
    // The added 0.25 lifts a level throw by about 14 degrees.
    const glm::vec3 direction = glm::normalize(t.forward() + glm::vec3(0.0f, 0.25f, 0.0f));
    auto& grenade =
        SpawnGrenade(scene(), t.position() + t.forward() * 0.6f, direction * throwSpeed, damage, range);
    grenade.GetComponent<KitGrenade>()->feedback = feedback;
}

void KitWeapon::PlaySound(const engine::AudioClipRef& clip) const {
    if (audio && clip) audio->PlayOneShot(clip);
}

void KitWeapon::SetInHand(bool inHand) {
    if (model) model->SetActive(inHand);
    // The reload has to start over when the weapon comes back.
    if (!inHand) CancelReload();
}

bool DamageObject(engine::GameObject& hit, float amount) {
    if (auto* enemy = hit.GetComponentInParent<KitNpcDamage>()) {
        // The name is read from the object that was hit, while the damage component may sit on a
        // parent. A hit of 40 on the head counts as 80.
        const bool head = hit.name() == "Head";
        enemy->ApplyDamage(head ? amount * 2.0f : amount);
        return true;
    }
    if (auto* player = hit.GetComponentInParent<KitPlayer>()) {
        player->ApplyDamage(amount);
        return true;
    }
    return false;
}

}  // namespace kit
