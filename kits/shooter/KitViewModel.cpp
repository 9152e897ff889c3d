/*
 * Animates the weapon in the player's hands by watching its shot count and reload progress; the
 * weapon never calls in here. Taking it in hand builds the model once and restarts the raise. Each
 * update then handles a new shot first, so that its kick and timers are ready, asks Offset for the
 * pose of the whole model, and last moves the parts and decides whether the gun or the scope's
 * picture shows. Most movements are worked out from the time since the last shot or the raise,
 * while sway, bob and recoil carry over from update to update.
 */
#include "kits/shooter/KitViewModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "kits/shooter/KitCombatFeedback.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitPaint.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeapon.h"

namespace kit {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Ease(float x) {
    return paint::Smooth(0.0f, 1.0f, x);
}
// Up from 0 to 1 between a and b, and back down between c and d.
float Window(float x, float a, float b, float c, float d) {
    return paint::Smooth(a, b, x) * (1.0f - paint::Smooth(c, d, x));
}
// Half a sine wave, 1 at x = 0.5 and 0 outside 0 to 1, so callers can pass a time long past the
// movement without a test of their own.
float Bump(float x) {
    return x <= 0.0f || x >= 1.0f ? 0.0f : std::sin(kPi * x);
}

// The flash at a muzzle: a star facing back along the barrel and two long ones along it, each drawn
// from both sides.
const engine::MeshRef& FlashMesh() {
    // Made on the first call and shared by every view model after that.
    static const engine::MeshRef mesh = [] {
        engine::Mesh m;
        m.name = "muzzle flash";
        const glm::vec4 uv{0, 0, 1, 1};
        // The second quad swaps the two axes and turns the normal round, so it faces the other
        // way.
        const auto both = [&](glm::vec3 c, glm::vec3 u, glm::vec3 v) {
            const glm::vec3 n = glm::normalize(glm::cross(u, v));
            m.AddQuad(c, u, v, n, uv);
            m.AddQuad(c, v, u, -n, uv);
        };
        both({0, 0, 0.1f}, {0.5f, 0, 0}, {0, 0.5f, 0});
        both({0, 0, 0.55f}, {0, 0, 0.6f}, {0, 0.35f, 0});
        both({0, 0, 0.55f}, {0, 0, 0.6f}, {0.35f, 0, 0});
        return engine::MakeMesh(std::move(m));
    }();
    return mesh;
}

const engine::MaterialRef& FlashMaterial() {
    static const engine::MaterialRef material = [] {
        auto texture = paint::Texture("muzzle flash", 64, 64, [](float u, float v) {
            const float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
            const float a = std::atan2(y, x);
            // cos(3a) reaches 1 or -1 at six angles, and the sixth power narrows these to six thin
            // rays. The core whitens the middle, where green is 0.8 + 0.2 = 1 and blue 0.45 + 0.55
            // = 1.
            const float rays = std::pow(std::abs(std::cos(a * 3.0f)), 6.0f) * paint::Smooth(1.0f, 0.1f, r);
            const float core = paint::Smooth(0.5f, 0.0f, r);
            return glm::vec4(1.0f, 0.8f + 0.2f * core, 0.45f + 0.55f * core, std::min(rays + core, 1.0f));
        });
        auto m = engine::MakeMaterial(glm::vec4(1.0f), std::move(texture));
        m->name = "muzzle flash";
        m->lit = false;
        m->SetBlend(engine::Material::Blend::Additive);
        m->emission = glm::vec3(1.0f, 0.8f, 0.5f);
        return m;
    }();
    return material;
}

}  // namespace

void KitViewModel::Build() {
    model_ = BuildWeaponModel(gameObject(), slot, true);
    const WeaponLook& look = LookOfSlot(slot);
    // Without a flash size flash_ stays null, which is why the other methods test it.
    if (look.flashSize <= 0.0f) return;
    auto& flash = scene().CreateObject("Flash", model_.muzzle);
    flash.SetLayer(gameObject().layer());
    flash.transform().localScale = glm::vec3(look.flashSize);
    auto& renderer = flash.AddComponent<engine::MeshRenderer>();
    renderer.mesh = FlashMesh();
    renderer.sharedMaterial = FlashMaterial();
    // The light sits on the same object as the mesh, so one SetActive switches both.
    flashLight_ = &flash.AddComponent<engine::PointLight>();
    flashLight_->color = {1.0f, 0.75f, 0.45f};
    flashLight_->intensity = 2.5f;
    flashLight_->range = 5.0f;
    flash_ = &flash;
    flash.SetActive(false);
}

