#include "kits/shooter/KitPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "kits/shooter/KitHealthDisplay.h"
#include "kits/touch/TouchControls.h"

namespace kit {

using touch::Control;

void KitPlayer::OnStart() {
    // Starting a player unfreezes the game, as the kit always has.
    engine::GetTime().timeScale = 1.0f;
    if (healthDisplay) healthDisplay->Show(hitPoints);
    controller_ = gameObject().GetComponent<engine::CharacterController>();
    yaw_ = transform().eulerAngles().y;
    fov_ = fieldOfView;
    SetCrouching(false);
}

bool KitPlayer::grounded() const {
    return controller_ && controller_->isGrounded();
}

void KitPlayer::OnUpdate() {
    const float dt = engine::GetTime().deltaTime;
    if (dt > 0.0f) {
        Look(dt);
        Walk(dt);
    }
    Aim();
}

void KitPlayer::Look(float dt) {
    auto* controls = touch::FindControls();
    if (!controls) return;
    const glm::vec2 look = controls->look() * lookSensitivity;
    SetLook(std::fmod(yaw_ + look.x, 360.0f), pitch_ + look.y);

    const float target = controls->Held(Control::Zoom) ? zoomedFieldOfView : fieldOfView;
    const float rate = (fieldOfView - zoomedFieldOfView) / std::max(zoomSeconds, 0.01f) * dt;
    fov_ = fov_ < target ? std::min(fov_ + rate, target) : std::max(fov_ - rate, target);
    if (auto* lens = camera ? camera->GetComponent<engine::Camera>() : nullptr) lens->fieldOfView = fov_;
}

void KitPlayer::SetLook(float yaw, float pitch) {
    yaw_ = yaw;
    pitch_ = std::clamp(pitch, -80.0f, 80.0f);
    transform().SetRotation(engine::EulerDegrees(0.0f, yaw_, 0.0f));
    if (camera) camera->transform().localRotation = engine::EulerDegrees(-pitch_, 0.0f, 0.0f);
}

void KitPlayer::Walk(float dt) {
    auto* controls = touch::FindControls();
    const glm::vec2 move = controls ? controls->move() : glm::vec2(0.0f);
    const bool wantCrouch = controls && controls->Held(Control::Crouch);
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
            const float r = controller_->radius * 0.95f;
            if (world->CheckCapsule(feet + glm::vec3(0.0f, crouchingHeight, 0.0f),
                                    feet + glm::vec3(0.0f, standingHeight - r, 0.0f), r, aimMask))
                return;
        }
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
    if (auto& rule = Rules().aim) rule(*this, aimHit_);
}

void KitPlayer::ApplyDamage(float amount) {
    if (amount <= 0.0f) return;
    hitPoints -= amount;
    if (healthDisplay) healthDisplay->Show(std::nearbyint(hitPoints));
}

void KitPlayer::Heal(float amount) {
    if (amount <= 0.0f) return;
    hitPoints = std::min(hitPoints + amount, maximumHitPoints);
    if (healthDisplay) healthDisplay->Show(std::nearbyint(hitPoints));
}

}  // namespace kit
