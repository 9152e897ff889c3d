/*
 * Runs an enemy one frame at a time. An update first completes a due reload, then lets a recent
 * hit hold the enemy still, then lets cover take the frame, and only after that do sight and
 * hearing choose between patrol, chase and attack. Shooting, being hit or staying long in one
 * place merely asks for cover; the search and the run happen in later updates. Timers are absolute
 * engine times: -1 marks a reload or attack count that is not running, and -1e9 stands for long
 * ago.
 */
#include "kits/shooter/KitNpc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitLayers.h"
#include "kits/shooter/KitPatrolRoute.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitSounds.h"
#include "kits/shooter/KitWeapon.h"

namespace kit {

namespace {
// Only the map's own geometry blocks an enemy's view; other enemies and bodies do not.
constexpr unsigned kSightMask = engine::layers::Mask(engine::layers::Default);
// Height above the player's position shared by the sight test, the aim pitch and the cover search,
// so a change here moves all three together.
constexpr float kPlayerEye = 1.5f;
constexpr float kFlinchSeconds = 0.35f;
// Each candidate can cost a mesh sample and two line casts. With all four rings there are 40
// candidates, so a fruitless search is spread over seven frames.
constexpr int kCoverCandidatesPerFrame = 6;
// SearchCover turns in steps of 36 degrees, a full circle divided by this number; change the two
// together.
constexpr int kCoverDirections = 10;
// Metres from the enemy, in ascending order: SearchCover counts the rings that fit its radius and
// then uses that many from the front.
constexpr float kCoverRings[] = {3.0f, 5.5f, 8.0f, 11.0f};
}  // namespace

// Shared by all enemies. Starting far in the past lets the first shout through even at time 0.
double KitNpc::squadShoutAt = -1.0e9;

// A null route is allowed and leaves the enemy idling. The old path is not cleared here; the next
// Patrol call redirects the agent once its destination differs from the new goal.
void KitNpc::SetPatrolRoute(KitPatrolRoute* route) {
    patrolRoute = route;
    waypoint_ = 0;
}

// Fills in only what was not assigned beforehand. Audio and muzzle are not looked up, so they stay
// optional and are tested where they are used.
void KitNpc::OnStart() {
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
    if (rounds_ < 0) rounds_ = magazine;
    // An enemy that died before its start keeps its death pose.
    if (state_ != State::Dead) Animate(0, "idle", false);
}

// Searches by object name only while the cached handle is empty. A failed search stores nothing,
// so the next call tries again, and callers must expect null.
KitPlayer* KitNpc::Player() const {
    if (!player_) {
        auto* object = engine::Engine::Current().Find("FPS Player");
        auto* player = object ? object->GetComponent<KitPlayer>() : nullptr;
        if (!player) return nullptr;
        player_ = player->handle();
    }
    // The cast holds because only a KitPlayer's handle is ever stored in player_.
    return static_cast<KitPlayer*>(player_.get());
}

// Falls linearly from bestAccuracy at no distance to worstAccuracy at attackRange and stays there
// beyond. With the defaults, 11 m of 22 m gives 0.85 - 0.70 * 0.5 = 0.5.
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
    // Closer than this the view cone is skipped, but the line of sight below must still be clear.
    if (distance > noticeRange) {
        glm::vec3 flat{to.x, 0.0f, to.z};
        glm::vec3 forward = transform().forward();
        forward.y = 0.0f;
        // The cone is judged on the ground plane only. A player straight overhead has no flat
        // direction to normalise, so the cone test is passed over.
        if (glm::length(flat) > 1e-4f && glm::length(forward) > 1e-4f) {
            const float cosine = glm::dot(glm::normalize(flat), glm::normalize(forward));
            // Half the full width to either side: 120 degrees gives a limit of cos 60 = 0.5, so a
            // player 70 degrees off (0.34) goes unseen.
            if (cosine < std::cos(glm::radians(viewAngle * 0.5f))) return false;
        }
    }
    auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
    return !world || !world->Linecast(eye, target, kSightMask);
}

// Gives -1 when no reload runs, otherwise 0 to 1: with 0.6 s left of 2.4 s it is 0.75.
float KitNpc::reloadProgress() const {
    if (!reloading()) return -1.0f;
    const double left = reloadDoneAt_ - engine::GetTime().time;
    return std::clamp(1.0f - static_cast<float>(left) / std::max(reloadSeconds, 0.01f), 0.0f, 1.0f);
}

