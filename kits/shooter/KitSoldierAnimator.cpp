/*
 * Poses a soldier by layering keyframed clips and then bending both arms until the hands reach the
 * rifle. Each update settles whether the soldier is dead and whether this frame is its turn to be
 * posed. Alive, the layer weights ease, the stride advances, and on its turn the pose is rebuilt
 * from idle upward. Dead, the last living pose is kept and the fall is blended over it until the
 * body fades. The clips are built once and shared; weights, phase and pose belong to one soldier.
 */
#include "kits/shooter/KitSoldierAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitLayers.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitSounds.h"

namespace kit {

namespace {

using Clip = engine::AnimationClip;
using Key = engine::AnimationClip::Key;
using Track = engine::AnimationClip::Track;

constexpr int B(Bone b) {
    return static_cast<int>(b);
}
constexpr engine::BoneMask Bit(Bone b) {
    return engine::BoneMask{1} << B(b);
}
// The arms are left out because ReachWithArms works them out afterwards from where the rifle ended
// up.
constexpr engine::BoneMask kUpper = Bit(Bone::Spine) | Bit(Bone::Head) | Bit(Bone::Gun);

// The rifle held low and ready across the body.
const Key kLowReady{0, {28, -8, 0}, {-0.02f, -0.07f, 0.02f}};

Clip MakeClip(const char* name, float length, bool loop, std::vector<Track> tracks) {
    return Clip(name, length, loop, kBoneCount, tracks);
}

// A track is a bone and its keys; a key is a time in seconds, an Euler turn in degrees and an
// optional offset, with {} meaning no turn or no offset. One-shot clips end on a key at exactly
// the clip's length, so a length and its last keys must change together. Looping clips stop short
// of it and leave the rest of the cycle to the loop.
struct Clips {
    Clip idle = MakeClip("idle", 3.0f, true,
                         {{B(Bone::Hips), {{0, {}, {}}, {1.5f, {}, {0, -0.008f, 0}}}},
                          {B(Bone::Spine), {{0, {2, 0, 0}}, {1.5f, {4, 0, 0}}}},
                          {B(Bone::Head), {{0, {0, 0, 0}}, {1.5f, {-2, 6, 0}}}},
                          {B(Bone::ThighL), {{0, {-2, 0, -2}}}},
                          {B(Bone::ThighR), {{0, {2, 0, 2}}}},
                          {B(Bone::ShinL), {{0, {4, 0, 0}}}},
                          {B(Bone::ShinR), {{0, {4, 0, 0}}}},
                          {B(Bone::Gun), {kLowReady, {1.5f, {30, -8, 0}, {-0.02f, -0.075f, 0.02f}}}}});
    // The right leg repeats the left leg's keys half a cycle later: the left thigh is at -25 at 0
    // s, the right one at 0.5 s. The hips are lowest at those same two moments, which is where
    // Stride sounds a foot.
    Clip walk = MakeClip(
        "walk", 1.0f, true,
        {{B(Bone::Hips),
          {{0, {0, 5, 0}, {0, -0.02f, 0}},
           {0.25f, {}, {0, 0.01f, 0}},
           {0.5f, {0, -5, 0}, {0, -0.02f, 0}},
           {0.75f, {}, {0, 0.01f, 0}}}},
         {B(Bone::Spine), {{0, {3, -4, 0}}, {0.5f, {3, 4, 0}}}},
         {B(Bone::ThighL), {{0, {-25, 0, 0}}, {0.25f, {-5, 0, 0}}, {0.5f, {18, 0, 0}}, {0.75f, {-10, 0, 0}}}},
         {B(Bone::ShinL), {{0, {5, 0, 0}}, {0.25f, {12, 0, 0}}, {0.5f, {30, 0, 0}}, {0.75f, {55, 0, 0}}}},
         {B(Bone::ThighR), {{0, {18, 0, 0}}, {0.25f, {-10, 0, 0}}, {0.5f, {-25, 0, 0}}, {0.75f, {-5, 0, 0}}}},
         {B(Bone::ShinR), {{0, {30, 0, 0}}, {0.25f, {55, 0, 0}}, {0.5f, {5, 0, 0}}, {0.75f, {12, 0, 0}}}},
         {B(Bone::Gun), {kLowReady, {0.5f, {30, -8, 0}, {-0.02f, -0.075f, 0.02f}}}}});
    // The keys sit on the same quarters of the cycle as in the walk (0.175 is a quarter of 0.7),
    // with the same leg leading. That lets one phase drive both clips without the legs crossing
    // during the blend.
    Clip run = MakeClip(
        "run", 0.7f, true,
        {{B(Bone::Hips),
          {{0, {0, 8, 0}, {0, -0.04f, 0}},
           {0.175f, {}, {0, 0.02f, 0}},
           {0.35f, {0, -8, 0}, {0, -0.04f, 0}},
           {0.525f, {}, {0, 0.02f, 0}}}},
         {B(Bone::Spine), {{0, {14, -6, 0}}, {0.35f, {14, 6, 0}}}},
         {B(Bone::Head), {{0, {-10, 0, 0}}}},
         {B(Bone::ThighL),
          {{0, {-45, 0, 0}}, {0.175f, {-10, 0, 0}}, {0.35f, {30, 0, 0}}, {0.525f, {-20, 0, 0}}}},
         {B(Bone::ShinL), {{0, {15, 0, 0}}, {0.175f, {25, 0, 0}}, {0.35f, {60, 0, 0}}, {0.525f, {95, 0, 0}}}},
         {B(Bone::ThighR),
          {{0, {30, 0, 0}}, {0.175f, {-20, 0, 0}}, {0.35f, {-45, 0, 0}}, {0.525f, {-10, 0, 0}}}},
         {B(Bone::ShinR), {{0, {60, 0, 0}}, {0.175f, {95, 0, 0}}, {0.35f, {15, 0, 0}}, {0.525f, {25, 0, 0}}}},
         {B(Bone::Gun), {{0, {40, -30, 10}, {0.0f, -0.03f, 0.0f}}}}});
    // The head turns back by the 18 degrees the spine leans forward, so the soldier keeps looking
    // ahead over its cover.
    Clip crouch = MakeClip(
        "crouch", 2.0f, true,
        {{B(Bone::Hips), {{0, {10, 0, 0}, {0, -0.33f, -0.1f}}, {1.0f, {11, 0, 0}, {0, -0.34f, -0.1f}}}},
         {B(Bone::Spine), {{0, {18, 0, 0}}}},
         {B(Bone::Head), {{0, {-18, 0, 0}}}},
         {B(Bone::ThighL), {{0, {-75, 0, -6}}}},
         {B(Bone::ShinL), {{0, {105, 0, 0}}}},
         {B(Bone::ThighR), {{0, {-75, 0, 6}}}},
         {B(Bone::ShinR), {{0, {105, 0, 0}}}},
         {B(Bone::Gun), {kLowReady}}});
    // The spine twists 8 degrees while the head and the rifle each twist back by 8, so both still
    // face forward with the shoulder turned in.
    Clip aim = MakeClip("aim", 1.0f, true,
                        {{B(Bone::Spine), {{0, {0, 8, 0}}}},
                         {B(Bone::Head), {{0, {0, -8, 0}}}},
                         {B(Bone::Gun), {{0, {0, -8, 0}, {-0.03f, 0.1f, 0.02f}}}}});
    // Played by reload progress rather than by time. The rifle stays tilted from 0.3 to 2.0 s,
    // which is progress 0.125 to 0.83, so it is still tilted when the left hand brings the new
    // magazine in at 0.75.
    Clip reload = MakeClip("reload", 2.4f, false,
                           {{B(Bone::Spine), {{0, {}}, {0.3f, {8, 0, 0}}, {2.0f, {8, 0, 0}}, {2.4f, {}}}},
                            {B(Bone::Head), {{0, {}}, {0.3f, {15, 0, 0}}, {2.0f, {15, 0, 0}}, {2.4f, {}}}},
                            {B(Bone::Gun),
                             {kLowReady,
                              {0.3f, {20, -15, 35}, {-0.05f, -0.02f, 0.05f}},
                              {2.0f, {20, -15, 35}, {-0.05f, -0.02f, 0.05f}},
                              {2.4f, kLowReady.eulerDegrees, kLowReady.offset}}}});
    // Added on top of the pose, so it starts at the full kick and ends at no change; a last key
    // other than {} would make the rifle jump when the clip stops.
    Clip shoot = MakeClip("shoot", 0.16f, false,
                          {{B(Bone::Gun), {{0, {-9, 0, 0}, {0, 0, -0.03f}}, {0.16f, {}}}},
                           {B(Bone::Spine), {{0, {-3, 0, 0}}, {0.16f, {}}}}});
    // Also added on top of the pose: it starts and ends at no change, with the peak 0.07 s in.
    Clip hit = MakeClip("hit", 0.45f, false,
                        {{B(Bone::Hips), {{0, {}}, {0.07f, {}, {0, 0, -0.05f}}, {0.45f, {}}}},
                         {B(Bone::Spine), {{0, {}}, {0.07f, {-16, 6, 0}}, {0.45f, {}}}},
                         {B(Bone::Head), {{0, {}}, {0.06f, {-22, 0, 8}}, {0.45f, {}}}},
                         {B(Bone::Gun), {{0, {}}, {0.07f, {-15, 0, 10}}, {0.45f, {}}}}});
    // The arms have keys of their own here because a dead soldier's hands no longer reach for the
    // rifle, which drops away along its own track. The hips are almost flat at 1.05 s, close to
    // when PoseDead sounds the fall.
    Clip die = MakeClip(
        "die", 1.4f, false,
        {{B(Bone::Hips),
          {{0, {}},
           {0.3f, {5, 0, 0}, {0, -0.28f, 0.02f}},
           {0.65f, {-45, 0, 5}, {0, -0.55f, -0.15f}},
           {1.05f, {-88, 0, 5}, {0, -0.8f, -0.55f}},
           {1.4f, {-90, 0, 4}, {0, -0.81f, -0.6f}}}},
         {B(Bone::Spine),
          {{0, {}}, {0.3f, {18, 0, 0}}, {0.65f, {-10, 0, 0}}, {1.05f, {-5, 0, 0}}, {1.4f, {-3, 0, 0}}}},
         {B(Bone::Head),
          {{0, {}}, {0.3f, {25, 0, 0}}, {0.65f, {-25, 0, 0}}, {1.05f, {-15, 20, 0}}, {1.4f, {-12, 25, 0}}}},
         {B(Bone::ThighL),
          {{0, {}}, {0.3f, {-35, 0, 0}}, {0.65f, {-55, 0, 0}}, {1.05f, {-15, 0, -8}}, {1.4f, {-12, 0, -10}}}},
         {B(Bone::ShinL),
          {{0, {}}, {0.3f, {70, 0, 0}}, {0.65f, {60, 0, 0}}, {1.05f, {20, 0, 0}}, {1.4f, {18, 0, 0}}}},
         {B(Bone::ThighR),
          {{0, {}}, {0.3f, {-30, 0, 0}}, {0.65f, {-45, 0, 0}}, {1.05f, {-5, 0, 8}}, {1.4f, {-4, 0, 10}}}},
         {B(Bone::ShinR),
          {{0, {}}, {0.3f, {65, 0, 0}}, {0.65f, {40, 0, 0}}, {1.05f, {8, 0, 0}}, {1.4f, {6, 0, 0}}}},
         {B(Bone::UpperArmL),
          {{0, {-35, 0, -25}},
           {0.3f, {-50, 0, -20}},
           {0.65f, {-30, 0, -60}},
           {1.05f, {-10, 0, -75}},
           {1.4f, {-8, 0, -78}}}},
         {B(Bone::ForearmL),
          {{0, {-60, 0, 0}}, {0.65f, {-30, 0, 0}}, {1.05f, {-15, 0, 0}}, {1.4f, {-12, 0, 0}}}},
         {B(Bone::UpperArmR),
          {{0, {-30, 0, 15}},
           {0.3f, {-45, 0, 20}},
           {0.65f, {-25, 0, 60}},
           {1.05f, {-10, 0, 80}},
           {1.4f, {-8, 0, 82}}}},
         {B(Bone::ForearmR),
          {{0, {-55, 0, 0}}, {0.65f, {-35, 0, 0}}, {1.05f, {-20, 0, 0}}, {1.4f, {-15, 0, 0}}}},
         {B(Bone::Gun),
          {kLowReady,
           {0.3f, {60, -20, 0}, {0.0f, -0.2f, 0.1f}},
           {0.65f, {90, -40, 40}, {0.15f, -0.35f, 0.15f}},
           {1.4f, {95, -45, 80}, {0.3f, -0.3f, 0.1f}}}}});
};

// Built on the first call and shared by all soldiers from then on, so nothing may keep per-soldier
// state in it.
const Clips& AllClips() {
    static const Clips clips;
    return clips;
}

// The shortest turn that takes direction a onto direction b (both unit length).
glm::quat TurnBetween(const glm::vec3& a, const glm::vec3& b) {
    const float d = glm::dot(a, b);
    // For opposite directions the cross product vanishes and the quaternion below would be close
    // to zero, so a half turn about z stands in. That is a right answer for the -y rest direction
    // used here, which is square to z.
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));
    const glm::vec3 axis = glm::cross(a, b);
    // With d the cosine and the axis as long as the sine, normalizing (1 + cos, sin) gives the
    // half-angle quaternion without any trigonometry. At 90 degrees, (1, 1) becomes (0.707,
    // 0.707), the cosine and sine of 45.
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

// Two-bone reach in the parent's space: the turns of an upper and a lower bone, both hanging along
// -y at rest, that bring the end of the chain from `shoulder` to `target` with the elbow toward `pole`.
void Reach(const glm::vec3& shoulder, const glm::vec3& target, const glm::vec3& pole, float upper,
           float lower, glm::quat& upperTurn, glm::quat& lowerTurn) {
    const glm::vec3 to = target - shoulder;
    const float length = glm::length(to);
    const glm::vec3 dir = length > 1e-4f ? to / length : glm::vec3(0, -1, 0);
    // Kept a millimetre short of the full reach, so the elbow never quite locks straight and a
    // target too far away is pointed at instead of touched. The lower bound keeps the division
    // below away from zero.
    const float d = std::clamp(length, 0.05f, upper + lower - 1e-3f);
    // The law of cosines gives the angle at the shoulder between the upper bone and the line to
    // the target. With bones of 0.29 and 0.3 and a distance of 0.4, the cosine is 0.1541 / 0.232 =
    // 0.66, about 48 degrees.
    const float cosA = std::clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
    // Only the part of `pole` square to the reach can steer the elbow. If the pole lies along the
    // reach nothing is left of it, and the elbow goes toward -z.
    glm::vec3 bend = pole - dir * glm::dot(pole, dir);
    bend = glm::length(bend) > 1e-4f ? glm::normalize(bend) : glm::vec3(0, 0, -1);
    const glm::vec3 elbow = shoulder + upper * (cosA * dir + std::sqrt(1.0f - cosA * cosA) * bend);
    const glm::vec3 down(0, -1, 0);
    upperTurn = TurnBetween(down, glm::normalize(elbow - shoulder));
    // The clamped point, not `target`: the lower bone has to aim at a place the chain can really
    // reach.
    const glm::vec3 hand = shoulder + dir * d;
    // The lower bone hangs from the upper one, so its direction is first brought into the upper
    // bone's turned space.
    lowerTurn = TurnBetween(down, glm::inverse(upperTurn) * glm::normalize(hand - elbow));
}

// Where the hands hold the rifle, in its own space: the grip and under the handguard.
constexpr glm::vec3 kGrip{0.0f, -0.07f, -0.07f};
constexpr glm::vec3 kHandguard{0.0f, -0.01f, 0.25f};
constexpr glm::vec3 kPouch{-0.1f, 0.16f, 0.2f};  // in the spine's space
constexpr glm::vec3 kMagazine{0.0f, -0.12f, 0.08f};
constexpr float kUpperArm = 0.29f, kForearm = 0.3f;
constexpr glm::vec3 kShoulderL{-0.225f, 0.4f, 0.0f}, kShoulderR{0.225f, 0.4f, 0.0f};
constexpr glm::vec3 kGunPlace{0.1f, 0.28f, 0.2f};

// Eases a layer's weight toward its target, landing on it once close, so that a layer that has faded
// out costs nothing.
float Toward(float value, float target, float rate, float dt) {
    const float next = value + (target - value) * std::min(rate * dt, 1.0f);
    return std::abs(target - next) < 0.01f ? target : next;
}

}  // namespace

