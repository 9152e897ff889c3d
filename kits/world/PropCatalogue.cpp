/*
 * Builds a fixed table of props from simple shapes and turns a placed prop into the boxes that
 * stand for it in the world. Small helpers make and adjust single parts, and the table is filled
 * once, on first use, then only read. Each kind is modelled around its own origin with the ground
 * at y = 0, and carries its drawn parts separately from its boxes, so a change to one has to be
 * matched by hand in the other. Placement then applies only a yaw and a shift to those boxes.
 */
#include "kits/world/PropCatalogue.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

using glm::vec2;
using glm::vec3;
using Shape = PropPart::Shape;

PropPart Part(Shape shape, vec3 centre, vec3 size, std::string_view material, int variant = 0) {
    PropPart p;
    p.shape = shape;
    p.centre = centre;
    p.size = size;
    p.material = material;
    p.variant = variant;
    return p;
}

// This and the next two helpers take a part by value and hand back the changed copy, so they nest
// around Part() in one expression.
PropPart Turned(PropPart p, vec3 turn) {
    p.turn = turn;
    return p;
}

PropPart Painted(PropPart p) {
    p.painted = true;
    return p;
}

PropPart FaceUv(PropPart p) {
    p.faceUv = true;
    return p;
}

// The profile is already in full units, so x and y keep a scale of 1 and only z carries the
// length. The outlines passed in below all run counter-clockwise from the lower left; keep that
// order in new ones.
PropPart Prism(vec3 centre, float length, std::vector<vec2> profile, std::string_view material,
               int variant = 0) {
    PropPart p = Part(Shape::Prism, centre, {1.0f, 1.0f, length}, material, variant);
    p.profile = std::move(profile);
    return p;
}

// The base is the point on the ground under the barrel's middle. Only turn.z is allowed for in the
// offsets and the box, which fit a barrel that stands upright or lies at 90 degrees.
void Barrel(PropKind& k, vec3 base, vec3 turn = vec3(0.0f)) {
    // Turned parts keep their offsets from the barrel's middle.
    const float s = std::sin(glm::radians(turn.z)), c = std::cos(glm::radians(turn.z));
    // Steps along the barrel's own axis, which a turn about z tips from +y towards -x. The middle
    // is lifted by half the height (0.45) when upright and by the radius (0.3) when lying, so
    // either way it rests on the ground.
    auto at = [&](float up) {
        return base + vec3(-s * up, c * up, 0.0f) + vec3(0.0f, turn.z != 0.0f ? 0.3f : 0.45f, 0.0f);
    };
    k.parts.push_back(Turned(Painted(Part(Shape::Cylinder, at(0.0f), {0.6f, 0.9f, 0.6f}, "paint", 1)), turn));
    // The hoops are 0.03 wider than the body, so they stand 0.015 proud of it all round.
    for (float up : {-0.3f, 0.3f})
        k.parts.push_back(Turned(Part(Shape::Cylinder, at(up), {0.63f, 0.05f, 0.63f}, "metal", 1), turn));
    k.colliders.push_back({at(0.0f), turn.z != 0.0f ? vec3(0.9f, 0.6f, 0.6f) : vec3(0.6f, 0.9f, 0.6f)});
}

// The yaw goes to both the drawn box and its collider, so the two stay aligned. The centre is
// given, not the base: a crate on the ground needs y at half its size.
void Crate(PropKind& k, vec3 centre, float size, float yaw, int variant) {
    k.parts.push_back(
        Turned(FaceUv(Part(Shape::Box, centre, vec3(size), "crate", variant)), {0.0f, yaw, 0.0f}));
    k.colliders.push_back({centre, vec3(size), yaw});
}