void KitNpc::OnUpdate() {
    if (state_ == State::Dead) return;
    auto* player = Player();
    const double now = engine::GetTime().time;
    // The magazine fills in one go at the end; until then rounds_ keeps its old count, so a
    // cancelled reload loses nothing.
    if (reloading() && now >= reloadDoneAt_) {
        reloadDoneAt_ = -1.0;
        rounds_ = magazine;
    }
    if (now - lastHurtAt_ < kFlinchSeconds) {
        // A hit stops it in its tracks for a moment.
        if (agent) agent->isStopped = true;
        return;
    }
    if (UpdateCover(player)) return;
    // Between fights it tops its magazine up.
    if (state_ != State::Attack && !reloading() && rounds_ < magazine && now - lastShotAt_ > 1.0)
        reloadDoneAt_ = now + reloadSeconds;
    if (player && !player->dead()) {
        const float distance = glm::distance(transform().position(), player->transform().position());
        const bool sees = CanSeePlayer();
        if (sees) {
            // sawPlayer_ still holds the previous result here, so the shout comes only when the
            // player comes into view, not on each frame of seeing.
            if (!sawPlayer_) Shout(static_cast<int>(sounds::Shout::Contact));
            lastSeen_ = now;
            lastKnown_ = player->transform().position();
        } else if (KitWeapon::isShoot && distance <= hearingRange) {
            // Gunfire gives the shooter away, but not what lies between.
            lastSeen_ = now;
            lastKnown_ = player->transform().position();
        }
        sawPlayer_ = sees;
        // Sight and heard gunfire both renew lastSeen_, so either keeps the hunt alive for
        // giveUpSeconds. The chase heads for lastKnown_, not for where the player really is.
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
    if (state_ != State::Attack) attackingSince_ = -1.0;
    switch (state_) {
        case State::Patrol:
            Patrol();
            break;
        case State::Chase:
            Chase(lastKnown_);
            break;
        case State::Attack:
            // The player cannot be null here: Attack is chosen only in the branch that has checked
            // it.
            Attack(*player);
            break;
        case State::Dead:
        case State::TakeCover:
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
    // Keeps the index valid should the route have become shorter since the last call; the empty
    // route was ruled out above.
    waypoint_ %= points.size();
    const glm::vec3 goal = points[waypoint_];
    const glm::vec3 here = transform().position();
    // Measured on the ground plane, so a difference in height cannot keep a waypoint from being
    // reached. After the last point the route starts again at the first.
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
    // A moving target is followed with at most four new paths a second, but a missing path is
    // requested at once.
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
    // Eye to eye, and taken before the height is flattened out of the vector: a player 3 m higher
    // and 10 m away gives a rise of 2.9 m and a pitch of about 16 degrees.
    const float rise = to.y + kPlayerEye - eyeHeight;
    to.y = 0.0f;
    if (glm::length(to) > 1e-4f) transform().SetRotation(engine::LookRotation(glm::normalize(to)));
    aimPitch_ = glm::degrees(std::atan2(rise, std::max(glm::length(to), 0.1f)));
    Animate(3, "shoot", true);
    const double now = engine::GetTime().time;
    if (attackingSince_ < 0.0) attackingSince_ = now;
    // Long enough in one place: on to other cover.
    if (now - attackingSince_ > relocateSeconds && now - lastThreatAt_ < 3.0) {
        // Restarting the count means that a search that finds nothing is not repeated until
        // another relocateSeconds of attacking has passed.
        attackingSince_ = -1.0;
        WantCover();
        return;
    }
    // A top-up is cut short by a fight; an empty magazine is not.
    if (reloading() && rounds_ > 0) reloadDoneAt_ = -1.0;
    if (now < nextShot_ || reloading()) return;
    // Counted from this shot and not from the previous deadline, so a pause is not made up for by
    // a burst.
    nextShot_ = now + fireInterval;
    Shoot(player, glm::distance(transform().position(), player.transform().position()));
}

// Chance alone decides a hit and damage lands at once; no ray is cast, since OnUpdate attacks only
// when it has just seen the player. Flash and tracer merely show the outcome.
void KitNpc::Shoot(KitPlayer& player, float distance) {
    const double now = engine::GetTime().time;
    lastShotAt_ = now;
    ++shotCount_;
    if (audio && fireSound) audio->PlayOneShot(fireSound);
    const glm::vec3 chest = player.transform().position() + glm::vec3(0.0f, 1.2f, 0.0f);
    const bool hit = engine::Engine::Current().random.Range(0.0f, 1.0f) < Accuracy(distance);
    if (hit) player.ApplyDamage(damage, transform().position() + glm::vec3(0.0f, eyeHeight, 0.0f));
    if (auto* effects = KitEffects::Find(); effects && muzzle) {
        const glm::vec3 from = muzzle->transform().position();
        // A miss flies past, a little to a side of the player and beyond.
        const glm::vec3 aim = glm::normalize(chest - from);
        // The small offset keeps the vector from being zero when the shot goes straight up or
        // down.
        const glm::vec3 side = glm::normalize(glm::cross(aim, glm::vec3(0, 1, 0)) + glm::vec3(1e-4f));
        // Misses alternate sides at varying width: shots 1 to 4 pass at +0.75, -0.9, +1.05 and
        // -0.6 m.
        const float wide =
            (shotCount_ % 2 ? 1.0f : -1.0f) * (0.6f + 0.15f * static_cast<float>(shotCount_ % 4));
        const glm::vec3 end = hit ? chest : chest + side * wide + aim * 8.0f;
        effects->MuzzleFlash(from, glm::normalize(end - from), 0.35f);
        // Every other round is a tracer, so the player sees where the fire comes from.
        if (shotCount_ % 2 == 1) effects->Tracer(from + aim * 0.4f, end);
    }
    if (!hit && audio && distance > 3.0f) audio->PlayOneShot(sounds::BulletWhiz(), 0.6f);
    // At zero rounds Attack does not cancel the reload, so this one runs to its end.
    if (--rounds_ <= 0) {
        reloadDoneAt_ = now + reloadSeconds;
        Shout(static_cast<int>(sounds::Shout::Reload));
        WantCover();
    }
}

// An enemy waits 4 s between its own shouts and 1.2 s after anyone's. A shout that comes too early
// is dropped, not queued.
void KitNpc::Shout(int shout) {
    const double now = engine::GetTime().time;
    if (!audio || now - lastShoutAt_ < 4.0 || now - squadShoutAt < 1.2) return;
    if (auto clip =
            sounds::EnemyShout(static_cast<sounds::Shout>(shout), shotCount_ + static_cast<int>(now * 7.0))) {
        audio->PlayOneShot(clip);
        // Noted only when a clip was played, so a shout without a clip does not silence the squad.
        lastShoutAt_ = squadShoutAt = now;
    }
}

void KitNpc::Hurt() {
    if (state_ == State::Dead) return;
    lastHurtAt_ = engine::GetTime().time;
    Shout(static_cast<int>(sounds::Shout::Hit));
    WantCover();
}

// Only the time is kept; Attack reads it to tell whether a long stand is under fire.
void KitNpc::ShotAt() {
    lastThreatAt_ = engine::GetTime().time;
}

void KitNpc::GrenadeNear() {
    if (state_ != State::Dead) Shout(static_cast<int>(sounds::Shout::Grenade));
}

void KitNpc::WantCover() {
    // Repeated requests are ignored while one is under way; resetting the count each time would
    // keep the search at its first candidates.
    if (coverState_ != Cover::None || !agent) return;
    coverState_ = Cover::Searching;
    coverTried_ = 0;
}

// True while cover runs the enemy this frame.
bool KitNpc::UpdateCover(KitPlayer* player) {
    if (coverState_ == Cover::None) return false;
    const double now = engine::GetTime().time;
    if (!player || player->dead() || !agent) {
        // Losing the player ends cover at any stage. OnUpdate carries on after the false result
        // and picks a new state in the same frame.
        coverState_ = Cover::None;
        return false;
    }
    switch (coverState_) {
        case Cover::Searching:
            if (!SearchCover(*player)) return false;  // still looking (or none): it fights on meanwhile
            state_ = State::TakeCover;
            coverState_ = Cover::Moving;
            agent->isStopped = false;
            agent->speed = runSpeed;
            agent->SetDestination(coverPoint_);
            if (now - lastHurtAt_ < 1.0) Shout(static_cast<int>(sounds::Shout::Cover));
            Animate(2, "run", false);
            return true;
        case Cover::Moving: {
            const glm::vec3 here = transform().position();
            // A lost path also counts as arrival, so the enemy waits where it stands instead of
            // running on the spot.
            if (glm::distance(glm::vec2(here.x, here.z), glm::vec2(coverPoint_.x, coverPoint_.z)) > 0.8f &&
                agent->hasPath()) {
                Animate(2, "run", false);
                return true;
            }
            coverState_ = Cover::In;
            coverUntil_ = now + coverSeconds;
            agent->isStopped = true;
            // Safe for a moment: a good time to fill the magazine.
            if (!reloading() && rounds_ < magazine) reloadDoneAt_ = now + reloadSeconds;
            [[fallthrough]];
        }
        case Cover::In:
            // Out again once the wait is over and the rifle is loaded.
            if (now < coverUntil_ || reloading()) {
                // Both conditions must end. With the defaults a reload begun on arrival takes 2.4
                // s and the wait 2.5 s, so the wait decides.
                Animate(0, "idle", false);
                return true;
            }
            coverState_ = Cover::None;
            lastSeen_ = now;  // it knows where it left the player
            return false;
        case Cover::None:
            break;
    }
    return false;
}

// Tries a few places a frame, nearest first: a place of the navigation mesh from which a line to
// the player's eye is blocked by the map, not farther from the player than the cover search allows.
bool KitNpc::SearchCover(const KitPlayer& player) {
    // True means coverPoint_ is set. False means either that candidates remain for the next frame,
    // with coverTried_ keeping the place, or that the search was abandoned and coverState_ is
    // None.
    auto& engine = engine::Engine::Current();
    auto* world = engine.Find<engine::PhysicsWorld>();
    auto* nav = engine.Find<engine::NavigationSystem>();
    if (!world || !nav) {
        coverState_ = Cover::None;
        return false;
    }
    const glm::vec3 here = transform().position();
    const glm::vec3 eye = player.transform().position() + glm::vec3(0.0f, kPlayerEye, 0.0f);
    // The offset gives a usable direction even when the two stand at the same spot in plan.
    const glm::vec3 away =
        glm::normalize(glm::vec3(here.x - eye.x, 0.0f, here.z - eye.z) + glm::vec3(1e-4f, 0, 0));
    // A radius of 8 m admits three rings and so 30 tries; one below 3 m admits none and ends the
    // search at once.
    const auto rings = std::count_if(std::begin(kCoverRings), std::end(kCoverRings),
                                     [this](float ring) { return ring <= coverSearchRadius; });
    const int tries = static_cast<int>(rings) * kCoverDirections;
    for (int n = 0; n < kCoverCandidatesPerFrame && coverTried_ < tries; ++n, ++coverTried_) {
        const float ring = kCoverRings[coverTried_ / kCoverDirections];
        // Straight away from the player first, then turning further round either side.
        const int k = coverTried_ % kCoverDirections;
        // For k = 0, 1, 2, 3, 4 the turn is 0, 36, -36, 72 and -72 degrees, up to 180 for k = 9,
        // which is towards the player.
        const float turn = glm::radians(static_cast<float>((k + 1) / 2) * 36.0f * (k % 2 ? 1.0f : -1.0f));
        const glm::vec3 dir{away.x * std::cos(turn) - away.z * std::sin(turn), 0.0f,
                            away.x * std::sin(turn) + away.z * std::cos(turn)};
        const auto spot = nav->navMesh().SamplePosition(here + dir * ring, 1.0f);
        if (!spot || glm::distance(*spot, here) < 1.5f) continue;
        // Hidden from the player's eye crouched and standing.
        if (world->Linecast(eye, *spot + glm::vec3(0.0f, 1.2f, 0.0f), kSightMask) &&
            world->Linecast(eye, *spot + glm::vec3(0.0f, 0.6f, 0.0f), kSightMask)) {
            coverPoint_ = *spot;
            return true;
        }
    }
    if (coverTried_ >= tries) coverState_ = Cover::None;  // nowhere to hide: it fights on
    return false;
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
    // Compared with the animator's actual state, so repeated calls do not restart a clip.
    if (animator->state() != clip) animator->Play(clip);
}

// Works once. The Dead state set first makes later updates, hits and grenade warnings return
// without effect.
void KitNpc::Die() {
    if (state_ == State::Dead) return;
    state_ = State::Dead;
    diedAt_ = engine::GetTime().time;
    coverState_ = Cover::None;
    if (agent) {
        agent->ResetPath();
        agent->SetEnabled(false);
    }
    Animate(4, "die", false);
    // Bodies no longer stop bullets or the aiming ray.
    std::vector<engine::Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders);
    for (auto* collider : colliders) collider->SetEnabled(false);
    // The mini-map draws "Flesh" as a living enemy; the body itself stays where it is drawn.
    std::vector<engine::GameObject*> stack{&gameObject()};
    // Walks the whole hierarchy, the enemy's own object included, because the tag may sit on any
    // part.
    while (!stack.empty()) {
        auto* object = stack.back();
        stack.pop_back();
        if (object->CompareTag("Flesh")) object->SetTag("Untagged");
        for (auto* child : object->children()) stack.push_back(child);
    }
    // Clearing both waiting times lets the death cry through even right after a shout; once
    // played, it holds the others back as usual.
    lastShoutAt_ = -1.0e9;
    squadShoutAt = -1.0e9;
    Shout(static_cast<int>(sounds::Shout::Death));
}

}  // namespace kit