// Sizes the pose to the rig, which the indexing by bone relies on, and sets up the skin and the
// muzzle light when those parts exist.
void KitSoldierAnimator::OnStart() {
    pose_.assign(kBoneCount, {});
    if (parts.skin) {
        // Every part wears the soldier's own skin, which is the material of "Model" (a skin set on it
        // dresses the whole soldier).
        parts.skin->material();  // the soldier's own copy, made once
        // Read after the call above, so that the bones share the soldier's own copy.
        const engine::MaterialRef own = parts.skin->sharedMaterial;
        for (auto* bone : parts.skeleton ? parts.skeleton->bones : std::vector<engine::GameObject*>{})
            if (auto* r = bone ? bone->GetComponent<engine::MeshRenderer>() : nullptr)
                r->sharedMaterial = own;
    }
    if (parts.muzzle) {
        flash_ = &parts.muzzle->AddComponent<engine::PointLight>();
        flash_->color = {1.0f, 0.75f, 0.45f};
        flash_->intensity = 2.0f;
        flash_->range = 5.0f;
        // Off until OnUpdate sees a recent shot.
        flash_->SetEnabled(false);
    }
}

void KitSoldierAnimator::OnEnable() {
    // A soldier's turns to be posed fall on frames of its own, as its place picks, so that a crowd
    // spread over a map is posed a share each frame rather than all on the same frames.
    const glm::vec3 at = transform().position();
    // The mask keeps 0 to 3, below zero too, matching the longest wait of four frames. At x 2.5
    // and z 1.3 this is 7 + 6 = 13, which gives 1.
    frame_ = static_cast<int>(std::floor(at.x * 3.0f) + std::floor(at.z * 5.0f)) & 3;
}

