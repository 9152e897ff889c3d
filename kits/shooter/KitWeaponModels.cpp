/*
 * Builds weapon models out of boxes, cylinders and capsules, with painted materials and no model
 * files. A slot number picks a list of pieces, hands are added on request, and MeshesOf merges the
 * pieces into one mesh for each pair of moving part and finish. Those meshes are kept with the
 * engine, and BuildWeaponModel hangs them on new scene objects while CardViewOfSlot measures them
 * to place a camera. LookOfSlot holds the matching figures for muzzle, ejection, hand position and
 * recoil, so a change to a gun's pieces usually needs a change in its row there.
 */
#include "kits/shooter/KitWeaponModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "kits/shooter/KitPaint.h"
#include "kits/shooter/KitWeaponStats.h"

namespace kit {

namespace {

using paint::Fractal;
using paint::Noise;

// The order is that of the rows of kLooks in MakeFinish, which is indexed by this value. Count is
// no finish: it sizes the material array in FinishMaterial and has to stay last.
enum class Finish { Steel, Polymer, Wood, Tan, Olive, Brass, Blade, Glove, Sleeve, Lens, Count };
enum class Shape { Box, Cylinder, Capsule };
// The order is that of kNames in BuildWeaponModel. Body stands for the model's root; the other
// parts get an object of their own, so they can move apart from it.
enum class Part { Body, Magazine, Slide, LeftHand };

// One piece of a model: a box, a cylinder along z or a capsule along z, of full size `size`, turned by
// `turn` (degrees about x, y, z) about its centre `at`.
struct Piece {
    Shape shape;
    Finish finish;
    glm::vec3 at;
    glm::vec3 size;
    glm::vec3 turn{0.0f};
    Part part = Part::Body;
};

// Short names that keep the piece tables readable; K is the capsule, since C is the cylinder.
// Glove and Sleeve get theirs inside Hands.
constexpr Shape B = Shape::Box, C = Shape::Cylinder, K = Shape::Capsule;
constexpr Finish St = Finish::Steel, Po = Finish::Polymer, Wo = Finish::Wood, Ta = Finish::Tan,
                 Ol = Finish::Olive, Br = Finish::Brass, Bl = Finish::Blade, Le = Finish::Lens;
constexpr Part Mag = Part::Magazine, Sl = Part::Slide;

// Pieces shared by long guns: a grip below the receiver, a trigger and its guard.
void AddGrip(std::vector<Piece>& p, Finish finish, float z, float tilt = -18.0f) {
    // The trigger and its guard are placed relative to the grip's z, so moving the grip takes them
    // along. Only the grip itself uses `finish` and `tilt`; the other two stay steel.
    p.push_back({B, finish, {0, -0.072f, z}, {0.03f, 0.1f, 0.045f}, {tilt, 0, 0}});
    p.push_back({B, St, {0, -0.052f, z + 0.065f}, {0.01f, 0.008f, 0.07f}});
    p.push_back({B, St, {0, -0.04f, z + 0.07f}, {0.006f, 0.025f, 0.006f}, {10, 0, 0}});
}

// No piece names a part, so all of it belongs to Body and the built model has neither magazine nor
// slide.
std::vector<Piece> Knife() {
    return {{B, Bl, {0, 0.0f, 0.1f}, {0.004f, 0.03f, 0.14f}},
            {B, Bl, {0, 0.006f, 0.185f}, {0.004f, 0.02f, 0.045f}, {-22, 0, 0}},
            {B, St, {0, 0.016f, 0.075f}, {0.006f, 0.005f, 0.09f}},
            {B, St, {0, 0.0f, 0.025f}, {0.014f, 0.05f, 0.01f}},
            {C, Po, {0, 0.0f, -0.035f}, {0.026f, 0.03f, 0.11f}},
            {B, St, {0, 0.0f, -0.095f}, {0.02f, 0.026f, 0.012f}}};
}

// The barrel's end piece is centred at z 0.59 and 0.05 long, so it ends at 0.615; the muzzle in
// LookOfSlot sits just past it at 0.62. Lengthening the barrel means moving that point too.
std::vector<Piece> Rifle() {
    std::vector<Piece> p = {{B, St, {0, 0.035f, 0.03f}, {0.046f, 0.05f, 0.24f}},
                            {B, St, {0, -0.01f, 0.0f}, {0.042f, 0.05f, 0.16f}},
                            {B, St, {0, -0.04f, 0.07f}, {0.044f, 0.04f, 0.07f}},
                            {B, Po, {0, 0.032f, 0.27f}, {0.054f, 0.054f, 0.22f}},
                            {B, St, {0, 0.066f, 0.15f}, {0.022f, 0.012f, 0.46f}},
                            {C, St, {0, 0.032f, 0.47f}, {0.02f, 0.02f, 0.2f}},
                            {B, St, {0, 0.048f, 0.40f}, {0.024f, 0.03f, 0.02f}},
                            {B, St, {0, 0.085f, 0.40f}, {0.006f, 0.04f, 0.01f}},
                            {C, St, {0, 0.032f, 0.59f}, {0.026f, 0.026f, 0.05f}},
                            {B, St, {0, 0.085f, -0.06f}, {0.03f, 0.03f, 0.03f}},
                            {C, St, {0, 0.02f, -0.16f}, {0.03f, 0.03f, 0.14f}},
                            {B, Po, {0, 0.005f, -0.27f}, {0.042f, 0.08f, 0.13f}},
                            {B, St, {0, 0.062f, -0.09f}, {0.03f, 0.01f, 0.03f}},
                            {B, Po, {0.024f, 0.035f, 0.03f}, {0.003f, 0.02f, 0.05f}},
                            {B, St, {0, -0.11f, 0.075f}, {0.028f, 0.13f, 0.062f}, {12, 0, 0}, Mag}};
    AddGrip(p, Po, -0.06f);
    return p;
}

// The sights and the front lens are tagged as slide, so they run back together with it. The
// slide's front face is at z 0.06 + 0.095 = 0.155 and the lens spans 0.1555 to 0.1575, just in
// front, where the slide does not hide it.
std::vector<Piece> Pistol() {
    return {{B, St, {0, 0.03f, 0.06f}, {0.028f, 0.032f, 0.19f}, {}, Sl},
            {B, St, {0, 0.05f, 0.145f}, {0.005f, 0.009f, 0.006f}, {}, Sl},
            {B, St, {0, 0.05f, -0.025f}, {0.02f, 0.009f, 0.006f}, {}, Sl},
            {B, Le, {0, 0.032f, 0.1565f}, {0.011f, 0.011f, 0.002f}, {}, Sl},
            {B, Po, {0, 0.0f, 0.07f}, {0.026f, 0.025f, 0.15f}},
            {B, Po, {0, -0.055f, -0.005f}, {0.028f, 0.1f, 0.045f}, {-15, 0, 0}},
            {B, Po, {0, -0.026f, 0.045f}, {0.01f, 0.008f, 0.05f}},
            {B, St, {0, -0.018f, 0.04f}, {0.006f, 0.02f, 0.006f}, {10, 0, 0}},
            {B, St, {0, -0.108f, -0.019f}, {0.026f, 0.012f, 0.042f}, {-15, 0, 0}, Mag},
            {B, St, {0, -0.07f, -0.009f}, {0.02f, 0.07f, 0.03f}, {-15, 0, 0}, Mag}};
}

// The two thin rods at x 0.018 and -0.018 carry the stock's end plate. Only the long tilted box is
// tagged as magazine, and nothing is tagged as slide.
std::vector<Piece> Smg() {
    std::vector<Piece> p = {{C, St, {0, 0.03f, 0.05f}, {0.05f, 0.05f, 0.3f}},
                            {B, Po, {0, 0.012f, 0.16f}, {0.05f, 0.05f, 0.12f}},
                            {C, St, {0, 0.03f, 0.25f}, {0.018f, 0.018f, 0.08f}},
                            {B, St, {0, 0.068f, 0.18f}, {0.03f, 0.03f, 0.015f}},
                            {C, St, {0, 0.068f, -0.06f}, {0.025f, 0.025f, 0.02f}},
                            {C, St, {0, 0.06f, 0.14f}, {0.016f, 0.016f, 0.14f}},
                            {C, St, {0.018f, 0.02f, -0.17f}, {0.008f, 0.008f, 0.2f}},
                            {C, St, {-0.018f, 0.02f, -0.17f}, {0.008f, 0.008f, 0.2f}},
                            {B, Po, {0, 0.005f, -0.27f}, {0.05f, 0.08f, 0.02f}},
                            {B, St, {0, -0.09f, 0.08f}, {0.022f, 0.13f, 0.04f}, {15, 0, 0}, Mag}};
    AddGrip(p, Po, -0.04f, -15.0f);
    return p;
}

// The wooden fore-end is tagged as slide, so it is what moves when the slide does. The magazine is
// one small brass cylinder below the receiver, in place of a box.
std::vector<Piece> Shotgun() {
    std::vector<Piece> p = {{B, St, {0, 0.02f, 0.02f}, {0.045f, 0.06f, 0.2f}},
                            {C, St, {0, 0.04f, 0.36f}, {0.024f, 0.024f, 0.48f}},
                            {C, St, {0, 0.008f, 0.3f}, {0.022f, 0.022f, 0.36f}},
                            {B, St, {0, 0.058f, 0.59f}, {0.006f, 0.006f, 0.006f}},
                            {B, Wo, {0, -0.02f, -0.27f}, {0.045f, 0.09f, 0.3f}, {6, 0, 0}},
                            {B, Wo, {0, 0.006f, 0.27f}, {0.046f, 0.042f, 0.14f}, {}, Sl},
                            {C, Br, {0, -0.035f, 0.1f}, {0.018f, 0.018f, 0.06f}, {}, Mag}};
    AddGrip(p, Wo, -0.08f, -25.0f);
    return p;
}

// Two boxes tilted by 10 and 28 degrees make up the curved magazine. Both carry the Mag tag, so
// they move as one object.
std::vector<Piece> Ak() {
    std::vector<Piece> p = {{B, St, {0, 0.025f, 0.02f}, {0.045f, 0.06f, 0.26f}},
                            {B, St, {0, 0.06f, -0.01f}, {0.04f, 0.015f, 0.2f}},
                            {B, Wo, {0, 0.02f, 0.25f}, {0.05f, 0.045f, 0.17f}},
                            {C, Wo, {0, 0.056f, 0.23f}, {0.03f, 0.03f, 0.15f}},
                            {C, St, {0, 0.025f, 0.44f}, {0.018f, 0.018f, 0.22f}},
                            {B, St, {0, 0.06f, 0.53f}, {0.012f, 0.045f, 0.015f}},
                            {C, St, {0, 0.025f, 0.57f}, {0.026f, 0.026f, 0.045f}},
                            {B, St, {0, 0.07f, 0.12f}, {0.03f, 0.02f, 0.04f}},
                            {B, Wo, {0, -0.015f, -0.26f}, {0.04f, 0.08f, 0.26f}, {8, 0, 0}},
                            {B, St, {0, -0.08f, 0.08f}, {0.028f, 0.08f, 0.065f}, {10, 0, 0}, Mag},
                            {B, St, {0, -0.15f, 0.1f}, {0.028f, 0.08f, 0.06f}, {28, 0, 0}, Mag}};
    AddGrip(p, Wo, -0.07f, -20.0f);
    return p;
}

std::vector<Piece> Sniper() {
    std::vector<Piece> p = {{C, St, {0, 0.03f, 0.02f}, {0.035f, 0.035f, 0.22f}},
                            {C, St, {0, 0.03f, 0.42f}, {0.02f, 0.02f, 0.58f}},
                            {C, St, {0, 0.03f, 0.73f}, {0.03f, 0.03f, 0.05f}},
                            {C, Po, {0, 0.095f, 0.03f}, {0.032f, 0.032f, 0.26f}},
                            {C, Po, {0, 0.095f, 0.17f}, {0.048f, 0.048f, 0.06f}},
                            {C, Po, {0, 0.095f, -0.11f}, {0.04f, 0.04f, 0.05f}},
                            {C, Po, {0, 0.125f, 0.03f}, {0.02f, 0.02f, 0.025f}, {90, 0, 0}},
                            {B, St, {0, 0.065f, -0.03f}, {0.02f, 0.04f, 0.015f}},
                            {B, St, {0, 0.065f, 0.09f}, {0.02f, 0.04f, 0.015f}},
                            {B, Le, {0, 0.095f, 0.201f}, {0.04f, 0.04f, 0.002f}},
                            {B, Le, {0, 0.095f, -0.136f}, {0.032f, 0.032f, 0.002f}},
                            {B, Ol, {0, 0.0f, 0.25f}, {0.05f, 0.05f, 0.25f}},
                            {B, Ol, {0, -0.02f, -0.02f}, {0.05f, 0.07f, 0.2f}},
                            {B, Ol, {0, -0.025f, -0.28f}, {0.045f, 0.1f, 0.22f}},
                            {C, St, {0.035f, 0.03f, -0.04f}, {0.01f, 0.01f, 0.05f}, {0, 90, 0}, Sl},
                            {B, St, {0.062f, 0.03f, -0.04f}, {0.018f, 0.018f, 0.018f}, {}, Sl},
                            {B, St, {0, -0.045f, 0.04f}, {0.03f, 0.04f, 0.07f}, {}, Mag}};
    AddGrip(p, Ol, -0.1f, -25.0f);
    return p;
}

// The olive box and the brass piece above it are both tagged as magazine, so they leave together.
// Having two finishes, they become two meshes under one Magazine object.
std::vector<Piece> MachineGun() {
    std::vector<Piece> p = {{B, St, {0, 0.03f, 0.0f}, {0.06f, 0.075f, 0.3f}},
                            {B, St, {0, 0.075f, 0.02f}, {0.055f, 0.02f, 0.16f}},
                            {B, Po, {0, 0.03f, 0.22f}, {0.06f, 0.05f, 0.14f}},
                            {C, St, {0, 0.035f, 0.45f}, {0.03f, 0.03f, 0.32f}},
                            {B, St, {0, 0.1f, 0.3f}, {0.015f, 0.02f, 0.1f}},
                            {C, St, {0.015f, 0.0f, 0.45f}, {0.01f, 0.01f, 0.18f}},
                            {C, St, {-0.015f, 0.0f, 0.45f}, {0.01f, 0.01f, 0.18f}},
                            {B, St, {0, 0.07f, 0.58f}, {0.008f, 0.04f, 0.01f}},
                            {C, St, {0, 0.035f, 0.63f}, {0.035f, 0.035f, 0.06f}},
                            {B, Po, {0, 0.0f, -0.27f}, {0.05f, 0.09f, 0.18f}},
                            {B, Ol, {-0.02f, -0.09f, 0.08f}, {0.07f, 0.09f, 0.09f}, {}, Mag},
                            {B, Br, {-0.04f, 0.04f, 0.04f}, {0.02f, 0.012f, 0.06f}, {}, Mag}};
    AddGrip(p, Po, -0.08f);
    return p;
}

// The sight block ends at z 0.03 and its lens spans 0.03 to 0.032, so the lens lies on the front
// face. The lens is centred at y 0.1, which matches the -0.1 of this slot's aimed position.
std::vector<Piece> BattleRifle() {
    std::vector<Piece> p = {{B, Ta, {0, 0.03f, 0.03f}, {0.05f, 0.065f, 0.28f}},
                            {B, St, {0, 0.07f, 0.08f}, {0.022f, 0.012f, 0.4f}},
                            {B, Ta, {0, 0.03f, 0.28f}, {0.056f, 0.058f, 0.2f}},
                            {C, St, {0, 0.03f, 0.48f}, {0.022f, 0.022f, 0.22f}},
                            {C, St, {0, 0.03f, 0.61f}, {0.03f, 0.03f, 0.06f}},
                            {B, Po, {0, 0.097f, 0.0f}, {0.04f, 0.04f, 0.06f}},
                            {B, Le, {0, 0.1f, 0.031f}, {0.03f, 0.025f, 0.002f}},
                            {B, Ta, {0, 0.01f, -0.25f}, {0.045f, 0.07f, 0.18f}},
                            {B, St, {0, -0.1f, 0.08f}, {0.03f, 0.11f, 0.07f}, {}, Mag}};
    AddGrip(p, Po, -0.06f);
    return p;
}

// The thick steel cylinder is tagged as magazine, so it is the part a reload can move. Nothing is
// tagged as slide, so the model's slide stays null although LookOfSlot classes the slot as a
// pistol.
std::vector<Piece> Magnum() {
    return {{C, St, {0, 0.035f, 0.12f}, {0.02f, 0.02f, 0.16f}},
            {B, St, {0, 0.05f, 0.12f}, {0.012f, 0.012f, 0.16f}},
            {B, St, {0, 0.02f, -0.005f}, {0.024f, 0.05f, 0.09f}},
            {B, St, {0, 0.05f, -0.05f}, {0.008f, 0.02f, 0.015f}},
            {B, Wo, {0, -0.045f, -0.045f}, {0.03f, 0.09f, 0.04f}, {-20, 0, 0}},
            {B, St, {0, 0.06f, 0.19f}, {0.005f, 0.012f, 0.01f}},
            {B, St, {0, -0.02f, 0.03f}, {0.01f, 0.008f, 0.04f}},
            {C, St, {0, 0.025f, 0.02f}, {0.042f, 0.042f, 0.045f}, {}, Mag}};
}

// Built around the origin and standing upright: pieces have their length along z, so the turn of
// 90 degrees about x sets the body and its cap vertical. The cap spans y 0.042 to 0.062 and
// overlaps the body's top at 0.0475, which leaves no gap.
std::vector<Piece> Grenade() {
    return {{K, Ol, {0, 0, 0}, {0.062f, 0.062f, 0.095f}, {90, 0, 0}},
            {C, St, {0, 0.052f, 0}, {0.02f, 0.02f, 0.02f}, {90, 0, 0}},
            {B, St, {0.014f, 0.03f, 0}, {0.006f, 0.06f, 0.016f}, {0, 0, -15}},
            {C, St, {-0.022f, 0.056f, 0}, {0.02f, 0.02f, 0.003f}, {0, 90, 0}}};
}

// Slot numbers here are the row numbers of kLooks in LookOfSlot, so the two have to be changed
// together. Slot 1 has no case of its own and gets the rifle through the default.
std::vector<Piece> PiecesOfSlot(int slot) {
    switch (slot) {
        case 0:
            return Knife();
        case 2:
            return Pistol();
        case 3:
            return Smg();
        case 4:
            return Shotgun();
        case 5:
            return Ak();
        case 6:
            return Sniper();
        case 7:
            return MachineGun();
        case 8:
            return BattleRifle();
        case 9:
            return Magnum();
        case 10:
            return Grenade();
        default:
            return Rifle();
    }
}

// A capsule from one point to another, for forearms and fingers.
Piece Limb(Finish finish, glm::vec3 from, glm::vec3 to, float radius, Part part = Part::Body) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // The two points must differ: at zero length the division yields no usable direction.
    const glm::vec3 dir = d / length;
    // Turn z onto the direction: heading about y, then pitch about x.
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    // The sign is negative because a positive turn about x tips +z downwards. A direction of (0,
    // -0.5, 0.866) gives yaw 0 and pitch 30. The clamp keeps a rounding error just beyond 1 from
    // making asin return NaN.
    const float pitch = glm::degrees(-std::asin(std::clamp(dir.y, -1.0f, 1.0f)));
    // The length covers the distance between the points plus one radius beyond each, so a limb
    // reaches slightly into whatever it joins. With radius 0.038 that adds 0.076.
    return {K,   finish, (from + to) * 0.5f, {radius * 2, radius * 2, length + radius * 2}, {pitch, yaw, 0},
            part};
}

// The gloved hands that hold a slot's model and the sleeves they come out of, off the view's edge.
std::vector<Piece> Hands(int slot, WeaponClass kind) {
    constexpr Finish Gl = Finish::Glove, Sv = Finish::Sleeve;
    constexpr Part L = Part::LeftHand;
    std::vector<Piece> p;
    // The right hand has no part tag and so stays with the Body. The sleeve starts a little off
    // the palm's centre, inside the glove, so no gap opens at the wrist.
    const auto rightHand = [&](glm::vec3 palm, glm::vec3 elbow) {
        p.push_back({K, Gl, palm, {0.05f, 0.08f, 0.07f}, {-15, 0, 0}});
        p.push_back(Limb(Sv, palm + glm::vec3(0.01f, -0.03f, -0.04f), elbow, 0.038f));
    };
    // Both pieces carry the LeftHand tag, which puts them on an object that can let go of the gun
    // while the right hand keeps its place.
    const auto leftHand = [&](glm::vec3 palm, glm::vec3 elbow) {
        p.push_back({K, Gl, palm, {0.06f, 0.045f, 0.09f}, {}, L});
        p.push_back(Limb(Sv, palm + glm::vec3(-0.01f, -0.02f, -0.03f), elbow, 0.038f, L));
    };
    switch (kind) {
        // Knife and grenade are held in one hand, so their models have no LeftHand object. The
        // glove sits at z -0.035 on the knife, the centre of its handle, and at 0 on the grenade.
        case WeaponClass::Knife:
        case WeaponClass::Grenade:
            p.push_back(
                {K, Gl, {0, -0.005f, kind == WeaponClass::Knife ? -0.035f : 0.0f}, {0.055f, 0.06f, 0.08f}});
            p.push_back(Limb(Sv, {0.01f, -0.03f, -0.06f}, {0.08f, -0.25f, -0.35f}, 0.04f));
            break;
        case WeaponClass::Pistol:
            rightHand({0.004f, -0.055f, -0.01f}, {0.05f, -0.3f, -0.35f});
            leftHand({-0.02f, -0.06f, 0.0f}, {-0.2f, -0.3f, -0.3f});
            break;
        default: {
            // Follows the z that each gun passes to AddGrip: exactly for slots 1, 4, 6, 7 and 8,
            // and within 0.02 for slots 3 and 5. A grip that is moved further needs its value
            // changed here.
            const float grip = slot == 6 ? -0.1f : slot == 4 || slot == 7 ? -0.08f : -0.06f;
            rightHand({0.004f, -0.075f, grip}, {0.08f, -0.3f, -0.35f});
            // Places the left palm under the fore-end: 0.16, 0.25 and 0.27 are the centres of
            // those pieces on slots 3, 6 and 4. The remaining long guns share 0.27.
            const float fore = slot == 3 ? 0.16f : slot == 6 ? 0.25f : 0.27f;
            leftHand({-0.005f, -0.005f, fore}, {-0.18f, -0.3f, 0.0f});
            break;
        }
    }
    return p;
}

// Paints a 64 by 64 texture by blending the look's two colours, a and b, with a pattern value t
// worked out for each point. The sign of `grain` selects the pattern, and a negative value means
// camouflage blotches.
engine::MaterialRef MakeFinish(Finish f) {
    struct Look {
        const char* name;
        glm::vec3 a, b;
        float grain;  // 0 stipple, >0 streaks along u of that many bands
        float specular, smoothness;
    };
    // One row for each Finish, in the order of the enum. A finish inserted there without a row at
    // the same place here shifts the looks of those after it.
    static constexpr Look kLooks[] = {
        {"gunmetal", {0.17f, 0.18f, 0.2f}, {0.25f, 0.26f, 0.28f}, 40, 0.6f, 0.6f},
        {"polymer", {0.07f, 0.07f, 0.075f}, {0.12f, 0.12f, 0.13f}, 0, 0.2f, 0.3f},
        {"walnut", {0.28f, 0.14f, 0.06f}, {0.46f, 0.25f, 0.11f}, 9, 0.3f, 0.45f},
        {"tan polymer", {0.5f, 0.43f, 0.31f}, {0.6f, 0.52f, 0.38f}, 0, 0.15f, 0.3f},
        {"olive drab", {0.22f, 0.25f, 0.15f}, {0.3f, 0.33f, 0.2f}, 0, 0.15f, 0.3f},
        {"brass", {0.62f, 0.46f, 0.18f}, {0.82f, 0.64f, 0.28f}, 30, 0.8f, 0.7f},
        {"blade", {0.6f, 0.62f, 0.65f}, {0.78f, 0.8f, 0.83f}, 60, 0.9f, 0.8f},
        {"glove", {0.1f, 0.085f, 0.07f}, {0.17f, 0.14f, 0.11f}, 0, 0.1f, 0.25f},
        {"sleeve", {0.2f, 0.23f, 0.15f}, {0.33f, 0.34f, 0.24f}, -1, 0.0f, 0.2f},
        {"lens", {0.03f, 0.05f, 0.1f}, {0.1f, 0.14f, 0.25f}, 0, 1.0f, 0.95f},
    };
    const Look& look = kLooks[static_cast<size_t>(f)];
    // Gives each finish its own noise, so two with the same grain do not share a pattern: tan gets
    // 11.1 and olive 14.8.
    const float seed = static_cast<float>(f) * 3.7f;
    auto texture = paint::Texture(std::string(look.name), 64, 64, [&](float u, float v) {
        float t;
        // 6.283 is a full turn, so `grain` is the number of waves across v: walnut's 9 gives nine
        // bands. Fractal bends the bands by shifting v, and Noise varies their strength so that
        // they look less regular.
        if (look.grain > 0)  // streaks: brushed metal or wood grain, warped a little
            t = 0.5f + 0.5f * std::sin((v + 0.08f * Fractal(u * 3, v * 3, 2, seed)) * look.grain * 6.283f) *
                           (0.6f + 0.4f * Noise(u * 40, v * 4, seed));
        else if (look.grain < 0)  // camouflage blotches
            t = Fractal(u * 5, v * 5, 3, seed) > 0.5f ? 1.0f : 0.0f;
        else
            t = Fractal(u * 24, v * 24, 2, seed);
        return glm::vec4(glm::mix(look.a, look.b, t), 1.0f);
    });
    auto material = engine::MakeMaterial(glm::vec4(1.0f), std::move(texture));
    material->name = look.name;
    material->specular = look.specular;
    material->smoothness = look.smoothness;
    return material;
}

// Each material is made at its first use and then shared by every model, so changing one through a
// renderer would show on all weapons with that finish.
const engine::MaterialRef& FinishMaterial(Finish f) {
    static std::array<engine::MaterialRef, static_cast<size_t>(Finish::Count)> materials;
    auto& m = materials[static_cast<size_t>(f)];
    if (!m) m = MakeFinish(f);
    return m;
}

// The matrices apply from the last to the first: the unit shape is scaled, laid along z if it is
// round, turned, and then moved to its place. Scaling after the turn would skew tilted pieces.
glm::mat4 PieceTransform(const Piece& piece) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), piece.at);
    m *= glm::mat4_cast(engine::EulerDegrees(piece.turn.x, piece.turn.y, piece.turn.z));
    if (piece.shape != Shape::Box) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(1, 0, 0));  // y onto z
    // Round shapes are scaled before their y is laid onto z, so y and z trade places here. A
    // barrel of size (0.02, 0.02, 0.2) is scaled by (0.02, 0.2, 0.02) and ends up 0.2 long along
    // z.
    const glm::vec3 scale =
        piece.shape == Shape::Box ? piece.size : glm::vec3(piece.size.x, piece.size.z, piece.size.y);
    return glm::scale(m, scale);
}

