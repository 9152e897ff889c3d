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
// it has lost for a while and walks its route again.
//
// Animator: "AnimState" 0 idle, 1 walk, 2 run, 3 shoot, 4 die; "Attack" while shooting; the states
// "idle", "walk", "run", "shoot" and "die".
class KitNpc : public engine::Component {
public:
    enum class State { Patrol, Chase, Attack, Dead };

    KitPatrolRoute* patrolRoute = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::AudioClipRef fireSound;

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

    void SetPatrolRoute(KitPatrolRoute* route);
    State state() const { return state_; }
    // The chance that a shot at this distance hits.
    float Accuracy(float distance) const;
    bool CanSeePlayer() const;
    // The kit's death handling: the enemy stops, plays its death and falls.
    void Die();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    KitPlayer* Player() const;
    void Patrol();
    void Chase(const glm::vec3& target);
    void Attack(KitPlayer& player);
    void Animate(int animState, std::string_view clip, bool attack);
    engine::Sequence Fall();

    State state_ = State::Patrol;
    size_t waypoint_ = 0;
    glm::vec3 lastKnown_{0.0f};
    double lastSeen_ = -1.0e9;
    double nextShot_ = 0.0;
    double nextRepath_ = 0.0;
    int shownAnimState_ = 0;
    bool shownAttack_ = false;
    mutable engine::Handle<engine::Component> player_;
};

}  // namespace kit