// Works from cheap tests to the turn itself: no camera or a very near one means posing now, then
// the view cone, then the distance.
KitSoldierAnimator::Turn KitSoldierAnimator::PoseTurn() {
    // Counted even when the soldier is out of view, so its share of the frames stays the same when
    // it comes back.
    ++frame_;
    auto* camera = static_cast<engine::Camera*>(camera_.get());
    // The camera found last time is kept, and looked up again only when it is gone or switched
    // off.
    if (!camera || !camera->isActiveAndEnabled()) {
        camera = engine::Camera::Main(engine::Engine::Current());
        camera_ = camera ? camera->HandleAs<engine::Component>() : nullptr;
    }
    if (!camera) return Turn::Now;
    glm::vec3 eye;
    glm::quat look;
    camera->transform().GetPositionAndRotation(eye, look);
    const glm::vec3 to = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f) - eye;
    const float distance = glm::length(to);
    // So close, parts of the body can be in view while its middle is outside the cone. Returning
    // here also keeps the division by `distance` below away from zero.
    if (distance < 2.5f) return Turn::Now;
    // A cone round the view, wide enough for any window shape and the soldier's own size.
    if (camera->fieldOfView != coneFov_) {
        coneFov_ = camera->fieldOfView;
        // The half-angle is the field of view widened by a tenth plus 0.35 radians: 40 degrees
        // gives about 1.12. The cap of 1.5 stays under a right angle, so a soldier behind the
        // camera is still ruled out. The result is kept because the cosine changes only with the
        // field of view.
        coneCos_ = std::cos(std::min(glm::radians(coneFov_) * 1.1f + 0.35f, 1.5f));
    }
    if (glm::dot(to / distance, look * glm::vec3(0.0f, 0.0f, 1.0f)) < coneCos_) return Turn::OutOfView;
    const int every = PoseEvery(distance);
    return frame_ % every == 0 ? Turn::Now : Turn::NotYet;
}