// Shapes of unit width, so that a piece's size can serve directly as its scale. They are built
// once and only appended to other meshes under a transform.
const engine::Mesh& UnitShape(Shape shape) {
    static const engine::Mesh box = engine::Mesh::Box(glm::vec3(1.0f));
    static const engine::Mesh cylinder = engine::Mesh::Cylinder(0.5f, 1.0f, 12);
    static const engine::Mesh capsule = engine::Mesh::Capsule(0.5f, 1.0f, 10, 3);
    return shape == Shape::Box ? box : shape == Shape::Cylinder ? cylinder : capsule;
}

// Meshes of a slot by part and finish, made once for the engine and shared by every model of the slot.
using PartMeshes = std::map<std::pair<Part, Finish>, engine::MeshRef>;
// The key is slot, hands, detailed, because each combination gives different meshes. Being an
// engine subsystem, the store belongs to the running engine, unlike the materials, which are
// static.
struct MadeMeshes final : engine::Subsystem {
    std::map<std::tuple<int, bool, bool>, PartMeshes> bySlot;
};
const PartMeshes& MeshesOf(int slot, bool hands, bool detailed) {
    // try_emplace looks up and inserts in one step. A fresh entry is empty and gets filled below
    // before it is returned, so one found later is complete. Entries of a std::map do not move, so
    // returned references stay valid as other slots are added.
    auto [it, fresh] =
        engine::Engine::Current().Ensure<MadeMeshes>().bySlot.try_emplace({slot, hands, detailed});
    if (!fresh) return it->second;
    std::vector<Piece> pieces = PiecesOfSlot(slot);
    if (hands) {
        auto held = Hands(slot, LookOfSlot(slot).kind);
        pieces.insert(pieces.end(), held.begin(), held.end());
    }
    // Pieces with the same key share a mesh, which keeps the number of drawn objects low. The
    // pistol's ten pieces become five meshes: steel and lens for the slide, polymer and steel for
    // the body, steel for the magazine.
    std::map<std::pair<Part, Finish>, engine::Mesh> built;
    for (const Piece& piece : pieces) {
        // Without detail every piece gets the same key, so the whole gun is one mesh drawn in
        // steel, whatever finishes its pieces name.
        const auto key = detailed ? std::make_pair(piece.part, piece.finish) : std::make_pair(Part::Body, St);
        built[key].Append(UnitShape(piece.shape), PieceTransform(piece));
    }
    for (auto& [key, mesh] : built) {
        mesh.name = "weapon" + std::to_string(slot);
        it->second[key] = engine::MakeMesh(std::move(mesh));
    }
    return it->second;
}

}  // namespace

