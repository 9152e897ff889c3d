#include "kits/world/LightBake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kits/world/Parallel.h"

namespace world {

namespace {

constexpr float kLift = 0.03f;  // rays start this far off the surface so they miss its own solid

// Directions over the upper hemisphere about +z, denser towards the pole (cosine-weighted), the
// same for every point so that the bake is smooth from vertex to vertex.
std::vector<glm::vec3> HemisphereDirections(int count) {
    std::vector<glm::vec3> out;
    const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        const float r = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        const float a = golden * static_cast<float>(i);
        out.push_back({r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1.0f - r * r))});
    }
    return out;
}

// How far a ray goes before meeting a solid or the ground, if within `reach`.
std::optional<float> Reach(const SolidField& solids, const glm::vec3& from, const glm::vec3& dir, float reach,
                           int seeThrough) {
    std::optional<float> hit = solids.Nearest(from, dir, reach, seeThrough);
    if (dir.y < -1e-6f && from.y >= 0.0f) {
        const float ground = from.y / -dir.y;
        if (ground <= reach && (!hit || ground < *hit)) hit = ground;
    }
    return hit;
}

}  // namespace

glm::vec2 LightAt(const SolidField& solids, const glm::vec3& point, const glm::vec3& normal, int seeThrough,
                  const BakeSettings& settings) {
    static const std::vector<glm::vec3> kDirections = HemisphereDirections(32);
    const glm::vec3 from = point + normal * kLift;
    // A frame about the normal, to turn the hemisphere's directions onto it.
    const glm::vec3 helper = std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 t = glm::normalize(glm::cross(helper, normal)), b = glm::cross(normal, t);
    const int rays = std::clamp(settings.occlusionRays, 1, static_cast<int>(kDirections.size()));
    const size_t stride = kDirections.size() / static_cast<size_t>(rays);
    float shut = 0.0f;
    // An upward face with nothing within reach is wholly open: no ray needed.
    const bool open = normal.y > 0.9f && !solids.AnyNear(from, settings.occlusionReach);
    for (int i = 0; i < rays && !open; ++i) {
        const glm::vec3& d = kDirections[static_cast<size_t>(i) * stride];
        const glm::vec3 dir = t * d.x + b * d.y + normal * d.z;
        if (auto hit = Reach(solids, from, dir, settings.occlusionReach, seeThrough)) {
            const float near = 1.0f - *hit / settings.occlusionReach;
            shut += 0.4f + 0.6f * near;
        }
    }
    const float ao = 1.0f - shut / static_cast<float>(rays);
    float sun = 0.0f;
    if (glm::dot(normal, settings.sunToward) > 0.0f && from.y >= 0.0f) {
        // The sun's direction and four round it: a shadow's edge fades over a little way.
        const glm::vec3 up = std::abs(settings.sunToward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 su = glm::normalize(glm::cross(up, settings.sunToward));
        const glm::vec3 sv = glm::cross(settings.sunToward, su);
        const float spread = std::tan(glm::radians(settings.sunSpread));
        const glm::vec3 sunRays[] = {settings.sunToward, settings.sunToward + su * spread,
                                     settings.sunToward - su * spread, settings.sunToward + sv * spread,
                                     settings.sunToward - sv * spread};
        const size_t count = settings.sunSpread > 0.0f ? std::size(sunRays) : 1;
        for (size_t i = 0; i < count; ++i)
            if (!solids.Blocked(from, glm::normalize(sunRays[i]), 1000.0f, seeThrough))
                sun += 1.0f / static_cast<float>(count);
    }
    return {std::clamp(ao, 0.0f, 1.0f), sun};
}

void BakeVertices(const SolidField& solids, std::span<const BakeJob> jobs, const BakeSettings& settings) {
    std::vector<size_t> starts;  // where each job's vertices begin in the one list they make together
    size_t total = 0;
    for (const auto& job : jobs) {
        starts.push_back(total);
        total += job.vertices.size();
    }
    RunInParallel(total, settings.threads, [&](size_t from, size_t to) {
        size_t job =
            static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
        for (size_t i = from; i < to; ++i) {
            while (job + 1 < starts.size() && i >= starts[job + 1]) ++job;
            const size_t k = i - starts[job];
            auto& v = jobs[job].vertices[k];
            const auto& through = jobs[job].seeThrough;
            v.light = LightAt(solids, v.position, v.normal, k < through.size() ? through[k] : -1, settings);
        }
    });
}

LightProbes LightProbes::Bake(const SolidField& solids, const glm::vec4& area, const BakeSettings& settings,
                              float spacing, float firstHeight, float layerHeight, float ceiling) {
    LightProbes probes;
    spacing = std::max(spacing, 0.5f);
    layerHeight = std::max(layerHeight, 0.5f);
    probes.origin_ = {area.x + spacing * 0.5f, firstHeight, area.y + spacing * 0.5f};
    probes.step_ = {spacing, layerHeight, spacing};
    probes.count_ = {std::max(1, static_cast<int>((area.z - area.x) / spacing)),
                     std::max(1, static_cast<int>(std::ceil(
                                     (std::min(solids.top() + 1.0f, ceiling) - firstHeight) / layerHeight)) +
                                     1),
                     std::max(1, static_cast<int>((area.w - area.y) / spacing))};
    const size_t total = static_cast<size_t>(probes.count_.x) * static_cast<size_t>(probes.count_.y) *
                         static_cast<size_t>(probes.count_.z);
    probes.light_.assign(total, glm::vec2(1.0f));
    BakeSettings coarse = settings;
    coarse.occlusionRays = std::min(settings.occlusionRays, 6);
    coarse.sunSpread = 0.0f;
    probes.open_.assign(total, 0);
    RunInParallel(total, settings.threads, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const auto x = static_cast<int>(i % static_cast<size_t>(probes.count_.x));
            const auto rest = i / static_cast<size_t>(probes.count_.x);
            const auto y = static_cast<int>(rest % static_cast<size_t>(probes.count_.y));
            const auto z = static_cast<int>(rest / static_cast<size_t>(probes.count_.y));
            const glm::vec3 p = probes.origin_ + glm::vec3(x, y, z) * probes.step_;
            if (solids.InsideAny(p)) continue;
            probes.open_[i] = 1;
            // Something moving is lit like an upward face where it stands; the probes lie 2 m apart, so a
            // few rays and one to the sun do.
            probes.light_[i] = LightAt(solids, p, {0.0f, 1.0f, 0.0f}, -1, coarse);
        }
    });
    return probes;
}