// The bounds belong to the farther band: 29 m gives 1, exactly 30 gives 2, and 60 or more gives 4.
// The results must divide 4 to fit the spread set up in OnEnable.
int KitSoldierAnimator::PoseEvery(float distance) {
    return distance < kEveryFrameWithin ? 1 : distance < kEveryOtherFrameWithin ? 2 : 4;
}

void KitSoldierAnimator::OnUpdate() {
    // Once the body has faded there is nothing left to draw, so the update ends here for good.
    if (!parts.skeleton || faded_) return;
    const double now = engine::GetTime().time;
    const float dt = engine::GetTime().deltaTime;
    const bool dead =
        (npc && npc->state() == KitNpc::State::Dead) || (animator && animator->GetInteger("AnimState") == 4);
    // Done ahead of the turn check, so the 0.06 s flash is not missed or stretched on a distant
    // soldier that is posed every fourth frame.
    if (flash_) flash_->SetEnabled(!dead && npc && now - npc->lastShotAt() < 0.06);
    const Turn turn = PoseTurn();
    if (dead) {
        // Taken once, from the last pose worked out while alive. An empty pose means it has not
        // been taken yet.
        if (deathFrom_.empty()) deathFrom_ = pose_;
        if (turn == Turn::Now)
            PoseDead(now);
        else if (now - npc->diedAt() > AllClips().die.length() + bodySeconds)
            PoseDead(now);  // the fade goes on
        else
            return;
    } else {
        // In view, the layers ease every frame, whether or not the pose is worked out this one.
        if (turn != Turn::OutOfView) Ease(dt);
        // Kept ahead of the return below, since skipping frames would slow the phase and lose
        // footsteps. It comes after Ease so that the stride length follows the newest running
        // weight.
        Stride(dt);
        if (turn != Turn::Now) return;
        PoseAlive(now);
    }
    parts.skeleton->Apply(pose_);
}

