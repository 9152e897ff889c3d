/*
 * Builds the soldier an enemy is drawn as and paints the skin it wears. BuildSoldier creates one
 * object a bone from the kBones table, hangs a shared mesh from PartMesh on each but the gun's,
 * and has BuildWeaponModel make the rifle on that one. The meshes and SoldierSkin meet only in the
 * Region constants: Add and AddHead squeeze texture coordinates into a region, and the painter
 * colours the picture by the same regions. Moving a region therefore changes both sides together.
 * Meshes and the default material are made once and shared by all soldiers.
 */
#include "kits/shooter/KitSoldier.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Skeleton.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "kits/shooter/KitPaint.h"
#include "kits/shooter/KitWeaponModels.h"

namespace kit {

namespace {

using paint::Fractal;
using paint::Smooth;

// Where each part of the kit lies in the skin picture, in mesh texture coordinates (v up).
struct Region {
    glm::vec2 low, high;
};
// The six regions tile the whole picture without gap or overlap: the uniform takes the left half,
// the face the upper right quarter, and the other four share the lower right. The painter relies
// on this when it treats whatever is left over as gear.
constexpr Region kUniform{{0.0f, 0.0f}, {0.5f, 1.0f}};
constexpr Region kFace{{0.5f, 0.5f}, {1.0f, 1.0f}};
constexpr Region kSkin{{0.5f, 0.25f}, {0.75f, 0.5f}};
constexpr Region kGloves{{0.75f, 0.25f}, {1.0f, 0.5f}};
constexpr Region kBoots{{0.5f, 0.0f}, {0.75f, 0.25f}};
constexpr Region kGear{{0.75f, 0.0f}, {1.0f, 0.25f}};

bool In(const Region& r, glm::vec2 uv) {
    // The low edge is inside and the high edge outside, so a point on a shared border belongs to
    // one region only.
    return uv.x >= r.low.x && uv.x < r.high.x && uv.y >= r.low.y && uv.y < r.high.y;
}
glm::vec2 Local(const Region& r, glm::vec2 uv) {
    // Turns a picture position into 0..1 within the region: (0.75, 0.75) in kFace becomes (0.5,
    // 0.5).
    return (uv - r.low) / (r.high - r.low);
}

const engine::Mesh& Unit(int shape) {
    static const engine::Mesh box = engine::Mesh::Box(glm::vec3(1.0f));
    static const engine::Mesh capsule = engine::Mesh::Capsule(0.5f, 1.0f, 10, 3);
    static const engine::Mesh cylinder = engine::Mesh::Cylinder(0.5f, 1.0f, 10);
    return shape == 0 ? box : shape == 1 ? capsule : cylinder;
}
constexpr int kBox = 0, kCapsule = 1, kCylinder = 2;

// Adds a unit shape scaled to `size` at `at`, its texture squeezed into the region (a little inside
// it, so that filtering never picks up the neighbouring part).
void Add(engine::Mesh& mesh, int shape, glm::vec3 at, glm::vec3 size, const Region& region) {
    // Only the vertices appended from here on are remapped; those of earlier shapes already lie in
    // their own regions.
    const size_t first = mesh.vertices.size();
    mesh.Append(Unit(shape), glm::scale(glm::translate(glm::mat4(1.0f), at), size));
    // For kGear, 0.25 wide, this is 0.01, or about 1.3 pixels of the 128 that SoldierSkin paints.
    const glm::vec2 inset = (region.high - region.low) * 0.04f;
    for (size_t i = first; i < mesh.vertices.size(); ++i) {
        auto& uv = mesh.vertices[i].uv;
        uv = glm::mix(region.low + inset, region.high - inset, glm::clamp(uv, 0.0f, 1.0f));
    }
}

// The head: its front face shows the face, the rest of it skin.
void AddHead(engine::Mesh& mesh, glm::vec3 at, glm::vec3 size) {
    const size_t first = mesh.vertices.size();
    mesh.Append(Unit(kBox), glm::scale(glm::translate(glm::mat4(1.0f), at), size));
    for (size_t i = first; i < mesh.vertices.size(); ++i) {
        auto& v = mesh.vertices[i];
        // The box is only scaled and moved, never turned, so its normals stay on the axes and this
        // picks the one side facing +z, the soldier's front.
        const Region& r = v.normal.z > 0.5f ? kFace : kSkin;
        const glm::vec2 inset = (r.high - r.low) * 0.02f;
        v.uv = glm::mix(r.low + inset, r.high - inset, glm::clamp(v.uv, 0.0f, 1.0f));
    }
}

struct BonePlace {
    const char* name;
    Bone parent;  // Bone::Count: the enemy's root
    glm::vec3 at;
};
// The rows must follow the order of Bone, and a parent must come before its children, because
// BuildSoldier looks the parent up among the bones it has already made. Each place is relative to
// the parent: the shin sits at 0.92 - 0.05 - 0.43 = 0.44 above the root. The head's object is
// named "Neck" and the hips' "Model".
constexpr BonePlace kBones[kBoneCount] = {
    {"Model", Bone::Count, {0, 0.92f, 0}},          {"Spine", Bone::Hips, {0, 0.09f, 0}},
    {"Neck", Bone::Spine, {0, 0.46f, 0}},           {"UpperArm.L", Bone::Spine, {-0.225f, 0.4f, 0}},
    {"Forearm.L", Bone::UpperArmL, {0, -0.29f, 0}}, {"UpperArm.R", Bone::Spine, {0.225f, 0.4f, 0}},
    {"Forearm.R", Bone::UpperArmR, {0, -0.29f, 0}}, {"Thigh.L", Bone::Hips, {-0.095f, -0.05f, 0}},
    {"Shin.L", Bone::ThighL, {0, -0.43f, 0}},       {"Thigh.R", Bone::Hips, {0.095f, -0.05f, 0}},
    {"Shin.R", Bone::ThighR, {0, -0.43f, 0}},       {"Gun", Bone::Spine, {0.1f, 0.28f, 0.2f}},
};

// The drawn part of each bone, in the bone's own space.
engine::Mesh PartOf(Bone bone) {
    engine::Mesh m;
    switch (bone) {
        case Bone::Hips:
            Add(m, kBox, {0, -0.02f, 0}, {0.32f, 0.2f, 0.21f}, kUniform);
            Add(m, kBox, {0, 0.07f, 0}, {0.34f, 0.05f, 0.23f}, kGear);
            break;
        case Bone::Spine:
            Add(m, kBox, {0, 0.22f, 0}, {0.36f, 0.42f, 0.2f}, kUniform);
            Add(m, kBox, {0, 0.25f, 0}, {0.39f, 0.3f, 0.25f}, kGear);
            Add(m, kBox, {-0.1f, 0.16f, 0.14f}, {0.09f, 0.1f, 0.05f}, kGear);
            Add(m, kBox, {0.1f, 0.16f, 0.14f}, {0.09f, 0.1f, 0.05f}, kGear);
            Add(m, kBox, {0, 0.44f, 0}, {0.2f, 0.05f, 0.14f}, kUniform);
            break;
        case Bone::Head:
            Add(m, kCylinder, {0, 0.02f, 0}, {0.1f, 0.1f, 0.1f}, kSkin);
            AddHead(m, {0, 0.14f, 0.01f}, {0.18f, 0.22f, 0.2f});
            Add(m, kCapsule, {0, 0.27f, -0.005f}, {0.25f, 0.2f, 0.27f}, kGear);
            break;
        case Bone::UpperArmL:
        case Bone::UpperArmR:
            // The shoulder pad shifts outwards, so its sign follows the side; the rest of the arm
            // is the same left and right.
            Add(m, kBox, {bone == Bone::UpperArmL ? -0.01f : 0.01f, -0.02f, 0}, {0.12f, 0.1f, 0.14f}, kGear);
            Add(m, kCapsule, {0, -0.14f, 0}, {0.11f, 0.31f, 0.11f}, kUniform);
            break;
        case Bone::ForearmL:
        case Bone::ForearmR:
            Add(m, kCapsule, {0, -0.12f, 0}, {0.094f, 0.27f, 0.094f}, kUniform);
            Add(m, kCapsule, {0, -0.3f, 0.01f}, {0.07f, 0.1f, 0.06f}, kGloves);
            break;
        case Bone::ThighL:
        case Bone::ThighR:
            Add(m, kCapsule, {0, -0.2f, 0}, {0.15f, 0.46f, 0.15f}, kUniform);
            Add(m, kBox, {0, -0.41f, 0.07f}, {0.1f, 0.1f, 0.04f}, kGear);
            break;
        case Bone::ShinL:
        case Bone::ShinR:
            Add(m, kCapsule, {0, -0.19f, 0}, {0.116f, 0.38f, 0.116f}, kUniform);
            // The sole lies 0.37 + 0.065 = 0.435 below the shin bone, which is itself 0.44 above
            // the root, so an unposed soldier stands with its feet at the root's height. A change
            // to leg lengths in kBones has to keep this sum.
            Add(m, kBox, {0, -0.37f, 0.04f}, {0.11f, 0.13f, 0.26f}, kBoots);
            break;
        case Bone::Gun:
        case Bone::Count:
            break;
    }
    m.name = std::string("soldier ") + kBones[static_cast<size_t>(bone)].name;
    return m;
}

const engine::MeshRef& PartMesh(Bone bone) {
    // The first call builds the meshes of all bones in Bone order, so the bone's number is the
    // index. The gun's entry is an empty mesh that keeps the numbering whole.
    static const auto meshes = [] {
        std::vector<engine::MeshRef> all;
        for (int b = 0; b < kBoneCount; ++b) all.push_back(engine::MakeMesh(PartOf(static_cast<Bone>(b))));
        return all;
    }();
    return meshes[static_cast<size_t>(bone)];
}

const engine::MaterialRef& DefaultSkin() {
    // New soldiers all share this one material, so a change made to it shows on each of them that
    // still wears it.
    static const engine::MaterialRef material = [] {
        auto m = engine::MakeMaterial(
            glm::vec4(1.0f), SoldierSkin("soldier", {0.3f, 0.33f, 0.22f}, {0.22f, 0.24f, 0.17f}, 0.5f));
        m->name = "soldier";
        m->specular = 0.1f;
        return m;
    }();
    return material;
}

}  // namespace

engine::TextureRef SoldierSkin(std::string name, const glm::vec3& uniform, const glm::vec3& pattern,
                               float seed) {
    // A skin tone and a gear colour of its own for every seed.
    const float tone = std::fmod(seed * 0.37f, 1.0f);
    const glm::vec3 skin = glm::mix(glm::vec3(0.85f, 0.66f, 0.52f), glm::vec3(0.45f, 0.3f, 0.2f), tone);
    const glm::vec3 gear = glm::mix(uniform, glm::vec3(0.18f, 0.19f, 0.15f), 0.55f);
    return paint::Texture(std::move(name), 128, 128, [=](float u, float tv) {
        // The painter gets v from the top of the picture, while the regions count it from the
        // bottom.
        const glm::vec2 uv{u, 1.0f - tv};
        if (In(kUniform, uv)) {
            const glm::vec2 p = Local(kUniform, uv);
            // The region is twice as tall as it is wide, so the doubled vertical scale keeps the
            // blotches from stretching. Noise above 0.52 takes the pattern colour, the rest the
            // uniform's.
            const float blot = Fractal(p.x * 5.0f, p.y * 10.0f, 3, seed);
            // Another seed gives the weave its own noise field, so the grain doesn't follow the
            // blotches. It darkens the cloth by at most 8 percent.
            const float weave = 0.92f + 0.08f * Fractal(p.x * 60.0f, p.y * 120.0f, 1, seed + 5.0f);
            return glm::vec4((blot > 0.52f ? pattern : uniform) * weave, 1.0f);
        }
        if (In(kFace, uv)) {
            const glm::vec2 p = Local(kFace, uv);
            glm::vec3 c = skin * (0.92f + 0.08f * Fractal(p.x * 20.0f, p.y * 20.0f, 2, seed));
            // Stubble on the jaw, brows, eyes, the shade under the nose and the mouth.
            c *= 1.0f - 0.25f * Smooth(0.42f, 0.2f, p.y) * Smooth(0.5f, 0.3f, std::abs(p.x - 0.5f));
            for (const float ex : {0.3f, 0.7f}) {
                // Stretching the vertical distance by 2.2 flattens the circle: the eye reaches
                // 0.09 to each side but only about 0.04 up and down, which leaves it clear of the
                // brow.
                const float eye = glm::length((p - glm::vec2(ex, 0.58f)) * glm::vec2(1.0f, 2.2f));
                if (eye < 0.09f)
                    c = eye < 0.04f ? glm::vec3(0.08f, 0.06f, 0.05f) : glm::vec3(0.85f, 0.83f, 0.8f);
                if (std::abs(p.y - 0.68f) < 0.025f && std::abs(p.x - ex) < 0.12f) c = skin * 0.35f;
            }
            if (std::abs(p.x - 0.5f) < 0.05f && p.y > 0.38f && p.y < 0.52f) c *= 0.85f;
            if (std::abs(p.y - 0.28f) < 0.018f && std::abs(p.x - 0.5f) < 0.14f)
                c = glm::vec3(0.35f, 0.15f, 0.12f);
            return glm::vec4(c, 1.0f);
        }
        if (In(kSkin, uv)) return glm::vec4(skin * 0.95f, 1.0f);
        if (In(kGloves, uv))
            return glm::vec4(
                glm::vec3(0.1f, 0.09f, 0.08f) * (0.85f + 0.3f * Fractal(u * 40, tv * 40, 1, seed)), 1.0f);
        if (In(kBoots, uv)) {
            const glm::vec2 p = Local(kBoots, uv);
            return glm::vec4(p.y < 0.2f ? glm::vec3(0.05f) : glm::vec3(0.12f, 0.1f, 0.08f), 1.0f);
        }
        // Gear: webbing straps across a darker shade of the uniform.
        const glm::vec2 p = Local(kGear, uv);
        // Six bands run up the gear, the lowest 15 percent of each darkened as a strap: p.y of
        // 0.02 gives 0.12, a strap, and 0.1 gives 0.6, plain.
        const float strap = std::fmod(p.y * 6.0f, 1.0f) < 0.15f ? 0.75f : 1.0f;
        return glm::vec4(gear * strap * (0.9f + 0.1f * Fractal(p.x * 30, p.y * 30, 1, seed)), 1.0f);
    });
}

SoldierParts BuildSoldier(engine::GameObject& root) {
    auto& scene = root.scene();
    SoldierParts parts;
    auto& skeleton = [&]() -> engine::Skeleton& {
        std::vector<engine::GameObject*> bones(kBoneCount, nullptr);
        for (int b = 0; b < kBoneCount; ++b) {
            const BonePlace& place = kBones[static_cast<size_t>(b)];
            auto* parent = place.parent == Bone::Count ? &root : bones[static_cast<size_t>(place.parent)];
            auto& bone = scene.CreateObject(place.name, parent);
            // Each part takes the root's layer as it is now; a later change to the root's layer is
            // not passed on here.
            bone.SetLayer(root.layer());
            bone.transform().localPosition = place.at;
            bones[static_cast<size_t>(b)] = &bone;
            // The gun's bone gets no renderer of its own, as the weapon model built under it does
            // the drawing.
            if (static_cast<Bone>(b) == Bone::Gun) continue;
            auto& renderer = bone.AddComponent<engine::MeshRenderer>();
            renderer.mesh = PartMesh(static_cast<Bone>(b));
            renderer.sharedMaterial = DefaultSkin();
        }
        // The skeleton sits on the hips and keeps the bones in Bone order, so they can be found by
        // casting a Bone to an index, as the gun's is below.
        auto& s = bones[0]->AddComponent<engine::Skeleton>();
        s.bones = std::move(bones);
        return s;
    }();
    parts.skeleton = &skeleton;
    parts.model = skeleton.bones[0];
    // Not null, since the loop gave the hips a renderer.
    parts.skin = parts.model->GetComponent<engine::MeshRenderer>();
    auto& gunBone = *skeleton.bones[static_cast<size_t>(Bone::Gun)];
    const WeaponModel gun = BuildWeaponModel(gunBone, 5, false, false);
    gun.root->SetName("Rifle");
    parts.gun = gun.root;
    parts.muzzle = gun.muzzle;
    return parts;
}

}  // namespace kit
