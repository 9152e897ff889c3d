#include "kits/shooter/KitGrenade.h"

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitVisuals.h"
#include "kits/shooter/KitWeapon.h"

namespace kit {

void KitGrenade::OnStart() {
    Invoke([this] { Explode(); }, fuseSeconds);
}

void KitGrenade::Explode() {
    if (exploded_) return;
    exploded_ = true;
    const glm::vec3 centre = transform().position();
    if (auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>()) {
        std::set<engine::Component*> hurt;
        for (auto* object : world->OverlapSphere(centre, radius)) {
            engine::Component* target = object->GetComponentInParent<KitNpcDamage>();
            if (!target) target = object->GetComponentInParent<KitPlayer>();
            if (!target || !hurt.insert(target).second) continue;
            const glm::vec3 at = target->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
            // Walls shield from the blast; only the map's own geometry counts as a wall.
            if (world->Linecast(centre + glm::vec3(0.0f, 0.2f, 0.0f), at,
                                engine::layers::Mask(engine::layers::Default)))
                continue;
            const float falloff = 1.0f - std::min(glm::distance(centre, at) / radius, 1.0f);
            const float amount = damage * (0.25f + 0.75f * falloff);
            if (auto* enemy = dynamic_cast<KitNpcDamage*>(target)) enemy->ApplyDamage(amount);
            if (auto* player = dynamic_cast<KitPlayer*>(target)) player->ApplyDamage(amount);
        }
    }
    // A blast is heard across the map like gunfire.
    KitWeapon::isShoot = true;
    KitWeapon::lastShotTime = engine::GetTime().time;
    if (auto* audio = gameObject().GetComponent<engine::AudioSource>()) audio->PlayOneShot(audio->clip);
    scene().Destroy(gameObject());
}

engine::GameObject& SpawnGrenade(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity,
                                 float damage, float radius) {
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
                              root.AddComponent<engine::AudioSource>(
                                  engine::AudioClip::Tone("Grenade blast", 55.0f, 0.6, 0.6f));
                              AddBoxVisual(root, glm::vec3(0.0f), glm::vec3(0.18f), {0.2f, 0.3f, 0.15f});
                          }};
    return scene.Instantiate(prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace kit
