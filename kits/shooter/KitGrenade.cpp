/*
 * Runs a grenade from spawn to blast. SpawnGrenade builds the object in code, OnStart arms the
 * fuse, and OnUpdate compares the vertical speed of successive frames to find bounces. Explode
 * deals the damage, marks the noise in KitWeapon's static shot fields, shows the blast and
 * destroys the object. It is public and may run before the fuse ends; exploded_ turns a later call
 * into a no-op.
 */
#include "kits/shooter/KitGrenade.h"

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kits/shooter/KitCombatFeedback.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitLayers.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitSounds.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/shooter/KitWeaponModels.h"

namespace kit {

void KitGrenade::OnStart() {
    Invoke([this] { Explode(); }, fuseSeconds);
}

void KitGrenade::OnUpdate() {
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body) return;
    // A bounce: falling fast one frame, rising the next.
    const float vy = body->velocity().y;
    // lastFall_ is the downward speed of the frame before. Slow contacts of 1.5 or less stay
    // silent, so a rolling grenade does not rattle. A fall at 4 sounds at 4 / 8 = 0.5 of full
    // volume, and one at 8 or faster at full volume.
    if (lastFall_ > 1.5f && vy > 0.0f) {
        // Where it first lands, the enemies near it see it coming.
        if (!landed_) {
            landed_ = true;
            // Enemies are warned at the first bounce only. The range reaches past the blast
            // itself: a radius of 7 warns those nearer than 9.1.
            for (auto* npc : scene().FindObjectsOfType<KitNpc>())
                if (glm::distance(npc->transform().position(), transform().position()) < radius * 1.3f)
                    npc->GrenadeNear();
        }
        if (auto* audio = gameObject().GetComponent<engine::AudioSource>())
            audio->PlayOneShot(sounds::GrenadeBounce(), std::min(lastFall_ / 8.0f, 1.0f));
        if (auto* effects = KitEffects::Find())
            effects->Dust(transform().position() - glm::vec3(0, 0.1f, 0), 0.2f);
    }
    // Negated so that falling is positive. While the grenade rises this is negative, which keeps
    // the next frame from counting the same bounce again.
    lastFall_ = -vy;
}

// The ray starts 0.3 above the centre, so that a grenade resting on the floor still finds it.
// Where no ground lies below, the floor is taken to be 0.12 under the centre, the collider radius
// set in SpawnGrenade.
void KitGrenade::ShowBlast(const glm::vec3& centre) {
    auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
    auto ground = world ? world->Raycast(centre + glm::vec3(0, 0.3f, 0), {0, -1, 0}, 3.0f,
                                         layers::Mask(layers::Default))
                        : std::nullopt;
    const float floor = ground ? ground->point.y : centre.y - 0.12f;
    if (auto* effects = KitEffects::Find()) effects->Explosion(centre, floor);
    SpawnFlashLight(scene(), centre + glm::vec3(0, 0.8f, 0), {1.0f, 0.6f, 0.3f}, 4.0f, radius * 2.0f, 0.45f);
    if (auto* inventory = KitWeaponInventory::OfPlayer(engine::Engine::Current()))
        if (auto* player = inventory->gameObject().GetComponent<KitPlayer>()) {
            const float d = glm::distance(player->transform().position(), centre);
            // The shake fades linearly to nothing at three radii: with a radius of 7, a player
            // 10.5 away gets 0.5.
            if (d < radius * 3.0f) player->Shake(1.0f - d / (radius * 3.0f));
        }
}

void KitGrenade::Explode() {
    if (exploded_) return;
    exploded_ = true;
    const glm::vec3 centre = transform().position();
    if (auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>()) {
        // Several overlapped objects can lead to the same character, and the set lets each
        // character be handled once. It is entered before the wall test, which loses nothing, as
        // that test uses the same point whichever object was found.
        std::set<engine::Component*> hurt;
        for (auto* object : world->OverlapSphere(centre, radius)) {
            engine::Component* target = object->GetComponentInParent<KitNpcDamage>();
            if (!target) target = object->GetComponentInParent<KitPlayer>();
            if (!target || !hurt.insert(target).second) continue;
            // This one point, 1 above the target's origin, decides both the shielding and the
            // distance.
            const glm::vec3 at = target->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
            // Walls shield from the blast; only the map's own geometry counts as a wall.
            if (world->Linecast(centre + glm::vec3(0.0f, 0.2f, 0.0f), at,
                                engine::layers::Mask(engine::layers::Default)))
                continue;
            // A collider can reach into the sphere while this point lies outside it, so the ratio
            // is capped at 1. With the default 130 damage and radius 7, the centre takes 130, a
            // distance of 3.5 takes 130 * 0.625 = 81.25, and the edge still takes a quarter, 32.5.
            const float falloff = 1.0f - std::min(glm::distance(centre, at) / radius, 1.0f);
            const float amount = damage * (0.25f + 0.75f * falloff);
            if (auto* enemy = dynamic_cast<KitNpcDamage*>(target); enemy && !enemy->dead()) {
                enemy->ApplyDamage(amount);
                // Read after the damage, so true means that this blast made the kill; those
                // already dead were left out above.
                if (feedback) feedback->ShowHit(enemy->dead());
            }
            if (auto* player = dynamic_cast<KitPlayer*>(target)) player->ApplyDamage(amount, centre);
        }
    }
    // A blast is heard across the map like gunfire.
    KitWeapon::isShoot = true;
    KitWeapon::lastShotTime = engine::GetTime().time;
    if (auto* audio = gameObject().GetComponent<engine::AudioSource>()) audio->PlayOneShot(audio->clip);
    ShowBlast(centre);
    scene().Destroy(gameObject());
}

engine::GameObject& SpawnGrenade(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity,
                                 float damage, float radius) {
    // The builder captures this call's arguments by reference, so the prefab must not outlive the
    // call. The feedback pointer is not set here: a thrower that wants its hits reported sets it
    // on the returned object's KitGrenade.
    engine::Prefab prefab{"Grenade", [&](engine::GameObject& root) {
                              root.SetLayer(engine::layers::IgnoreRaycast);
                              root.AddComponent<engine::SphereCollider>().radius = 0.12f;
                              auto& body = root.AddComponent<engine::Rigidbody>();
                              body.mass = 0.4f;
                              body.bounciness = 0.45f;
                              body.friction = 0.6f;
                              body.SetVelocity(velocity);
                              auto& grenade = root.AddComponent<KitGrenade>();
                              grenade.damage = damage;
                              grenade.radius = radius;
                              auto& audio = root.AddComponent<engine::AudioSource>(sounds::Explosion());
                              audio.positional = true;
                              audio.minDistance = 8.0f;
                              audio.maxDistance = 250.0f;
                              // Drawn twice its size, so that a grenade on the floor can be seen.
                              auto& model =
                                  *BuildWeaponModel(root, KitWeaponInventory::kGrenadeSlot, false).root;
                              model.transform().localScale = glm::vec3(2.0f);
                          }};
    return scene.Instantiate(prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace kit