// The slot is clamped into the table, so -1 reads the knife's row, and the returned reference
// stays valid for the whole run.
const WeaponLook& LookOfSlot(int slot) {
    using W = WeaponClass;
    // Values follow the field order of WeaponLook. For the guns, `aimed` has x 0 and a y that is
    // the negative of the sight's height in the piece list, which brings the sight level with the
    // eye: the rifle's sights at 0.085 give -0.085, the shotgun's bead at 0.058 gives -0.058.
    static const WeaponLook kLooks[kWeaponSlotCount] = {
        {W::Knife, {0, 0, 0.2f}, {0, 0, 0}, 0, 0, {0.14f, -0.13f, 0.27f}, {0.1f, -0.12f, 0.27f}, 0},
        {W::Rifle,
         {0, 0.032f, 0.62f},
         {0.03f, 0.035f, 0.03f},
         0.16f,
         0,
         {0.16f, -0.17f, 0.26f},
         {0, -0.085f, 0.2f},
         1},
        {W::Pistol,
         {0, 0.03f, 0.16f},
         {0.02f, 0.04f, 0.05f},
         0.1f,
         0,
         {0.1f, -0.115f, 0.3f},
         {0, -0.05f, 0.28f},
         1.2f},
        {W::Smg,
         {0, 0.03f, 0.3f},
         {0.03f, 0.03f, 0.04f},
         0.12f,
         0,
         {0.15f, -0.16f, 0.28f},
         {0, -0.068f, 0.22f},
         0.7f},
        {W::Shotgun,
         {0, 0.04f, 0.6f},
         {0.03f, 0.03f, 0.03f},
         0.24f,
         0,
         {0.16f, -0.17f, 0.26f},
         {0, -0.058f, 0.2f},
         2.2f},
        {W::Rifle,
         {0, 0.025f, 0.6f},
         {0.03f, 0.03f, 0.03f},
         0.17f,
         0,
         {0.16f, -0.17f, 0.26f},
         {0, -0.07f, 0.2f},
         1.1f},
        {W::Sniper,
         {0, 0.03f, 0.76f},
         {0.03f, 0.03f, -0.02f},
         0.2f,
         12,
         {0.16f, -0.17f, 0.24f},
         {0, -0.095f, 0.1f},
         2.5f},
        {W::MachineGun,
         {0, 0.035f, 0.66f},
         {0.04f, 0.04f, 0.02f},
         0.18f,
         0,
         {0.17f, -0.18f, 0.26f},
         {0, -0.1f, 0.2f},
         0.9f},
        {W::Rifle,
         {0, 0.03f, 0.64f},
         {0.03f, 0.035f, 0.04f},
         0.18f,
         0,
         {0.16f, -0.17f, 0.26f},
         {0, -0.1f, 0.2f},
         1.4f},
        {W::Pistol, {0, 0.035f, 0.2f}, {0, 0, 0}, 0.14f, 0, {0.1f, -0.115f, 0.3f}, {0, -0.06f, 0.28f}, 2.0f},
        {W::Grenade, {0, 0, 0}, {0, 0, 0}, 0, 0, {0.13f, -0.12f, 0.28f}, {0.13f, -0.12f, 0.28f}, 0},
    };
    return kLooks[std::clamp(slot, 0, kWeaponSlotCount - 1)];
}

