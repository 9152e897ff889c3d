#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// A bone's change from its rest pose, local to its parent: a turn and a shift.
struct BonePose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offset{0.0f};
};
using Pose = std::vector<BonePose>;

// The bones a pose layer touches, one bit a bone.
using BoneMask = std::uint32_t;
inline constexpr BoneMask kAllBones = ~BoneMask{0};

// Keyframed motion of a rig's bones: per bone, keys of Euler angles (degrees, about x, then y, then
// z as EulerDegrees turns) and offsets, interpolated smoothly through the keys (Catmull-Rom, wrapping
// round for a loop) and sampled at a fixed rate when the clip is made, so that playing it costs two
// look-ups a bone. Bones without keys keep their rest pose.
class AnimationClip {
public:
    struct Key {
        float time;
        glm::vec3 eulerDegrees{0.0f};
        glm::vec3 offset{0.0f};
    };
    struct Track {
        int bone;
        std::vector<Key> keys;  // in time order
    };

    AnimationClip(std::string name, float length, bool loop, int bones, const std::vector<Track>& tracks,
                  float samplesPerSecond = 30.0f);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    BoneMask keyed() const { return keyed_; }

    // The clip's pose of one bone at `time`: a loop wraps round, a clip that does not loop holds its
    // first and last poses outside its length.
    BonePose At(int bone, float time) const;
    // Moves the bones of `mask` (of those the clip keys) towards the clip's pose by `weight`, 0..1.
    void Blend(float time, float weight, Pose& pose, BoneMask mask = kAllBones) const;
    // Adds the clip's turn and shift, scaled by `weight`, on top of the pose (a flinch, a recoil).
    void Add(float time, float weight, Pose& pose, BoneMask mask = kAllBones) const;

private:
    // Where a time falls between two samples: the same for every bone of the clip.
    struct Cursor {
        size_t i, j;
        float u;
    };
    Cursor Find(float time) const;
    BonePose Sample(size_t bone, const Cursor& at) const;

    std::string name_;
    float length_;
    bool loop_;
    float rate_;
    int count_ = 0;  // samples a bone
    BoneMask keyed_ = 0;
    std::vector<std::vector<BonePose>> samples_;  // by bone; empty for bones without keys
};

// The bones of a rig: objects whose local transforms poses move. Their local transforms when the
// skeleton first poses them are their rest pose; a pose turns each from its rest turn and shifts it
// from its rest place.
class Skeleton final : public Component {
public:
    Skeleton() : Component(DataOnly{}) {}
    std::vector<GameObject*> bones;

    int boneCount() const { return static_cast<int>(bones.size()); }
    void Apply(const Pose& pose);

private:
    std::vector<BonePose> rest_;
};

}  // namespace engine