void KitViewModel::OnEnable() {
    if (!model_.root) Build();
    raisedAt_ = engine::GetTime().time;
    // Shots counted before now are taken as seen, or the first update would kick for an old one.
    shotsSeen_ = weapon ? weapon->shots() : 0;
    recoil_ = 0.0f;
    lookSeen_ = false;
    if (player) player->scopeFieldOfView = LookOfSlot(slot).scopeFieldOfView;
}

void KitViewModel::OnDisable() {
    // No update follows to take the scope's picture down or end the flash.
    if (feedback) feedback->SetScoped(false);
    if (flash_) flash_->SetActive(false);
}

void KitViewModel::OnShot() {
    const double now = engine::GetTime().time;
    shotAt_ = now;
    // Knife and grenade need only shotAt_, which times their movement in Offset. The raise set 0.7
    // s ahead keeps the next grenade down until then, so it is fully up after 0.7 + 0.35 = 1.05 s.
    if (!weapon || weapon->kind != WeaponKind::HitScan) {
        // The next grenade comes up once this one has left the hand.
        if (weapon && weapon->kind == WeaponKind::Thrown) raisedAt_ = now + 0.7;
        return;
    }
    const WeaponLook& look = LookOfSlot(slot);
    // The cap stops fast fire from stacking the kick without end: at 2.5 it is 0.1 back and 12.5
    // degrees.
    recoil_ = std::min(recoil_ + look.recoil, 2.5f);
    if (flash_) {
        flash_->SetActive(true);
        flash_->transform().localRotation =
            engine::EulerDegrees(0.0f, 0.0f, static_cast<float>(weapon->shots() * 73 % 360));
    }
    auto* effects = KitEffects::Find();
    if (!effects || !model_.muzzle) return;
    const glm::vec3 muzzle = model_.muzzle->transform().position();
    const glm::vec3 along = model_.muzzle->transform().forward();
    effects->MuzzleSmoke(muzzle, along);
    if (slot != 9 && model_.ejection) {  // a revolver keeps its cases
        const auto& eye = gameObject().transform();
        // The player's own velocity is added to the case's, or cases would trail behind a runner.
        glm::vec3 moving(0.0f);
        if (auto* body = player ? player->gameObject().GetComponent<engine::CharacterController>() : nullptr)
            moving = body->velocity();
        const float floor =
            player ? player->transform().position().y : model_.ejection->transform().position().y - 1.5f;
        effects->Casing(model_.ejection->transform().position(),
                        eye.right() * 1.8f + eye.up() * 1.4f + moving, floor);
    }
    if (weapon->automatic && weapon->shots() % 2 == 0)
        effects->Tracer(muzzle + along * 0.3f, weapon->lastShotEnd());
}