// Height is left out, so going up or down a slope does not count as faster; without an agent the
// soldier stands still.
float KitSoldierAnimator::Speed() const {
    const glm::vec3 v = agent ? agent->velocity() : glm::vec3(0.0f);
    return glm::length(glm::vec2(v.x, v.z));
}

// One stride phase for walk and run alike, so that the feet stay in step through the blend; a foot
// is heard at each half.
void KitSoldierAnimator::Stride(float dt) {
    // Ground covered by one full cycle of two steps, from 1.8 walking to 3.3 running. Walking at
    // 1.8 a second gives one cycle, and so two footfalls, each second.
    const float stride = glm::mix(1.8f, 3.3f, running_);
    const float before = phase_;
    phase_ += Speed() * dt / stride;
    // Doubling the phase turns each half cycle into a whole number: from 0.48 to 0.52 it goes from
    // 0.96 to 1.04, and a foot lands. The moving weight keeps a soldier that barely shifts silent.
    if (moving_ > 0.4f && std::floor(before * 2.0f) != std::floor(phase_ * 2.0f)) Step();
    phase_ = std::fmod(phase_, 1.0f);
}

// Turns speed and state into target weights and moves each weight toward its own target at its own
// rate.
void KitSoldierAnimator::Ease(float dt) {
    const float speed = Speed();
    const int state = animator ? animator->GetInteger("AnimState") : 0;
    const bool attack = state == 3 || (animator && animator->GetBool("Attack"));
    moving_ = Toward(moving_, std::clamp(speed / 1.2f, 0.0f, 1.0f), 8.0f, dt);
    // Running begins at speed 2 and is complete at 4.5; 3.25 is half and half.
    running_ = Toward(running_, std::clamp((speed - 2.0f) / 2.5f, 0.0f, 1.0f), 6.0f, dt);
    // A reload lowers the rifle even while the attack goes on, so the aim and reload layers trade
    // places instead of competing.
    aim_ = Toward(aim_, attack && !(npc && npc->reloading()) ? 1.0f : 0.0f, 9.0f, dt);
    crouch_ = Toward(crouch_, npc && npc->inCover() && speed < 0.3f ? 1.0f : 0.0f, 6.0f, dt);
    reload_ = Toward(reload_, npc && npc->reloading() ? 1.0f : 0.0f, 10.0f, dt);
}