std::vector<PropKind> MakeKinds() {
    std::vector<PropKind> kinds;
    // The reference points into the growing vector and is good only until the next add, which may
    // move the elements. That is why each kind is finished in its own block before another begins.
    auto add = [&kinds](std::string_view name) -> PropKind& {
        kinds.push_back({});
        kinds.back().name = name;
        return kinds.back();
    };

    Crate(add("crate"), {0.0f, 0.6f, 0.0f}, 1.2f, 0.0f, 0);
    {
        auto& k = add("crates");
        Crate(k, {-0.65f, 0.6f, 0.0f}, 1.2f, 0.0f, 0);
        Crate(k, {0.65f, 0.6f, 0.05f}, 1.2f, 6.0f, 1);
        // Upper layer: 1.2 for the crate beneath plus half its own height gives 1.8.
        Crate(k, {-0.35f, 1.8f, 0.0f}, 1.2f, 18.0f, 0);
        Crate(k, {1.1f, 0.4f, 1.2f}, 0.8f, -10.0f, 1);
    }
    {
        auto& k = add("barrel");
        Barrel(k, {0.0f, 0.0f, 0.0f});
        k.colours = {{0.7f, 0.16f, 0.1f}, {0.16f, 0.3f, 0.6f}, {0.22f, 0.4f, 0.2f}, {0.78f, 0.6f, 0.12f}};
    }
    {
        auto& k = add("barrels");
        Barrel(k, {-0.35f, 0.0f, -0.2f});
        Barrel(k, {0.35f, 0.0f, -0.25f});
        Barrel(k, {0.0f, 0.0f, 0.4f});
        Barrel(k, {1.25f, 0.0f, 0.3f}, {0.0f, 0.0f, 90.0f});
        k.colours = {{0.7f, 0.16f, 0.1f}, {0.16f, 0.3f, 0.6f}, {0.22f, 0.4f, 0.2f}, {0.78f, 0.6f, 0.12f}};
    }
    {
        auto& k = add("sandbags");
        const std::vector<vec2> bag = {{-0.22f, 0.0f}, {0.22f, 0.0f},  {0.25f, 0.06f},
                                       {0.22f, 0.2f},  {-0.22f, 0.2f}, {-0.25f, 0.06f}};
        // Rows alternate between 4 and 3 bags, the short ones shifted by half the 0.6 spacing so
        // that joints are bridged: x is -0.9, -0.3, 0.3, 0.9, then -0.6, 0, 0.6. Each row rises
        // 0.2, the height of the profile.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4 - (row % 2); ++i) {
                const float x = -0.9f + 0.6f * static_cast<float>(i) + (row % 2 ? 0.3f : 0.0f);
                auto part = Painted(Prism({x, 0.2f * static_cast<float>(row), 0.0f}, 0.58f, bag, "canvas"));
                // The 90 degrees lay the bag's length along x; the rest is a repeatable unevenness
                // from -4 to 4 degrees. Row 1, bag 2 gives 33 % 9 - 4 = 2, so it is turned 92.
                k.parts.push_back(
                    Turned(part, {0.0f, 90.0f + static_cast<float>((row * 7 + i * 13) % 9 - 4), 0.0f}));
            }
        k.colliders.push_back({{0.0f, 0.4f, 0.0f}, {2.4f, 0.8f, 0.5f}});
        k.colours = {{0.8f, 0.74f, 0.58f}, {0.66f, 0.62f, 0.46f}};
    }
    {
        auto& k = add("car");
        // A side view with x running from tail to nose. The -90 degree turn below sends profile x
        // to +z, so the nose ends at z = 2.1, where the lamps sit, and the extruded 1.7 becomes
        // the width.
        const std::vector<vec2> side = {{-2.1f, 0.35f}, {2.1f, 0.35f},  {2.1f, 0.8f},   {1.2f, 0.95f},
                                        {0.5f, 1.42f},  {-1.2f, 1.42f}, {-1.9f, 0.98f}, {-2.1f, 0.9f}};
        k.parts.push_back(
            Turned(Painted(Prism({0.0f, 0.0f, 0.0f}, 1.7f, side, "paint")), {0.0f, -90.0f, 0.0f}));
        // The body's half width is 0.85, so these thin panes, from 0.86 to 0.88, lie just outside
        // it and are not buried in the paint.
        for (float x : {-0.87f, 0.87f})
            k.parts.push_back(Part(Shape::Box, {x, 1.17f, -0.3f}, {0.02f, 0.36f, 1.5f}, "glass"));
        k.parts.push_back(Turned(Part(Shape::Box, {0.0f, 1.18f, 0.85f}, {1.5f, 0.02f, 0.62f}, "glass"),
                                 {-34.0f, 0.0f, 0.0f}));
        k.parts.push_back(Turned(Part(Shape::Box, {0.0f, 1.2f, -1.55f}, {1.5f, 0.02f, 0.5f}, "glass"),
                                 {50.0f, 0.0f, 0.0f}));
        // Cylinders stand along y, so a quarter turn about z makes x the axle. The centre height
        // of 0.33 is the wheel's radius, which puts the tyre on the ground.
        for (float x : {-0.78f, 0.78f})
            for (float z : {-1.35f, 1.35f})
                k.parts.push_back(
                    Turned(Part(Shape::Cylinder, {x, 0.33f, z}, {0.66f, 0.24f, 0.66f}, "rubber"),
                           {0.0f, 0.0f, 90.0f}));
        for (float x : {-0.6f, 0.6f})
            k.parts.push_back(Part(Shape::Box, {x, 0.68f, 2.1f}, {0.3f, 0.12f, 0.03f}, "lamp"));
        k.colliders.push_back({{0.0f, 0.8f, 0.0f}, {1.8f, 1.3f, 4.2f}});
        k.colours = {{0.62f, 0.12f, 0.1f},
                     {0.2f, 0.32f, 0.6f},
                     {0.85f, 0.85f, 0.8f},
                     {0.25f, 0.25f, 0.27f},
                     {0.72f, 0.6f, 0.22f}};
    }
    {
        auto& k = add("truck");
        k.parts.push_back(Painted(Part(Shape::Box, {0.0f, 1.55f, 3.0f}, {2.3f, 1.9f, 2.0f}, "paint")));
        k.parts.push_back(Part(Shape::Box, {0.0f, 2.0f, 4.01f}, {1.9f, 0.8f, 0.02f}, "glass"));
        for (float x : {-1.16f, 1.16f})
            k.parts.push_back(Part(Shape::Box, {x, 2.05f, 3.3f}, {0.02f, 0.6f, 0.9f}, "glass"));
        k.parts.push_back(Part(Shape::Box, {0.0f, 0.8f, 4.02f}, {1.6f, 0.45f, 0.05f}, "metal"));
        k.parts.push_back(Part(Shape::Box, {0.0f, 0.75f, -0.4f}, {1.6f, 0.3f, 7.0f}, "metal"));
        // The load box starts at 0.9, exactly on top of the chassis beam (0.75 + 0.15), and ends
        // at 3.5.
        k.parts.push_back(Part(Shape::Box, {0.0f, 2.2f, -0.5f}, {2.45f, 2.6f, 4.6f}, "corrugated", 1));
        for (float x : {-1.0f, 1.0f})
            for (float z : {-2.3f, -1.2f, 3.0f})
                k.parts.push_back(Turned(Part(Shape::Cylinder, {x, 0.5f, z}, {1.0f, 0.35f, 1.0f}, "rubber"),
                                         {0.0f, 0.0f, 90.0f}));
        for (float x : {-0.8f, 0.8f})
            k.parts.push_back(Part(Shape::Box, {x, 0.8f, 4.05f}, {0.3f, 0.15f, 0.03f}, "lamp"));
        k.colliders.push_back({{0.0f, 1.3f, 3.0f}, {2.3f, 2.6f, 2.0f}});
        // Runs from the ground to the load box's top, so it also fills the space round the chassis
        // and rear wheels.
        k.colliders.push_back({{0.0f, 1.75f, -0.5f}, {2.45f, 3.5f, 4.6f}});
        k.colours = {{0.3f, 0.36f, 0.26f}, {0.82f, 0.82f, 0.8f}, {0.55f, 0.16f, 0.1f}};
    }
    {
        auto& k = add("container");
        k.parts.push_back(
            Painted(Part(Shape::Box, {0.0f, 1.3f, 0.0f}, {2.44f, 2.6f, 6.06f}, "corrugated", 0)));
        // Upright bars on the +z end only, half sunk into or standing off the face at 3.03.
        for (float x : {-0.9f, -0.3f, 0.3f, 0.9f})
            k.parts.push_back(Part(Shape::Cylinder, {x, 1.3f, 3.05f}, {0.06f, 2.5f, 0.06f}, "metal"));
        // Eight corner blocks, flush with the floor and roof (0 and 2.6) but 0.03 proud of the
        // sides and ends.
        for (float x : {-1.17f, 1.17f})
            for (float y : {0.1f, 2.5f})
                for (float z : {-2.98f, 2.98f})
                    k.parts.push_back(Part(Shape::Box, {x, y, z}, {0.16f, 0.2f, 0.16f}, "metal"));
        k.colliders.push_back({{0.0f, 1.3f, 0.0f}, {2.44f, 2.6f, 6.06f}});
        k.colours = {{0.66f, 0.2f, 0.14f},
                     {0.18f, 0.34f, 0.56f},
                     {0.24f, 0.44f, 0.28f},
                     {0.6f, 0.6f, 0.6f},
                     {0.82f, 0.52f, 0.14f}};
    }
    {
        auto& k = add("lamp");
        k.parts.push_back(Part(Shape::Cylinder, {0.0f, 0.3f, 0.0f}, {0.36f, 0.6f, 0.36f}, "metal"));
        k.parts.push_back(Part(Shape::Cylinder, {0.0f, 3.0f, 0.0f}, {0.14f, 5.4f, 0.14f}, "metal"));
        k.parts.push_back(Part(Shape::Box, {0.0f, 5.6f, 0.55f}, {0.1f, 0.1f, 1.2f}, "metal"));
        k.parts.push_back(Part(Shape::Box, {0.0f, 5.5f, 1.1f}, {0.36f, 0.16f, 0.6f}, "metal"));
        // The glowing panel hangs directly under the head, whose underside is at 5.42, and is
        // smaller so that a metal rim shows round it.
        k.parts.push_back(Part(Shape::Box, {0.0f, 5.41f, 1.1f}, {0.28f, 0.02f, 0.5f}, "lamp"));
        // Covers the post alone; the arm and head overhead block nothing.
        k.colliders.push_back({{0.0f, 2.85f, 0.0f}, {0.36f, 5.7f, 0.36f}});
    }
    {
        auto& k = add("tree");
        k.parts.push_back(Part(Shape::Cylinder, {0.0f, 1.6f, 0.0f}, {0.36f, 3.2f, 0.36f}, "bark"));
        k.parts.push_back(Part(Shape::Ball, {0.0f, 3.9f, 0.0f}, {3.2f, 2.6f, 3.2f}, "leaves"));
        k.parts.push_back(Part(Shape::Ball, {0.8f, 3.3f, 0.5f}, {2.2f, 1.8f, 2.2f}, "leaves"));
        k.parts.push_back(Part(Shape::Ball, {-0.7f, 3.4f, -0.5f}, {2.4f, 2.0f, 2.4f}, "leaves"));
        k.colliders.push_back({{0.0f, 1.5f, 0.0f}, {0.4f, 3.0f, 0.4f}});
        // The crown goes into shades, not colliders, so it is handed out only when
        // AppendPropSolids is asked for shades, while the trunk alone is solid.
        k.shades.push_back({{0.0f, 3.8f, 0.0f}, {3.2f, 2.4f, 3.2f}});
    }
    {
        auto& k = add("pine");
        k.parts.push_back(Part(Shape::Cylinder, {0.0f, 1.2f, 0.0f}, {0.3f, 2.4f, 0.3f}, "bark"));
        // The three cones overlap in height (1.0-3.6, 2.4-4.8, 3.8-6.0), which hides the flat
        // bases of the upper two inside the tier below.
        k.parts.push_back(Part(Shape::Cone, {0.0f, 2.3f, 0.0f}, {3.2f, 2.6f, 3.2f}, "leaves", 1));
        k.parts.push_back(Part(Shape::Cone, {0.0f, 3.6f, 0.0f}, {2.5f, 2.4f, 2.5f}, "leaves", 1));
        k.parts.push_back(Part(Shape::Cone, {0.0f, 4.9f, 0.0f}, {1.7f, 2.2f, 1.7f}, "leaves", 1));
        k.colliders.push_back({{0.0f, 1.2f, 0.0f}, {0.4f, 2.4f, 0.4f}});
        k.shades.push_back({{0.0f, 3.6f, 0.0f}, {2.2f, 4.0f, 2.2f}});
    }
    {
        auto& k = add("palm");
        vec3 at{0.0f, 0.0f, 0.0f};
        // Each segment leans 4 degrees more than the last, from 3 to 19, and starts where the
        // previous one ended, bending the trunk towards +z. The step is 1 long but the cylinder
        // 1.05, so the joints overlap. Afterwards the running point is the top, about (0, 4.88,
        // 0.95), from which the fronds and the shade are placed.
        for (int i = 0; i < 5; ++i) {
            const float lean = 3.0f + 4.0f * static_cast<float>(i);
            const vec3 up{0.0f, std::cos(glm::radians(lean)), std::sin(glm::radians(lean))};
            k.parts.push_back(Turned(
                Part(Shape::Cylinder, at + up * 0.5f,
                     {0.3f - 0.02f * static_cast<float>(i), 1.05f, 0.3f - 0.02f * static_cast<float>(i)},
                     "bark"),
                {lean, 0.0f, 0.0f}));
            at += up;
        }
        for (int i = 0; i < 7; ++i) {
            const float yaw = 360.0f / 7.0f * static_cast<float>(i);
            // Not a unit vector: it goes 1 outwards and 0.35 down. At 1.2 times that, a 2.6 long
            // frond tilted by 22 degrees has its inner end close to the trunk's top.
            const vec3 out{std::sin(glm::radians(yaw)), -0.35f, std::cos(glm::radians(yaw))};
            k.parts.push_back(Turned(Part(Shape::Box, at + out * 1.2f, {0.55f, 0.04f, 2.6f}, "leaves"),
                                     {22.0f, yaw, 0.0f}));
        }
        // One upright box stands in for the curved trunk, stretched in z from 0.05 to 0.95 to take
        // in the lean.
        k.colliders.push_back({{0.0f, 2.0f, 0.5f}, {0.45f, 4.0f, 0.9f}});
        k.shades.push_back({at + vec3(0.0f, -0.4f, 0.0f), {4.0f, 1.0f, 4.0f}});
    }
    {
        auto& k = add("rock");
        k.parts.push_back(Part(Shape::Rock, {0.0f, 0.6f, 0.0f}, {1.8f, 1.3f, 1.5f}, "rock", 0));
        // Smaller than the drawn rock, whose box overstates its rounded outline. The rock itself
        // reaches 0.05 below the ground, so no gap shows under it.
        k.colliders.push_back({{0.0f, 0.5f, 0.0f}, {1.4f, 1.0f, 1.2f}});
    }
    {
        auto& k = add("boulder");
        k.parts.push_back(Part(Shape::Rock, {0.0f, 1.3f, 0.0f}, {3.6f, 2.8f, 3.2f}, "rock", 1));
        k.parts.push_back(Part(Shape::Rock, {1.7f, 0.5f, 1.3f}, {1.4f, 1.1f, 1.2f}, "rock", 2));
        k.colliders.push_back({{0.0f, 1.2f, 0.0f}, {3.0f, 2.4f, 2.6f}});
        k.colliders.push_back({{1.7f, 0.45f, 1.3f}, {1.1f, 0.9f, 1.0f}});
    }
    {
        auto& k = add("ruin");
        // The blocks stack without gaps: the wall ends at 2.0, the next at 3.0 and the last at
        // 3.6, all flush at x = -2 to make a stepped break.
        k.parts.push_back(Part(Shape::Box, {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 0.6f}, "stone", 1));
        k.parts.push_back(Part(Shape::Box, {-1.1f, 2.5f, 0.0f}, {1.8f, 1.0f, 0.6f}, "stone", 1));
        k.parts.push_back(Part(Shape::Box, {-1.6f, 3.3f, 0.0f}, {0.8f, 0.6f, 0.6f}, "stone", 1));
        k.parts.push_back(Part(Shape::Box, {1.4f, 2.2f, 0.0f}, {0.9f, 0.4f, 0.6f}, "stone", 1));
        k.parts.push_back(Turned(Part(Shape::Box, {0.8f, 0.2f, 0.9f}, {0.6f, 0.4f, 0.5f}, "stone", 1),
                                 {0.0f, 25.0f, 8.0f}));
        k.parts.push_back(Turned(Part(Shape::Box, {-0.5f, 0.15f, -0.8f}, {0.5f, 0.3f, 0.4f}, "stone", 1),
                                 {0.0f, -40.0f, 0.0f}));
        // Only the wall and its two left steps are solid; the low block on the right and the
        // fallen stones are just drawn.
        k.colliders.push_back({{0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 0.6f}});
        k.colliders.push_back({{-1.1f, 2.5f, 0.0f}, {1.8f, 1.0f, 0.6f}});
        k.colliders.push_back({{-1.6f, 3.3f, 0.0f}, {0.8f, 0.6f, 0.6f}});
    }
    {
        auto& k = add("column");
        k.parts.push_back(Part(Shape::Box, {0.0f, 0.15f, 0.0f}, {1.1f, 0.3f, 1.1f}, "stone"));
        k.parts.push_back(Part(Shape::Cylinder, {0.0f, 2.0f, 0.0f}, {0.7f, 3.4f, 0.7f}, "stone"));
        k.parts.push_back(Part(Shape::Box, {0.0f, 3.85f, 0.0f}, {1.0f, 0.3f, 1.0f}, "stone"));
        // A single box for the whole height, its 0.9 width lying between the shaft's 0.7 and the
        // base's 1.1.
        k.colliders.push_back({{0.0f, 2.0f, 0.0f}, {0.9f, 4.0f, 0.9f}});
    }
    {
        auto& k = add("tent");
        k.parts.push_back(Painted(
            Prism({0.0f, 0.0f, 0.0f}, 4.0f, {{-1.5f, 0.0f}, {1.5f, 0.0f}, {0.0f, 2.1f}}, "canvas", 0)));
        for (float z : {-2.05f, 2.05f})
            k.parts.push_back(Part(Shape::Cylinder, {0.0f, 1.05f, z}, {0.06f, 2.1f, 0.06f}, "planks"));
        // A full box rather than a wedge, so the tent is solid inside and beside its sloping roof
        // too.
        k.colliders.push_back({{0.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 4.0f}});
        k.colours = {{0.9f, 0.85f, 0.72f}, {0.62f, 0.68f, 0.5f}};
    }
    {
        auto& k = add("barrier");
        // The corners at height 0.35 turn inwards, so this outline is not convex, unlike the
        // others here.
        k.parts.push_back(Prism({0.0f, 0.0f, 0.0f}, 2.0f,
                                {{-0.3f, 0.0f},
                                 {0.3f, 0.0f},
                                 {0.3f, 0.08f},
                                 {0.12f, 0.35f},
                                 {0.1f, 0.8f},
                                 {-0.1f, 0.8f},
                                 {-0.12f, 0.35f},
                                 {-0.3f, 0.08f}},
                                "concrete"));
        k.colliders.push_back({{0.0f, 0.4f, 0.0f}, {0.6f, 0.8f, 2.0f}});
    }
    {
        auto& k = add("tank");
        // Turned about x, the 4.5 height becomes the length along z. The underside is at 0.5, and
        // the supports reach 0.6, so the tank sits in them.
        k.parts.push_back(
            Turned(Painted(Part(Shape::Cylinder, {0.0f, 1.4f, 0.0f}, {1.8f, 4.5f, 1.8f}, "paint")),
                   {90.0f, 0.0f, 0.0f}));
        for (float z : {-1.4f, 1.4f})
            k.parts.push_back(Part(Shape::Box, {0.0f, 0.3f, z}, {1.6f, 0.6f, 0.3f}, "metal"));
        k.colliders.push_back({{0.0f, 1.15f, 0.0f}, {1.8f, 2.3f, 4.5f}});
        k.colours = {{0.82f, 0.82f, 0.8f}, {0.32f, 0.38f, 0.3f}};
    }
    return kinds;
}

}  // namespace

