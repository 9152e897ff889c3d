#include "kits/shooter/KitWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/shooter/KitGrenade.h"
#include "kits/shooter/KitImpactMark.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"

namespace kit {

bool KitWeapon::isShoot = false;
double KitWeapon::lastShotTime = -1.0e9;

void KitWeapon::UpdateShootFlag() {
    if (isShoot && engine::GetTime().time - lastShotTime > kShootFlagSeconds) isShoot = false;
}

KitWeapon::KitWeapon(const WeaponStats& stats)
    : weaponName(stats.name),
      kind(stats.kind),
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
    fireSound = engine::AudioClip::Tone(weaponName + " shot", stats.soundHz, 0.12);
    reloadSound = engine::AudioClip::Tone(weaponName + " reload", 500.0f, 0.2, 0.2f);
}

bool KitWeapon::reloading() const {
    return reloadDoneAt_ >= 0.0;
}

void KitWeapon::OnUpdate() {
    if (reloading() && engine::GetTime().time >= reloadDoneAt_) FinishReload();
}

void KitWeapon::FinishReload() {
    reloadDoneAt_ = -1.0;
    const int take = std::min(magazineSize - rounds, reserve);
    rounds += take;
    reserve -= take;
}

bool KitWeapon::Reload() {
    if (!reloads || reloading() || rounds >= magazineSize || reserve <= 0) return false;
    reloadDoneAt_ = engine::GetTime().time + reloadSeconds;
    PlaySound(reloadSound);
    return true;
}

bool KitWeapon::Fire() {
    const double now = engine::GetTime().time;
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
                Reload();
                return false;
            }
            --rounds;
            Shoot();
            // A gun that has run dry reloads by itself.
            if (rounds == 0) Reload();
            break;
    }
    nextShotAt_ = now + fireInterval;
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
        if (!hit) continue;
        const Surface surface = SurfaceOf(*hit->object);
        if (DamageObject(*hit->object, damage)) {
            if (auto* effects = KitEffects::Find()) effects->Impact(hit->point, hit->normal, surface);
        } else {
            SpawnImpactMark(scene(), hit->point, hit->normal, surface);
        }
    }
}

void KitWeapon::Swing() {
    auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
    if (!world || !aim) return;
    const auto& t = aim->transform();
    if (auto hit = world->Raycast(t.position(), t.forward(), range, hitMask))
        DamageObject(*hit->object, damage);
}

void KitWeapon::Throw() {
    if (!aim) return;
    const auto& t = aim->transform();
    const glm::vec3 direction = glm::normalize(t.forward() + glm::vec3(0.0f, 0.25f, 0.0f));
    SpawnGrenade(scene(), t.position() + t.forward() * 0.6f, direction * throwSpeed, damage, range);
}

void KitWeapon::PlaySound(const engine::AudioClipRef& clip) const {
    if (audio && clip) audio->PlayOneShot(clip);
}

void KitWeapon::SetInHand(bool inHand) {
    if (model) model->SetActive(inHand);
    if (!inHand) CancelReload();
}

bool DamageObject(engine::GameObject& hit, float amount) {
    if (auto* enemy = hit.GetComponentInParent<KitNpcDamage>()) {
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