void KitSoldierAnimator::PoseAlive(double now) {
    const Clips& c = AllClips();
    const float t = static_cast<float>(now);
    // Cleared first, because the layers below would otherwise pile up on the previous pose.
    for (auto& b : pose_) b = {};
    c.idle.Blend(t, 1.0f, pose_);
    // Walk and run split the moving weight: moving 1 and running 0.25 give 0.75 and 0.25. Scaling
    // the phase by each clip's length puts both at the same point of the stride, so phase 0.5 is
    // 0.5 s into the walk and 0.35 s into the run.
    c.walk.Blend(phase_ * c.walk.length(), moving_ * (1.0f - running_), pose_);
    c.run.Blend(phase_ * c.run.length(), moving_ * running_, pose_);
    c.crouch.Blend(t, crouch_, pose_);
    c.aim.Blend(t, aim_, pose_, kUpper);
    // The weight outlasts the reload while it eases out, so progress is kept from going below the
    // clip's start.
    if (npc && reload_ > 0.0f)
        c.reload.Blend(std::max(npc->reloadProgress(), 0.0f) * c.reload.length(), reload_, pose_, kUpper);
    // Up or down to the player: the spine turns, taking the rifle and the arms with it.
    if (npc && aim_ > 0.0f)
        pose_[B(Bone::Spine)].rotation =
            pose_[B(Bone::Spine)].rotation * engine::EulerDegrees(-npc->aimPitch() * aim_, 0.0f, 0.0f);
    if (npc) {
        // Time runs from the latest shot, so a new shot restarts the kick. Once the clip is over
        // the weight is 0 and it adds nothing.
        c.shoot.Add(static_cast<float>(now - npc->lastShotAt()),
                    now - npc->lastShotAt() < c.shoot.length() ? 1.0f : 0.0f, pose_);
        c.hit.Add(static_cast<float>(now - npc->lastHurtAt()),
                  now - npc->lastHurtAt() < c.hit.length() ? 1.0f : 0.0f, pose_);
    }
    // Last, because the hands follow the rifle wherever the layers above have put it.
    ReachWithArms(pose_);
}

