/*
 * Turns keyframed bone tracks into evenly spaced samples and uses them to pose a skeleton. The
 * AnimationClip constructor does the spline work once, so playback only looks up two neighbouring
 * samples and mixes them. Find turns a time into that pair, Sample reads it for one bone, and
 * Blend or Add puts the result into a Pose. Skeleton::Apply then lays the finished pose over the
 * bones' rest transforms.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slopes there.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Normalised linear blend: close enough to a slerp for the small steps between samples and poses.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    // q and -q are the same rotation, so the sign is flipped where needed to blend along the
    // shorter way.
    const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + target * t);
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop, int bones,
                             const std::vector<Track>& tracks, float samplesPerSecond)
    : name_(std::move(name)), length_(std::max(length, 1e-3f)), loop_(loop), rate_(samplesPerSecond) {
    samples_.resize(static_cast<size_t>(std::max(bones, 0)));
    // One extra sample covers the end: 1 s at 30 per second gives 31, numbered 0 to 30.
    const int count = count_ = static_cast<int>(std::ceil(length_ * rate_)) + 1;
    for (const Track& track : tracks) {
        if (track.bone < 0 || track.bone >= bones || track.keys.empty()) continue;
        // A bone is marked only when it gets samples, which lets Blend and Add call Sample without
        // checking for an empty list.
        keyed_ |= BoneMask{1} << track.bone;
        const auto& keys = track.keys;
        const int n = static_cast<int>(keys.size());
        // The key before `i` and after it, wrapping round a loop and repeating the ends otherwise.
        auto key = [&](int i) -> const Key& {
            if (loop_) return keys[static_cast<size_t>(((i % n) + n) % n)];
            return keys[static_cast<size_t>(std::clamp(i, 0, n - 1))];
        };
        auto& out = samples_[static_cast<size_t>(track.bone)];
        out.resize(static_cast<size_t>(count));
        for (int s = 0; s < count; ++s) {
            const float t = std::min(static_cast<float>(s) / rate_, length_);
            int i = 0;  // the last key at or before t
            while (i + 1 < n && keys[static_cast<size_t>(i + 1)].time <= t) ++i;
            const Key& a = keys[static_cast<size_t>(i)];
            const bool wraps = loop_ && i + 1 >= n;
            const Key& b = key(i + 1);
            // Past a loop's last key, the next one is the first key a period later. With keys at 0
            // and 0.8 in a 1 s loop, t = 0.9 has a span of 0.2 and u = 0.5.
            const float end = wraps ? keys[0].time + length_ : b.time;
            const float span = end - a.time;
            // Keys at the same time would divide by zero, so they give 0. The clamp holds the
            // first key for times before it.
            const float u = span > 1e-6f ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
            const glm::vec3 euler = CatmullRom(key(i - 1).eulerDegrees, a.eulerDegrees, b.eulerDegrees,
                                               key(i + 2).eulerDegrees, u);
            const glm::vec3 offset = CatmullRom(key(i - 1).offset, a.offset, b.offset, key(i + 2).offset, u);
            out[static_cast<size_t>(s)] = {EulerDegrees(euler.x, euler.y, euler.z), offset};
        }
    }
}

AnimationClip::Cursor AnimationClip::Find(float time) const {
    // Works in samples. At 30 per second, 2.25 s into a 1 s loop is 67.5 - 2 x 30 = 7.5: samples 7
    // and 8, halfway. Because of floor, negative times wrap forwards as well.
    const float period = length_ * rate_;
    float f = time * rate_;
    if (loop_)
        f -= std::floor(f / period) * period;
    else
        f = std::clamp(f, 0.0f, period);
    const auto last = static_cast<size_t>(std::max(count_ - 1, 0));
    const auto i = std::min(static_cast<size_t>(f), last);
    return {i, std::min(i + 1, last), f - static_cast<float>(i)};
}

// Does no checks: the bone must have samples, which At tests directly and Blend and Add ensure
// through keyed_.
BonePose AnimationClip::Sample(size_t bone, const Cursor& at) const {
    const auto& s = samples_[bone];
    return {Nlerp(s[at.i].rotation, s[at.j].rotation, at.u), glm::mix(s[at.i].offset, s[at.j].offset, at.u)};
}

BonePose AnimationClip::At(int bone, float time) const {
    if (bone < 0 || bone >= static_cast<int>(samples_.size()) || samples_[static_cast<size_t>(bone)].empty())
        return {};
    return Sample(static_cast<size_t>(bone), Find(time));
}

void AnimationClip::Blend(float time, float weight, Pose& pose, BoneMask mask) const {
    // Zero weight leaves the pose alone, and full weight replaces the bone outright. Bones without
    // keys keep what the pose already holds.
    if (weight <= 0.0f) return;
    weight = std::min(weight, 1.0f);
    mask &= keyed_;
    const Cursor at = Find(time);
    for (size_t b = 0; b < pose.size() && b < samples_.size(); ++b) {
        if (!((mask >> b) & 1u)) continue;
        const BonePose p = Sample(b, at);
        if (weight >= 1.0f) {
            pose[b] = p;
            continue;
        }
        pose[b].rotation = Nlerp(pose[b].rotation, p.rotation, weight);
        pose[b].offset = glm::mix(pose[b].offset, p.offset, weight);
    }
}

void AnimationClip::Add(float time, float weight, Pose& pose, BoneMask mask) const {
    if (weight <= 0.0f) return;
    mask &= keyed_;
    const Cursor at = Find(time);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    for (size_t b = 0; b < pose.size() && b < samples_.size(); ++b) {
        if (!((mask >> b) & 1u)) continue;
        const BonePose p = Sample(b, at);
        // The clip's rotation is scaled by blending from no rotation, then applied on top of the
        // pose. Its weight stops at 1, while the offset uses the full weight.
        pose[b].rotation = glm::normalize(pose[b].rotation * Nlerp(none, p.rotation, std::min(weight, 1.0f)));
        pose[b].offset += p.offset * weight;
    }
}

void Skeleton::Apply(const Pose& pose) {
    // The rest pose is taken from the bones as they stand, so they must not be posed yet. A null
    // bone gets a default entry to keep the indices aligned.
    if (rest_.size() != bones.size()) {
        rest_.clear();
        for (auto* bone : bones)
            rest_.push_back(bone ? BonePose{bone->transform().localRotation, bone->transform().localPosition}
                                 : BonePose{});
    }
    for (size_t b = 0; b < bones.size() && b < pose.size(); ++b) {
        if (!bones[b]) continue;
        auto& t = bones[b]->transform();
        // Starts from the rest pose every time, so repeated calls do not add up.
        t.localRotation = rest_[b].rotation * pose[b].rotation;
        t.localPosition = rest_[b].offset + pose[b].offset;
    }
}

}  // namespace engine
