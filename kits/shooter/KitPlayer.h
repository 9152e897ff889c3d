#pragma once
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "kits/shooter/ShooterKit.h"

namespace engine {
class AudioSource;
class CharacterController;
class Image;
}  // namespace engine

namespace kit {

class KitHealthDisplay;

// The first-person player on the object "FPS Player". Hit points are a float; 100 fills the health bar.
// It walks, runs, crouches and jumps on a capsule character controller, looks with the mouse, a
// stick or the look pad, zooms, and casts the aiming ray that turns the crosshair red over an enemy.
class KitPlayer : public engine::Component {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    KitHealthDisplay* healthDisplay = nullptr;

    engine::GameObject* camera = nullptr;  // the child "Main Camera"
    engine::Image* crosshair = nullptr;
    float walkSpeed = 4.5f;
    float runSpeed = 7.5f;
    float crouchSpeed = 2.2f;
    float jumpSpeed = 5.2f;
    float gravity = 18.0f;
    float standingHeight = 1.8f;
    float crouchingHeight = 1.1f;
    float eyeBelowTop = 0.15f;
    float lookSensitivity = 1.0f;
    float fieldOfView = 60.0f;
    float zoomedFieldOfView = 30.0f;
    float zoomSeconds = 0.15f;
    float aimReach = 30.0f;
    float heightAdjust = 1.0f;  // added to the aiming ray's reach
    unsigned aimMask = ~0u;     // layers the aiming ray sees (not the player's own)

    engine::AudioSource* audio = nullptr;  // steps, landings and the thud of a wound
    float strideMetres = 1.9f;             // between two footsteps at a walk

    // Damage and healing go through the kit so the health display hears of them. Damage from a known
    // place (an enemy's shot) also shows where it came from; every wound kicks the view.
    void ApplyDamage(float amount);
    void ApplyDamage(float amount, const glm::vec3& from);
    void Heal(float amount);
    bool dead() const { return hitPoints <= 0.0f; }
    int wounds() const { return wounds_; }
    const std::optional<glm::vec3>& lastDamageFrom() const { return lastDamageFrom_; }
    // Shakes the view (a blast nearby), 1 being a grenade going off at the player's feet.
    void Shake(float strength);
    // The view's kick and shake this frame (pitch, yaw, roll in degrees). The kit turns the camera by
    // it only while the frame is drawn, so aiming and shots never feel it.
    glm::vec3 viewKick() const;
    // The field of view the zoom goes to: a scope's when the gun in hand has one (0 for none).
    float scopeFieldOfView = 0.0f;

    bool crouching() const { return crouching_; }
    bool grounded() const;
    // The camera's field of view this frame, between normal and zoomed.
    float currentFieldOfView() const { return fov_; }
    float yaw() const { return yaw_; }
    // Turns the body to `yaw` and tilts the camera to `pitch` (degrees, up positive).
    void SetLook(float yaw, float pitch);
    float pitch() const { return pitch_; }
    const std::optional<AimHit>& aimHit() const { return aimHit_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Look(float dt);
    void Walk(float dt);
    void Steps(float dt, bool wasGrounded, float fallSpeed);
    void PlayAt(const engine::AudioClipRef& clip, float volume) const;
    void Aim();
    void SetCrouching(bool crouch);

    engine::CharacterController* controller_ = nullptr;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float verticalSpeed_ = 0.0f;
    bool crouching_ = false;
    float fov_ = 60.0f;
    std::optional<AimHit> aimHit_;
    int wounds_ = 0;
    std::optional<glm::vec3> lastDamageFrom_;
    glm::vec3 kick_{0.0f};  // degrees, springing back to nothing
    float shake_ = 0.0f;
    float strideLeft_ = 0.0f;
    int stepTake_ = 0;
};

}  // namespace kit