// Targets and shoulders are all in the spine's space. `pose` may be pose_ itself: only the arm
// bones are written, so `gun` keeps its values throughout.
void KitSoldierAnimator::ReachWithArms(const engine::Pose& pose) {
    const auto& gun = pose[B(Bone::Gun)];
    const auto onGun = [&](const glm::vec3& p) { return kGunPlace + gun.offset + gun.rotation * p; };
    glm::vec3 left = onGun(kHandguard);
    if (npc && npc->reloading()) {
        // The left hand takes the magazine out, fetches a new one from the pouch and puts it in.
        const float r = npc->reloadProgress();
        const glm::vec3 magazine = onGun(kMagazine);
        // How far x has come from a to b, held at 0 before and 1 after. Progress 0.425 between
        // 0.35 and 0.5 gives 0.5, halfway to the pouch.
        const auto blend = [](float x, float a, float b) {
            return std::clamp((x - a) / (b - a), 0.0f, 1.0f);
        };
        // Each stage starts where the one before ended, so the hand does not jump. The gap between
        // a move's end and the next stage, such as 0.25 to 0.35, is a pause with the hand at the
        // magazine or the pouch.
        if (r < 0.35f)
            left = glm::mix(left, magazine, blend(r, 0.1f, 0.25f));
        else if (r < 0.6f)
            left = glm::mix(magazine, kPouch, blend(r, 0.35f, 0.5f));
        else if (r < 0.85f)
            left = glm::mix(kPouch, magazine, blend(r, 0.6f, 0.75f));
        else
            left = glm::mix(magazine, left, blend(r, 0.85f, 0.95f));
    }
    Reach(kShoulderL, left, {-0.35f, -1.0f, -0.1f}, kUpperArm, kForearm, pose_[B(Bone::UpperArmL)].rotation,
          pose_[B(Bone::ForearmL)].rotation);
    Reach(kShoulderR, onGun(kGrip), {0.45f, -1.0f, -0.3f}, kUpperArm, kForearm,
          pose_[B(Bone::UpperArmR)].rotation, pose_[B(Bone::ForearmR)].rotation);
    // The reach is solved with fixed shoulders and bone lengths, so the arm bones may only turn.
    for (Bone b : {Bone::UpperArmL, Bone::ForearmL, Bone::UpperArmR, Bone::ForearmR}) pose_[B(b)].offset = {};
}