// Creates the objects under `parent` while the meshes and materials come from the shared stores,
// so a second model of a slot costs only its objects. Each object is given the parent's layer
// explicitly.
WeaponModel BuildWeaponModel(engine::GameObject& parent, int slot, bool hands, bool detailed) {
    auto& scene = parent.scene();
    WeaponModel model;
    auto& root = scene.CreateObject("Model", &parent);
    root.SetLayer(parent.layer());
    model.root = &root;
    // Body is mapped to the root from the start, so partObject never creates a separate object for
    // it.
    std::map<Part, engine::GameObject*> parts{{Part::Body, &root}};
    const auto partObject = [&](Part part) {
        // For a part not yet met, the lookup inserts a null pointer, and the reference lets the
        // new object be stored straight into the map. Parts that a slot lacks are never asked for,
        // so they get no object.
        auto& object = parts[part];
        if (!object) {
            static constexpr const char* kNames[] = {"Body", "Magazine", "Slide", "LeftHand"};
            object = &scene.CreateObject(kNames[static_cast<size_t>(part)], &root);
            object->SetLayer(root.layer());
        }
        return object;
    };
    // In a detailed model each mesh gets its own child under its part's object, so moving the
    // Magazine object takes all its finishes along. Part objects are given no position here, as
    // the meshes already hold model-space coordinates.
    for (const auto& [key, mesh] : MeshesOf(slot, hands, detailed)) {
        // Merged into one mesh, the model draws from its root.
        auto& drawn = detailed ? scene.CreateObject("Part", partObject(key.first)) : root;
        drawn.SetLayer(root.layer());
        // An undetailed model has a single mesh, so the root receives just one renderer.
        auto& renderer = drawn.AddComponent<engine::MeshRenderer>();
        renderer.mesh = mesh;
        renderer.sharedMaterial = FinishMaterial(key.second);
    }
    // These stay null when the slot has no such piece, when hands were not asked for, or when
    // everything was merged, so users of the model have to test them.
    model.magazine = parts.contains(Part::Magazine) ? parts[Part::Magazine] : nullptr;
    model.slide = parts.contains(Part::Slide) ? parts[Part::Slide] : nullptr;
    model.leftHand = parts.contains(Part::LeftHand) ? parts[Part::LeftHand] : nullptr;
    const WeaponLook& look = LookOfSlot(slot);
    auto& muzzle = scene.CreateObject("Muzzle", &root);
    muzzle.SetLayer(root.layer());
    muzzle.transform().localPosition = look.muzzle;
    model.muzzle = &muzzle;
    if (!detailed) return model;  // from afar, no case is seen flying
    auto& ejection = scene.CreateObject("Ejection", &root);
    ejection.SetLayer(root.layer());
    ejection.transform().localPosition = look.ejection;
    model.ejection = &ejection;
    return model;
}

