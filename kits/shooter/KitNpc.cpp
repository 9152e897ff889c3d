#include "kits/shooter/KitNpc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/shooter/KitLayers.h"
#include "kits/shooter/KitPatrolRoute.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeapon.h"

namespace kit {

namespace {
// Only the map's own geometry blocks an enemy's view; other enemies and bodies do not.
constexpr unsigned kSightMask = engine::layers::Mask(engine::layers::Default);
constexpr float kPlayerEye = 1.5f;
}  // namespace

void KitNpc::SetPatrolRoute(KitPatrolRoute* route) {
    patrolRoute = route;
    waypoint_ = 0;
}

void KitNpc::OnStart() {
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
    if (state_ != State::Dead) Animate(0, "idle", false);
}

KitPlayer* KitNpc::Player() const {
    if (!player_) {
        auto* object = engine::Engine::Current().Find("FPS Player");
        auto* player = object ? object->GetComponent<KitPlayer>() : nullptr;
        if (!player) return nullptr;
        player_ = player->handle();
    }
    return static_cast<KitPlayer*>(player_.get());
}

float KitNpc::Accuracy(float distance) const {
    const float t = std::clamp(distance / std::max(attackRange, 0.01f), 0.0f, 1.0f);
    return bestAccuracy + (worstAccuracy - bestAccuracy) * t;
}

bool KitNpc::CanSeePlayer() const {
    auto* player = Player();
    if (!player || player->dead()) return false;
    const glm::vec3 eye = transform().position() + glm::vec3(0.0f, eyeHeight, 0.0f);
    const glm::vec3 target = player->transform().position() + glm::vec3(0.0f, kPlayerEye, 0.0f);
    const glm::vec3 to = target - eye;
    const float distance = glm::length(to);
    if (distance > sightRange) return false;
    if (distance > noticeRange) {
        glm::vec3 flat{to.x, 0.0f, to.z};
        glm::vec3 forward = transform().forward();
        forward.y = 0.0f;
        if (glm::length(flat) > 1e-4f && glm::length(forward) > 1e-4f) {
            const float cosine = glm::dot(glm::normalize(flat), glm::normalize(forward));
            if (cosine < std::cos(glm::radians(viewAngle * 0.5f))) return false;
        }
    }
    auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
    return !world || !world->Linecast(eye, target, kSightMask);
}

void KitNpc::OnUpdate() {
    if (state_ == State::Dead) return;
    auto* player = Player();
    const double now = engine::GetTime().time;
    if (player && !player->dead()) {
        const float distance = glm::distance(transform().position(), player->transform().position());
        const bool sees = CanSeePlayer();
        if (sees) {
            lastSeen_ = now;
            lastKnown_ = player->transform().position();
        } else if (KitWeapon::isShoot && distance <= hearingRange) {
            // Gunfire gives the shooter away, but not what lies between.
            lastSeen_ = now;
            lastKnown_ = player->transform().position();
        }
        const bool hunting = now - lastSeen_ <= giveUpSeconds;
        if (sees && distance <= attackRange) {
            state_ = State::Attack;
        } else if (hunting) {
            state_ = State::Chase;
        } else {
            state_ = State::Patrol;
        }
    } else {
        state_ = State::Patrol;
    }
    switch (state_) {
        case State::Patrol:
            Patrol();
            break;
        case State::Chase:
            Chase(lastKnown_);
            break;
        case State::Attack:
            Attack(*player);
            break;
        case State::Dead:
            break;
    }
}

void KitNpc::Patrol() {
    if (!patrolRoute || patrolRoute->points.empty() || !agent) {
        Animate(0, "idle", false);
        return;
    }
    agent->isStopped = false;
    agent->speed = walkSpeed;
    const auto& points = patrolRoute->points;
    waypoint_ %= points.size();
    const glm::vec3 goal = points[waypoint_];
    const glm::vec3 here = transform().position();
    if (glm::distance(glm::vec2(here.x, here.z), glm::vec2(goal.x, goal.z)) <= waypointReach) {
        waypoint_ = (waypoint_ + 1) % points.size();
        agent->SetDestination(points[waypoint_]);
    } else if (!agent->hasPath() || glm::distance(agent->destination(), goal) > 0.5f) {
        agent->SetDestination(goal);
    }
    Animate(1, "walk", false);
}

void KitNpc::Chase(const glm::vec3& target) {
    if (!agent) return;
    agent->isStopped = false;
    agent->speed = runSpeed;
    const double now = engine::GetTime().time;
    if (now >= nextRepath_ || !agent->hasPath()) {
        agent->SetDestination(target);
        nextRepath_ = now + 0.25;
    }
    const bool arrived = agent->hasPath() && agent->remainingDistance() < 1.0f;
    Animate(arrived ? 0 : 2, arrived ? "idle" : "run", false);
}

void KitNpc::Attack(KitPlayer& player) {
    if (agent) agent->isStopped = true;
    glm::vec3 to = player.transform().position() - transform().position();
    to.y = 0.0f;
    if (glm::length(to) > 1e-4f) transform().SetRotation(engine::LookRotation(glm::normalize(to)));
    Animate(3, "shoot", true);
    const double now = engine::GetTime().time;
    if (now < nextShot_) return;
    nextShot_ = now + fireInterval;
    if (audio && fireSound) audio->PlayOneShot(fireSound);
    const float distance = glm::distance(transform().position(), player.transform().position());
    if (engine::Engine::Current().random.Range(0.0f, 1.0f) < Accuracy(distance)) player.ApplyDamage(damage);
}

// Parameters are written when this behaviour's own choice changes, so scripts beside it that set them
// (a run to a firing point) are not overridden every frame.
void KitNpc::Animate(int animState, std::string_view clip, bool attack) {
    if (!animator) return;
    if (animState != shownAnimState_ || attack != shownAttack_) {
        animator->SetInteger("AnimState", animState);
        animator->SetBool("Attack", attack);
        shownAnimState_ = animState;
        shownAttack_ = attack;
    }
    if (animator->state() != clip) animator->Play(clip);
}

void KitNpc::Die() {
    if (state_ == State::Dead) return;
    state_ = State::Dead;
    if (agent) {
        agent->ResetPath();
        agent->SetEnabled(false);
    }
    Animate(4, "die", false);
    // Bodies no longer stop bullets or the aiming ray.
    std::vector<engine::Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders);
    for (auto* collider : colliders) collider->SetEnabled(false);
    std::vector<engine::GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        auto* object = stack.back();
        stack.pop_back();
        object->SetLayer(layers::Dead);
        // The mini-map draws "Flesh" as a living enemy.
        if (object->CompareTag("Flesh")) object->SetTag("Untagged");
        for (auto* child : object->children()) stack.push_back(child);
    }
    StartSequence(Fall());
}

// Topples backwards over half a second.
engine::Sequence KitNpc::Fall() {
    const glm::quat upright = transform().rotation();
    const glm::quat fallen = upright * engine::EulerDegrees(-90.0f, 0.0f, 0.0f);
    const float seconds = 0.5f;
    for (float t = 0.0f; t < seconds; t += engine::GetTime().deltaTime) {
        transform().SetRotation(glm::slerp(upright, fallen, t / seconds));
        co_await engine::NextFrame();
    }
    transform().SetRotation(fallen);
}

}  // namespace kit
