#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
}  // namespace engine

namespace kit {

class KitPatrolRoute;
class KitPlayer;

// An enemy's behaviour: it walks its patrol route on the navigation mesh until it sees the player in
// its view cone (with a clear line of sight) or hears gunfire, then chases the player and, in range
// and in sight, stops and shoots with an accuracy that falls off with distance. It gives up a chase
// it has lost for a while and walks its route again. Its rifle holds a magazine: empty, it reloads.
// It reloads when its magazine runs dry, and tops it up whenever it is not shooting. Hit, reloading
// an empty magazine, or shooting a while from one place while the player's fire comes close, it takes
// cover: a nearby point of the navigation mesh that the map's walls and props hide from the player,
// where it crouches for a moment before it comes out to fight again, so that it moves from cover to
// cover.
//
// Animator: "AnimState" 0 idle, 1 walk, 2 run, 3 shoot, 4 die; "Attack" while shooting; the states
// "idle", "walk", "run", "shoot" and "die".
class KitNpc : public engine::Component {
public:
    enum class State { Patrol, Chase, Attack, Dead, TakeCover };

    // When any enemy last shouted: the squad's shouts are spaced out, so that they do not talk over
    // each other.
    static double squadShoutAt;
    static void ResetClassWideState() { squadShoutAt = -1.0e9; }

    KitPatrolRoute* patrolRoute = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::AudioClipRef fireSound;
    engine::GameObject* muzzle = nullptr;  // where its shots leave from: the flash, the tracer

    float eyeHeight = 1.6f;
    float sightRange = 40.0f;
    float viewAngle = 120.0f;  // full width of the view cone, degrees
    float noticeRange = 3.0f;  // sensed in any direction this close
    float hearingRange = 70.0f;
    float attackRange = 22.0f;
    float walkSpeed = 1.8f;
    float runSpeed = 5.0f;
    float fireInterval = 0.8f;
    float damage = 5.0f;
    float bestAccuracy = 0.85f;  // chance to hit at point-blank range
    float worstAccuracy = 0.15f;
    float giveUpSeconds = 8.0f;
    float waypointReach = 0.7f;
    int magazine = 60;
    float reloadSeconds = 2.4f;
    float coverSearchRadius = 11.0f;
    float coverSeconds = 2.5f;     // crouched in cover before coming out again
    float relocateSeconds = 7.0f;  // of shooting from one place under fire before moving to other cover

    void SetPatrolRoute(KitPatrolRoute* route);
    State state() const { return state_; }
    // The chance that a shot at this distance hits.
    float Accuracy(float distance) const;
    bool CanSeePlayer() const;
    // The kit's death handling: the enemy stops, plays its death and falls.
    void Die();
    // A hit that did not kill: it flinches, and goes for cover.
    void Hurt();
    // A shot of the player's passed close: it is under fire.
    void ShotAt();
    // A grenade landed near: it shouts a warning.
    void GrenadeNear();

    // What its animation and voice follow.
    int rounds() const { return rounds_; }
    bool reloading() const { return reloadDoneAt_ >= 0.0; }
    float reloadProgress() const;
    bool inCover() const { return coverState_ == Cover::In; }
    double lastShotAt() const { return lastShotAt_; }
    double lastHurtAt() const { return lastHurtAt_; }
    double diedAt() const { return diedAt_; }
    // Degrees up (positive) or down to the player while it aims.
    float aimPitch() const { return aimPitch_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    enum class Cover { None, Searching, Moving, In };

    KitPlayer* Player() const;
    void Patrol();
    void Chase(const glm::vec3& target);
    void Attack(KitPlayer& player);
    void Shoot(KitPlayer& player, float distance);
    void Animate(int animState, std::string_view clip, bool attack);
    void Shout(int shout);
    // Cover: asks for it, looks for it a few places a frame, goes there, waits and leaves.
    void WantCover();
    bool UpdateCover(KitPlayer* player);
    bool SearchCover(const KitPlayer& player);

    State state_ = State::Patrol;
    size_t waypoint_ = 0;
    glm::vec3 lastKnown_{0.0f};
    double lastSeen_ = -1.0e9;
    double nextShot_ = 0.0;
    double nextRepath_ = 0.0;
    int shownAnimState_ = 0;
    bool shownAttack_ = false;
    mutable engine::Handle<engine::Component> player_;
    int rounds_ = -1;  // filled from the magazine at start
    double reloadDoneAt_ = -1.0;
    double lastShotAt_ = -1.0e9;
    double lastHurtAt_ = -1.0e9;
    double lastThreatAt_ = -1.0e9;
    double diedAt_ = -1.0e9;
    double attackingSince_ = -1.0;
    double lastShoutAt_ = -1.0e9;
    bool sawPlayer_ = false;
    float aimPitch_ = 0.0f;
    Cover coverState_ = Cover::None;
    int coverTried_ = 0;
    glm::vec3 coverPoint_{0.0f};
    double coverUntil_ = 0.0;
    int shotCount_ = 0;
};

}  // namespace kit