// Measures the same detailed, handless meshes that BuildWeaponModel draws, so the view follows any
// change to the pieces. The positions are in model space and fit a model that stands unturned at
// the origin.
WeaponCardView CardViewOfSlot(int slot) {
    // The bounds start inside out, so the first vertex replaces both corners.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const auto& [key, mesh] : MeshesOf(slot, false, true))
        for (const auto& v : mesh->vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
    WeaponCardView view;
    view.centre = (low + high) * 0.5f;
    // Half the diagonal of the bounds, so the sphere encloses the gun from any side. The lower
    // limit of 0.05 keeps the camera from coming too close to a very small model.
    view.radius = std::max(glm::length(high - low) * 0.5f, 0.05f);
    view.fieldOfView = 30.0f;
    // From the gun's right and a little above, far enough for the whole sphere to fit the view.
    const glm::vec3 from = glm::normalize(glm::vec3(1.0f, 0.25f, 0.1f));
    // The sine, not the tangent, makes the edge of the view touch the sphere instead of cutting
    // it. Half of 30 degrees has a sine of about 0.259, so a radius of 0.25 puts the camera about
    // 0.97 away.
    const float distance = view.radius / std::sin(glm::radians(view.fieldOfView * 0.5f));
    view.position = view.centre + from * distance;
    // `from` points from the gun to the camera, so its opposite looks back at the centre.
    view.rotation = engine::LookRotation(-from);
    return view;
}

}  // namespace kit
