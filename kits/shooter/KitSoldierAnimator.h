#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kits/shooter/KitSoldier.h"

namespace engine {
class Animator;
class AudioSource;
class MeshRenderer;
class NavMeshAgent;
class PointLight;
}  // namespace engine

namespace kit {

class KitNpc;

// Poses an enemy's soldier rig every frame from what its behaviour and its animator say, blending
// keyframed clips: idle, walk and run by its speed over the ground (their strides in step, each foot
// heard as it lands), crouched in cover, the rifle raised to the shoulder and the body turned up or
// down to the player while "AnimState" is 3 or "Attack" is set, a kick at every shot (with the
// muzzle's flash of light), the rifle tilted for a reload, a flinch when hit, and the fall when
// "AnimState" turns 4. Both hands stay on the rifle (two-bone reaching), the left one going to the
// pouches during a reload. A body lies where it fell for `bodySeconds`, then fades away over
// `fadeSeconds`; only its drawing goes, the enemy object stays. Soldiers out of the main camera's view
// are not posed; in view, the layers ease every frame and the pose is worked out every frame within
// `kEveryFrameWithin` metres of the camera, every other frame within `kEveryOtherFrameWithin` and every
// fourth beyond. The pose is drawing only: the enemy's hit boxes and its sight do not follow it.
class KitSoldierAnimator final : public engine::Component {
public:
    static constexpr float kEveryFrameWithin = 30.0f;
    static constexpr float kEveryOtherFrameWithin = 60.0f;
    // How many frames apart a soldier in view at that distance is posed.
    static int PoseEvery(float distance);

    float bodySeconds = 5.0f;
    float fadeSeconds = 1.5f;

    SoldierParts parts;
    KitNpc* npc = nullptr;
    engine::Animator* animator = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::AudioSource* audio = nullptr;  // footsteps and the body's fall

    // How much of each layer shows now, 0..1.
    float aiming() const { return aim_; }
    float crouching() const { return crouch_; }
    bool fadedAway() const { return faded_; }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    // Whether the pose is worth working out this frame: out of the main camera's view it is not, and
    // in view a far soldier waits for its turn (its stride and footsteps go on regardless).
    enum class Turn { OutOfView, NotYet, Now };
    Turn PoseTurn();
    float Speed() const;
    void Ease(float dt);
    void Stride(float dt);
    void PoseAlive(double now);
    void PoseDead(double now);
    void ReachWithArms(const engine::Pose& pose);
    void Step();
    void Fade(float alpha);

    engine::Pose pose_;
    engine::Pose deathFrom_;
    engine::PointLight* flash_ = nullptr;
    engine::Handle<engine::Component> camera_;
    int frame_ = 0;
    float coneFov_ = -1.0f,
          coneCos_ = 0.0f;  // the view cone's cosine, for the field of view it was worked for
    float phase_ = 0.0f;    // of the stride, in cycles
    float moving_ = 0.0f, running_ = 0.0f, aim_ = 0.0f, crouch_ = 0.0f, reload_ = 0.0f;
    int stepsHeard_ = 0;
    bool fallHeard_ = false;
    bool faded_ = false;
    bool fading_ = false;
};

}  // namespace kit