// The table is made on the first call and never changed afterwards, so the span, and pointers from
// FindProp, stay good until the program's static objects are destroyed.
std::span<const PropKind> PropKinds() {
    static const std::vector<PropKind> kKinds = MakeKinds();
    return kKinds;
}

const PropKind* FindProp(std::string_view name) {
    const auto kinds = PropKinds();
    const auto it =
        std::find_if(kinds.begin(), kinds.end(), [name](const auto& k) { return k.name == name; });
    return it == kinds.end() ? nullptr : &*it;
}

// White where there is no kind or no palette. A variant beyond either end wraps round: with 4
// colours, 5 picks index 1 and -1 picks index 3, the added n keeping the remainder from going
// negative.
glm::vec3 PropPlacement::colour() const {
    if (!kind || kind->colours.empty()) return glm::vec3(1.0f);
    const auto n = static_cast<int>(kind->colours.size());
    return kind->colours[static_cast<size_t>(((variant % n) + n) % n)];
}

// Adds to what the list already holds, and adds nothing for a placement without a kind. The flag
// picks one set or the other, so a caller wanting both has to call twice.
void AppendPropSolids(const PropPlacement& prop, int owner, bool shades, std::vector<Solid>& out) {
    if (!prop.kind) return;
    const float a = glm::radians(prop.yaw);
    const float c = std::cos(a), s = std::sin(a);
    for (const auto& box : shades ? prop.kind->shades : prop.kind->colliders) {
        Solid solid;
        // Turns the box's offset about the prop's y axis before shifting it: at a yaw of 90, the
        // boulder's small stone at (1.7, 0.45, 1.3) moves to (1.3, 0.45, -1.7). The size stays
        // unturned, since the solid carries the summed yaw, in degrees.
        solid.centre = prop.position + vec3(box.centre.x * c + box.centre.z * s, box.centre.y,
                                            -box.centre.x * s + box.centre.z * c);
        solid.size = box.size;
        solid.yaw = prop.yaw + box.yaw;
        solid.owner = owner;
        out.push_back(solid);
    }
}

}  // namespace world