// Call it once per update: it moves sway, bob, recoil and aim_ on by dt, and OnUpdate reads aim_
// afterwards. Angles are added to turn in degrees; the shift in position is returned.
glm::vec3 KitViewModel::Offset(float t, float dt, glm::vec3& turn) {
    const WeaponLook& look = LookOfSlot(slot);
    glm::vec3 at(0.0f);
    if (player) {
        // Brought to the eye while zooming.
        const float zoomed =
            player->scopeFieldOfView > 0.0f ? player->scopeFieldOfView : player->zoomedFieldOfView;
        // With a view of 70 degrees zooming to 40, a current 55 gives aim_ = 15 / 30 = 0.5. The
        // floor avoids dividing by zero when there is no zoom.
        const float range = std::max(player->fieldOfView - zoomed, 0.01f);
        aim_ = std::clamp((player->fieldOfView - player->currentFieldOfView()) / range, 0.0f, 1.0f);
        // Sway: the model lags behind the look and catches up.
        const glm::vec2 lookNow{player->yaw(), player->pitch()};
        glm::vec2 turned = lookSeen_ ? lookNow - lastLook_ : glm::vec2(0.0f);
        // Takes the short way round: yaw going from 359 to 1 differs by -358, which becomes 2.
        turned.x = std::remainder(turned.x, 360.0f);
        lastLook_ = lookNow;
        lookSeen_ = true;
        // Dividing by dt * 60 makes the lag follow turning speed, not frame rate: 10 degrees in
        // 1/60 s and 20 in 1/30 s both give 0.015. The floor of 0.2 covers a dt of zero.
        const glm::vec2 target = glm::clamp(
            glm::vec2(-turned.x, turned.y) * 0.0015f / std::max(dt * 60.0f, 0.2f), -0.025f, 0.025f);
        sway_ += (target - sway_) * std::min(dt * 10.0f, 1.0f);
        // Bob: two steps a cycle, growing with the speed over the ground.
        const glm::vec3 here = player->transform().position();
        const float speed =
            dt > 0.0f
                ? std::min(glm::length(glm::vec2(here.x - lastPosition_.x, here.z - lastPosition_.z)) / dt,
                           10.0f)
                : 0.0f;
        lastPosition_ = here;
        const float wanted = player->grounded() ? std::min(speed / player->walkSpeed, 1.7f) : 0.0f;
        bobAmount_ += (wanted - bobAmount_) * std::min(dt * 8.0f, 1.0f);
        // The phase gains pi per stride, so the dip in |cos| comes once a stride while the
        // sideways sin swings left on one and right on the next.
        bobPhase_ += dt * speed * kPi / std::max(player->strideMetres, 0.5f);
    }
    const float loose = 1.0f - 0.75f * aim_;
    at += glm::vec3(sway_.x, sway_.y, 0.0f) * loose;
    turn += glm::vec3(-sway_.y * 120.0f, sway_.x * 120.0f, sway_.x * 200.0f) * loose;
    at.x += std::sin(bobPhase_) * 0.011f * bobAmount_ * loose;
    at.y += (0.004f - std::abs(std::cos(bobPhase_)) * 0.009f) * bobAmount_ * loose +
            std::sin(t * 1.7f) * 0.0015f * loose;
    turn.z += std::sin(bobPhase_) * 1.5f * bobAmount_ * loose;

    // Exponential decay gives the same curve at any frame rate; about a quarter of the kick is
    // left after 0.1 s.
    recoil_ *= std::exp(-dt * 14.0f);
    at.z -= recoil_ * 0.04f;
    at.y += recoil_ * 0.006f;
    turn.x -= recoil_ * 5.0f;

    // A raisedAt_ still in the future clamps to 0, which holds the model down.
    const float raised = Ease(std::clamp(static_cast<float>(t - raisedAt_) / kRaiseSeconds, 0.0f, 1.0f));
    at.y -= (1.0f - raised) * 0.18f;
    turn.x += (1.0f - raised) * 35.0f;

    const float since = static_cast<float>(t - shotAt_);
    if (look.kind == WeaponClass::Knife) {
        const float s = since / 0.35f;
        const float arc = Bump(s);
        turn += glm::vec3(-15.0f * arc, glm::mix(25.0f, -40.0f, Ease(s)) * arc, -20.0f * arc);
        at += glm::vec3(-0.12f * arc, 0.03f * arc, 0.12f * arc);
    } else if (look.kind == WeaponClass::Grenade && since < 0.7f) {
        // The arm draws back until 0.3 s, then snaps forward, furthest at 0.425 s, just before
        // OnUpdate hides the grenade at 0.45 s.
        const float windUp = Window(since, 0.0f, 0.3f, 0.3f, 0.45f), snap = Bump((since - 0.3f) / 0.25f);
        at += glm::vec3(0.03f * windUp, 0.07f * windUp, -0.12f * windUp + 0.25f * snap);
        turn.x += -40.0f * windUp + 30.0f * snap;
    }
    if (weapon) {
        if (const float r = weapon->reloadProgress(); r >= 0.0f) {
            const float tilt = Window(r, 0.0f, 0.15f, 0.85f, 1.0f);
            turn += glm::vec3(12.0f * tilt, 0.0f, -25.0f * tilt);
            at += glm::vec3(-0.03f * tilt, -0.04f * tilt, 0.0f);
        }
    }
    return at;
}

