/*
 * Drives the first-person player once a frame: look and zoom first, then walking, then footsteps
 * and landing effects, and last the aiming ray. Look comes before Walk because movement follows
 * the yaw it sets. Wounds, landings and blasts only feed kick_ and shake_, which fade here and are
 * read through viewKick, so they never alter yaw_, pitch_ or the ray. The controller, camera,
 * crosshair, audio and health display may each be null, and the steps that need them are then
 * skipped.
 */
#include "kits/shooter/KitPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitHealthDisplay.h"
#include "kits/shooter/KitSounds.h"
#include "kits/touch/TouchControls.h"

namespace kit {

using touch::Control;

void KitPlayer::OnStart() {
    // Starting a player unfreezes the game, as the kit always has.
    engine::GetTime().timeScale = 1.0f;
    if (healthDisplay) healthDisplay->Show(hitPoints);
    controller_ = gameObject().GetComponent<engine::CharacterController>();
    // Taking the yaw from the placed object keeps the first SetLook from spinning the player to
    // zero.
    yaw_ = transform().eulerAngles().y;
    fov_ = fieldOfView;
    // Crouching is already false, but this call sizes the capsule and sets the eye height, so it
    // must follow the controller lookup.
    SetCrouching(false);
    if (auto* kit = engine::Engine::Current().Find<ShooterKit>()) kit->SetViewPlayer(*this);
}

bool KitPlayer::grounded() const {
    return controller_ && controller_->isGrounded();
}

void KitPlayer::OnUpdate() {
    const float dt = engine::GetTime().deltaTime;
    if (dt > 0.0f) {
        Look(dt);
        // Must be read before Walk moves the controller, or Steps could not tell a landing from
        // standing on the ground.
        const bool wasGrounded = grounded();
        const float fallSpeed = -verticalSpeed_;
        Walk(dt);
        Steps(dt, wasGrounded, fallSpeed);
        // The kick springs back in a fifth of a second; a shake dies away over about a second.
        kick_ *= std::exp(-dt * 12.0f);
        shake_ = std::max(shake_ - dt * 1.2f, 0.0f);
    }
    // Runs even when no time passes, so the aim hit and crosshair stay current while the game is
    // frozen.
    Aim();
}

void KitPlayer::Steps(float dt, bool wasGrounded, float fallSpeed) {
    if (!controller_) return;
    const bool onGround = grounded();
    const glm::vec3 v = controller_->velocity();
    const float speed = glm::length(glm::vec2(v.x, v.z));
    auto surfaceBelow = [this]() {
        auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
        auto hit =
            world ? world->Raycast(transform().position() + glm::vec3(0, 0.3f, 0), {0, -1, 0}, 1.0f, aimMask)
                  : std::nullopt;
        return hit && hit->object ? SurfaceOf(*hit->object) : Surface::Concrete;
    };
    // Walking holds the vertical speed at -1, so small drops stay below 3 and make no landing. A
    // fall at 5.2 plays at volume 0.65 and dips the view by 2.08 degrees.
    if (onGround && !wasGrounded && fallSpeed > 3.0f) {
        PlayAt(sounds::Landing(surfaceBelow()), std::min(fallSpeed / 8.0f, 1.0f));
        kick_.x -= std::min(fallSpeed * 0.4f, 4.0f);
        strideLeft_ = strideMetres * 0.5f;
    }
    if (!onGround || speed < 0.5f) return;
    strideLeft_ -= speed * dt * (crouching_ ? 0.7f : 1.0f);
    if (strideLeft_ > 0.0f) return;
    // Adding to the remainder, rather than setting it, carries the overshoot into the next stride.
    // With the default speeds a walk steps every 1.9 / 4.5 = 0.42 seconds and a run every 2.375 /
    // 7.5 = 0.32.
    strideLeft_ += strideMetres * (speed > walkSpeed + 0.5f ? 1.25f : 1.0f);
    // Crouching steps are soft; running ones loud.
    const float volume = crouching_ ? 0.35f : std::clamp(speed / runSpeed, 0.5f, 1.0f);
    PlayAt(sounds::Footstep(surfaceBelow(), stepTake_++), volume);
}

void KitPlayer::PlayAt(const engine::AudioClipRef& clip, float volume) const {
    if (audio && clip) audio->PlayOneShot(clip, volume);
}

void KitPlayer::Shake(float strength) {
    // Taking the larger value means a weak shake never cuts a strong one short, and shakes don't
    // add up. At the cap of 1.5 it takes 1.25 seconds to die away.
    shake_ = std::clamp(std::max(shake_, strength), 0.0f, 1.5f);
}

glm::vec3 KitPlayer::viewKick() const {
    if (shake_ <= 0.0f) return kick_;
    // A shake is a quick wobble that fades with its strength.
    const float t = static_cast<float>(engine::GetTime().time);
    // Squaring makes the tail gentle: strength 1 swings up to 3 degrees, strength 0.5 only 0.75.
    const float s = shake_ * shake_ * 3.0f;
    return kick_ + glm::vec3(std::sin(t * 47.0f) * s, std::sin(t * 39.0f + 1.3f) * s,
                             std::sin(t * 31.0f + 2.1f) * s * 0.6f);
}

void KitPlayer::Look(float dt) {
    auto* controls = touch::FindControls();
    if (!controls) return;
    const glm::vec2 look = controls->look() * lookSensitivity;
    SetLook(std::fmod(yaw_ + look.x, 360.0f), pitch_ + look.y);

    const float zoomed = scopeFieldOfView > 0.0f ? scopeFieldOfView : zoomedFieldOfView;
    const float target = controls->Held(Control::Zoom) ? zoomed : fieldOfView;
    // The whole zoom takes zoomSeconds whatever the target: 60 to 30 degrees in 0.15 seconds is
    // 200 degrees a second. The floor of 0.01 avoids a division by zero.
    const float rate = (fieldOfView - zoomed) / std::max(zoomSeconds, 0.01f) * dt;
    fov_ = fov_ < target ? std::min(fov_ + rate, target) : std::max(fov_ - rate, target);
    if (auto* lens = camera ? camera->GetComponent<engine::Camera>() : nullptr) lens->fieldOfView = fov_;
}

void KitPlayer::SetLook(float yaw, float pitch) {
    yaw_ = yaw;
    pitch_ = std::clamp(pitch, -80.0f, 80.0f);
    // Only the body turns by yaw and only the camera tilts, so walking stays level wherever the
    // player looks. The pitch is negated because here up is positive.
    transform().SetRotation(engine::EulerDegrees(0.0f, yaw_, 0.0f));
    if (camera) camera->transform().localRotation = engine::EulerDegrees(-pitch_, 0.0f, 0.0f);
}

void KitPlayer::Walk(float dt) {
    auto* controls = touch::FindControls();
    const glm::vec2 move = controls ? controls->move() : glm::vec2(0.0f);
    const bool wantCrouch = controls && controls->Held(Control::Crouch);
    // crouching_ stays true when there is no room to stand, so this asks again every frame until
    // the player fits.
    if (wantCrouch != crouching_) SetCrouching(wantCrouch);

    const bool running = controls && controls->Held(Control::Run) && move.y > 0.1f && !crouching_;
    const float speed = crouching_ ? crouchSpeed : running ? runSpeed : walkSpeed;
    const glm::quat heading = engine::EulerDegrees(0.0f, yaw_, 0.0f);
    glm::vec3 velocity = heading * glm::vec3(move.x, 0.0f, move.y) * speed;

    if (grounded()) {
        verticalSpeed_ = -1.0f;  // keeps the feet on slopes and steps down
        if (controls && controls->Pressed(Control::Jump) && !crouching_) verticalSpeed_ = jumpSpeed;
    } else {
        verticalSpeed_ -= gravity * dt;
    }
    velocity.y = verticalSpeed_;
    if (controller_) {
        const unsigned flags = controller_->Move(velocity * dt);
        // Without this a jump into a ceiling would hold the player against it until gravity had
        // used up the upward speed.
        if ((flags & engine::CharacterController::Above) && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
    } else {
        transform().SetPosition(transform().position() + velocity * dt);
    }
}

void KitPlayer::SetCrouching(bool crouch) {
    const float height = crouch ? crouchingHeight : standingHeight;
    if (controller_) {
        auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
        if (!crouch && world && controller_->inWorld()) {
            // Stand up only where there is room overhead.
            const glm::vec3 feet = transform().position();
            // Slightly thinner than the controller, so a wall the player is touching doesn't count
            // as a blocked ceiling.
            const float r = controller_->radius * 0.95f;
            if (world->CheckCapsule(feet + glm::vec3(0.0f, crouchingHeight, 0.0f),
                                    feet + glm::vec3(0.0f, standingHeight - r, 0.0f), r, aimMask))
                return;
        }
        // The transform sits at the feet, so the centre moves with the height to keep them in
        // place: 0.9 standing, 0.55 crouching.
        controller_->center = {0.0f, height * 0.5f, 0.0f};
        controller_->SetHeight(height);
    }
    crouching_ = crouch;
    if (camera) camera->transform().localPosition = {0.0f, height - eyeBelowTop, 0.0f};
}

void KitPlayer::Aim() {
    aimHit_.reset();
    auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
    if (world && camera) {
        const auto& eye = camera->transform();
        if (auto hit = world->Raycast(eye.position(), eye.forward(), aimReach + heightAdjust, aimMask))
            aimHit_ = AimHit{hit->object, hit->point, hit->distance};
    }
    const bool overEnemy = aimHit_ && aimHit_->object && aimHit_->object->CompareTag("Flesh");
    if (crosshair) crosshair->color = overEnemy ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f);
    // The rule runs every frame, with an empty hit when the ray meets nothing, so it can also
    // clear what it showed before.
    if (auto& rule = Rules().aim) rule(*this, aimHit_);
}

void KitPlayer::ApplyDamage(float amount) {
    if (amount <= 0.0f) return;
    hitPoints -= amount;
    ++wounds_;
    // A wound without a known source must not keep the direction of an earlier one.
    lastDamageFrom_.reset();
    // The roll changes side with each wound, so repeated hits don't tilt the view one way.
    kick_ += glm::vec3(-2.5f, 0.0f, 1.5f * (wounds_ % 2 ? 1.0f : -1.0f));
    PlayAt(sounds::PlayerHurt(), 0.8f);
    if (healthDisplay) healthDisplay->Show(std::nearbyint(hitPoints));
}

void KitPlayer::ApplyDamage(float amount, const glm::vec3& from) {
    if (amount <= 0.0f) return;
    ApplyDamage(amount);
    // Set after the call above, which clears it.
    lastDamageFrom_ = from;
    // The view jerks away from the side the shot came from.
    const glm::vec3 to = from - transform().position();
    // The tiny offset keeps normalize from dividing by zero when the shot comes from straight
    // above or below. The result is 1 for a shot from the right and -1 from the left, giving a yaw
    // kick of up to 2 degrees.
    const float side =
        glm::dot(glm::normalize(glm::vec3(to.x, 0.0f, to.z) + glm::vec3(1e-4f)), transform().right());
    kick_.y -= side * 2.0f;
}

void KitPlayer::Heal(float amount) {
    if (amount <= 0.0f) return;
    hitPoints = std::min(hitPoints + amount, maximumHitPoints);
    if (healthDisplay) healthDisplay->Show(std::nearbyint(hitPoints));
}

}  // namespace kit