void KitSoldierAnimator::PoseDead(double now) {
    const Clips& c = AllClips();
    const float t = static_cast<float>(now - (npc ? npc->diedAt() : now));
    // Started again from the stored pose each time, since blending the fall over its own result
    // would build up.
    pose_ = deathFrom_;
    // The living pose gives way to the fall within a few frames.
    c.die.Blend(t, std::clamp(t / 0.15f, 0.0f, 1.0f), pose_, engine::kAllBones);
    if (!fallHeard_ && t >= 1.0f) {
        fallHeard_ = true;
        if (audio) audio->PlayOneShot(sounds::BodyFall());
    }
    // Counts from the end of the fall plus the rest time. With the default times it starts at 1.4
    // + 5 = 6.4 s, is half done at 7.15 and complete at 7.9; a fade time of zero is held at 0.01
    // to avoid dividing by it.
    const float fade = (t - c.die.length() - bodySeconds) / std::max(fadeSeconds, 0.01f);
    if (fade > 0.0f) Fade(1.0f - fade);
}

void KitSoldierAnimator::Fade(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    std::vector<engine::MeshRenderer*> drawn;
    if (parts.model) parts.model->GetComponentsInChildren(drawn, true);
    for (auto* r : drawn) {
        // Each part fades a copy of its own: the rifle's material is every enemy's.
        auto& m = r->material();
        // Needed on the first fading call only; later calls change just the alpha.
        if (!fading_) m.SetBlend(engine::Material::Blend::Alpha);
        m.color.a = alpha;
    }
    fading_ = true;
    if (parts.shadow) parts.shadow->strength = kSoldierShadowStrength * alpha;
    // Switching the model off ends its drawing, and `faded_` stops further updates; nothing here
    // sets it back.
    if (alpha <= 0.0f && parts.model) {
        parts.model->SetActive(false);
        faded_ = true;
    }
}

void KitSoldierAnimator::Step() {
    if (!audio) return;
    auto* world = engine::Engine::Current().Find<engine::PhysicsWorld>();
    const glm::vec3 at = transform().position();
    // The ray starts 0.3 above the soldier's position, so a floor slightly higher than that is
    // still found, and reaches 0.7 below it. With no world or no hit the step sounds like
    // concrete.
    auto hit =
        world ? world->Raycast(at + glm::vec3(0, 0.3f, 0), {0, -1, 0}, 1.0f, layers::Mask(layers::Default))
              : std::nullopt;
    const Surface surface = hit && hit->object ? SurfaceOf(*hit->object) : Surface::Concrete;
    // Steps carry a third as far as shots.
    audio->PlayOneShot(sounds::Footstep(surface, stepsHeard_++), running_ > 0.5f ? 0.9f : 0.6f, 0.35f);
}

}  // namespace kit