void KitViewModel::OnUpdate() {
    if (!model_.root || !weapon) return;
    const double now = engine::GetTime().time;
    const float dt = engine::GetTime().deltaTime;
    // Several shots between two updates make one kick. This comes before Offset so that the kick
    // shows in the same frame.
    if (weapon->shots() != shotsSeen_) {
        shotsSeen_ = weapon->shots();
        OnShot();
    }
    // OnShot has just set shotAt_ to now, so a new flash lasts at least one frame, however long
    // frames are.
    if (flash_ && flash_->activeSelf() && now - shotAt_ >= kFlashSeconds) flash_->SetActive(false);

    const WeaponLook& look = LookOfSlot(slot);
    glm::vec3 turn(0.0f);
    const glm::vec3 offset = Offset(static_cast<float>(now), dt, turn);
    auto& root = model_.root->transform();
    root.localPosition = glm::mix(look.hip, look.aimed, aim_) + offset;
    root.localRotation = engine::EulerDegrees(turn.x, turn.y, turn.z);

    // Parts: the magazine leaves and comes back through a reload, with the left hand; a pistol's
    // slide, a pump or a bolt runs back after a shot.
    const float r = weapon->reloadProgress();
    // The magazine is gone from 0.35 to 0.5 of the reload and home by 0.7; the weapon plays its
    // insert sound at 0.55, on the way in.
    const float out = r >= 0.0f ? Window(r, 0.15f, 0.35f, 0.5f, 0.7f) : 0.0f;
    if (model_.magazine) {
        glm::vec3 place(0.0f);
        if (slot == 9)
            place.x = -0.05f * out;  // the cylinder swings out
        else if (slot == 4)
            place.y = -0.08f * Bump(std::fmod(std::max(r, 0.0f) * 4.0f, 1.0f)) * (r >= 0.0f ? 1.0f : 0.0f);
        else
            place.y = -0.35f * out;
        // Written whole on every update, so a cancelled reload puts the magazine back at once.
        model_.magazine->transform().localPosition = place;
    }
    if (model_.leftHand)
        model_.leftHand->transform().localPosition =
            glm::vec3(0.0f, -0.22f * (r >= 0.0f ? Window(r, 0.12f, 0.3f, 0.55f, 0.75f) : 0.0f), 0.0f);
    if (model_.slide) {
        const float since = static_cast<float>(now - shotAt_);
        float back = 0.0f;
        if (look.kind == WeaponClass::Pistol) back = 0.025f * std::clamp(1.0f - since / 0.08f, 0.0f, 1.0f);
        if (look.kind == WeaponClass::Shotgun) back = 0.07f * Bump((since - 0.15f) / 0.35f);
        if (look.kind == WeaponClass::Sniper) back = 0.06f * Bump((since - 0.3f) / 0.6f);
        // Fully back from 0.84 to 0.88, around the weapon's bolt sound at 0.85. The larger value
        // wins, since a reload can start while the last shot's movement still runs.
        if (r >= 0.0f) back = std::max(back, 0.05f * Window(r, 0.78f, 0.84f, 0.88f, 0.94f));
        model_.slide->transform().localPosition = {0.0f, 0.0f, -back};
    }

    // A grenade that has left the hand, or none left to throw, shows nothing; a scope up hides the gun.
    const bool thrownAway = look.kind == WeaponClass::Grenade && (now < raisedAt_ || weapon->reserve <= 0) &&
                            now - shotAt_ > 0.45;
    // A reload drops the scope's picture, so that the hands can be seen working.
    const bool scoped = look.scopeFieldOfView > 0.0f && aim_ > 0.9f && r < 0.0f;
    model_.root->SetActive(!thrownAway && !scoped);
    if (feedback) feedback->SetScoped(scoped);
}

}  // namespace kit