glm::vec2 LightProbes::Sample(const glm::vec3& point) const {
    if (light_.empty() || !std::isfinite(point.x + point.y + point.z)) return glm::vec2(1.0f);
    // Beyond the grid a point takes the light of its edge.
    const glm::vec3 g = glm::clamp((point - origin_) / step_, glm::vec3(0.0f), glm::vec3(count_ - 1));
    const glm::ivec3 base = glm::ivec3(glm::floor(g));
    const glm::vec3 f = g - glm::vec3(base);
    glm::vec2 sum{0.0f};
    float weight = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const glm::ivec3 c =
            glm::clamp(base + glm::ivec3(k & 1, (k >> 1) & 1, (k >> 2) & 1), glm::ivec3(0), count_ - 1);
        const size_t i =
            (static_cast<size_t>(c.z) * static_cast<size_t>(count_.y) + static_cast<size_t>(c.y)) *
                static_cast<size_t>(count_.x) +
            static_cast<size_t>(c.x);
        if (!open_[i]) continue;
        const float w = (k & 1 ? f.x : 1.0f - f.x) * ((k >> 1) & 1 ? f.y : 1.0f - f.y) *
                        ((k >> 2) & 1 ? f.z : 1.0f - f.z);
        sum += light_[i] * w;
        weight += w;
    }
    return weight > 1e-5f ? sum / weight : glm::vec2(1.0f);
}

}  // namespace world
