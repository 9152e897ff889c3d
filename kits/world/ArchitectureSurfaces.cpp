/*
 * Lays out the visible faces of pieces, ground and props and hands them to a SurfaceBuilder, each
 * with a material key chosen by KeyOf. Pieces are sorted by type; walls and buildings are split by
 * the same functions that make their solids, so what is drawn stays in line with what is solid.
 * The shapes differ on purpose in two places: arches get a round head instead of stepped blocks,
 * and stairs get real steps over their smooth wedge.
 */
#include "kits/world/ArchitectureSurfaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kits/world/MaterialLibrary.h"
#include "kits/world/MaterialRecipes.h"

namespace world {

namespace {

using glm::vec3;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kArchSegments = 12;
constexpr float kFencePostSpacing = 2.5f;

float TileOf(const MaterialKey& key) {
    return MaterialLibrary::TileMetres(key.material);
}

// Only the upward face takes the top material; the underside is drawn like the sides. Each quad's
// corners run anticlockwise seen from outside the box, so a changed order would turn that face
// inwards.
void AddBox(SurfaceBuilder& b, const vec3& lo, const vec3& hi, const Look& look, int owner,
            int seeThrough = -1) {
    const MaterialKey side = KeyOf(look, false, owner), top = KeyOf(look, true, owner);
    const float ts = TileOf(side), tt = TileOf(top);
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    b.Quad(top, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, tt, seeThrough);
    b.Quad(side, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, ts, seeThrough);
    b.Quad(side, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, ts, seeThrough);
    b.Quad(side, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, ts, seeThrough);
    b.Quad(side, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, ts, seeThrough);
    b.Quad(side, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, ts, seeThrough);
}

// A wall's frame: where a point (metres along it, height, offset to its front side) lies.
struct WallFrame {
    // `from` lies on the ground on the wall's middle line, so the two faces are at plus and minus
    // half the thickness. For a wall running towards +x the front looks towards -z.
    vec3 from, along, front;
    vec3 At(float s, float y, float side) const {
        return from + along * s + vec3(0.0f, y, 0.0f) + front * side;
    }
};

WallFrame FrameOfWall(const Wall& wall) {
    const glm::vec2 a = (wall.to - wall.from) / std::max(wall.length(), 1e-6f);
    return {{wall.from.x, 0.0f, wall.from.y}, {a.x, 0.0f, a.y}, {a.y, 0.0f, -a.x}};
}

void AddWallPart(SurfaceBuilder& b, const Wall& wall, const WallFrame& f, const WallPart& part,
                 float thickness, int owner) {
    // Opposite corners of the part. A wall may run towards -x or -z, so they are sorted into a
    // lowest and a highest corner before the box is made; this holds only for walls along an axis.
    const vec3 p0 = f.At(part.from, part.bottom, -thickness * 0.5f),
               p1 = f.At(part.to, part.top, thickness * 0.5f);
    AddBox(b, glm::min(p0, p1), glm::max(p0, p1), wall.look, owner);
}

// The face of the wall round an arch's head and the underside of the arch.
void AddArchHead(SurfaceBuilder& b, const Wall& wall, const WallFrame& f, const Opening& o, int owner) {
    const OpeningSize size = SizeOf(o.kind);
    const float r = size.width * 0.5f, spring = size.top, rise = wall.height - spring;
    const MaterialKey side = KeyOf(wall.look, false, owner);
    // The head uses kWallThickness, the same value that AddWall's callers pass for the boxes
    // beside it. A wall of another thickness would need it passed on to here.
    const float tile = TileOf(side), t = kWallThickness * 0.5f;
    std::vector<float> angles;
    for (int i = 0; i <= kArchSegments; ++i) angles.push_back(kPi * static_cast<float>(i) / kArchSegments);
    // The head's outline turns at the rectangle's top corners; those angles bound faces too.
    const float corner = std::atan2(rise, r);
    // With a wall 3.8 high, rise is 1.4 and r is 1.2, which puts the corner at about 49 degrees,
    // between the regular cuts at 45 and 60. Without it a face would cut across the rectangle's
    // corner.
    angles.push_back(corner);
    angles.push_back(kPi - corner);
    std::sort(angles.begin(), angles.end());
    auto arc = [&](float a) { return glm::vec2(o.at + r * std::cos(a), spring + r * std::sin(a)); };
    // Follows a ray from the middle of the springing line to the edge of the rectangle round the
    // head: the nearer of the side (r / |cos|) and the wall's top (rise / sin). The two tests
    // leave out an edge the ray runs parallel to, which would divide by nearly zero.
    auto outline = [&](float a) {
        const float c = std::cos(a), s = std::sin(a);
        float reach = 1e9f;
        if (std::abs(c) > 1e-6f) reach = std::min(reach, r / std::abs(c));
        if (s > 1e-6f) reach = std::min(reach, rise / s);
        return glm::vec2(o.at + reach * c, spring + reach * s);
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        // A corner angle can fall on a regular cut; the empty slice between the two is skipped.
        if (angles[i + 1] - angles[i] < 1e-5f) continue;
        const glm::vec2 p0 = arc(angles[i]), p1 = arc(angles[i + 1]), q0 = outline(angles[i]),
                        q1 = outline(angles[i + 1]);
        for (float sideOf : {t, -t}) {
            const vec3 facing = f.front * (sideOf > 0.0f ? 1.0f : -1.0f);
            auto at = [&](glm::vec2 p) { return f.At(p.x, p.y, sideOf); };
            // The band between arc and outline is split into two triangles. At the springing line
            // arc and outline meet in one point, so a triangle without area is left out there.
            if (glm::distance(p0, q0) > 1e-4f) b.TriangleFacing(side, at(p0), at(p1), at(q0), facing, tile);
            if (glm::distance(q0, q1) > 1e-4f) b.TriangleFacing(side, at(p1), at(q1), at(q0), facing, tile);
        }
        // The underside, facing the arch's middle.
        const glm::vec2 mid = arc((angles[i] + angles[i + 1]) * 0.5f);
        // Points from the middle of this strip back to the centre of the circle, which is the way
        // the underside is seen.
        const vec3 inward = glm::normalize(f.along * (o.at - mid.x) + vec3(0.0f, spring - mid.y, 0.0f));
        b.QuadFacing(side, f.At(p0.x, p0.y, t), f.At(p1.x, p1.y, t), f.At(p1.x, p1.y, -t),
                     f.At(p0.x, p0.y, -t), inward, tile);
    }
    // The wall's top over the arch.
    const vec3 a = f.At(o.at - r, wall.height, -t), c = f.At(o.at + r, wall.height, t);
    const MaterialKey top = KeyOf(wall.look, true, owner);
    b.QuadFacing(top, a, f.At(o.at + r, wall.height, -t), c, f.At(o.at - r, wall.height, t), {0, 1, 0},
                 TileOf(top));
}

void AddWall(SurfaceBuilder& b, const Wall& wall, float thickness, int owner) {
    const WallFrame f = FrameOfWall(wall);
    // The stepped blocks of an arch serve the solids only; drawing them here as well would fill
    // the round head that AddArchHead makes.
    for (const auto& part : WallParts(wall))
        if (!part.archHead) AddWallPart(b, wall, f, part, thickness, owner);
    for (const auto& o : wall.openings)
        if (o.kind == Opening::Kind::Arch) AddArchHead(b, wall, f, o, owner);
}

void AddFlight(SurfaceBuilder& b, const Flight& flight, int owner) {
    const float yaw = glm::radians(YawOf(flight.towards));
    const float c = std::cos(yaw), s = std::sin(yaw);
    const vec3 foot{flight.foot.x, 0.0f, flight.foot.y};
    // Local x runs across the flight and local z from the foot towards the rise. For a flight to
    // the east the yaw is 90 degrees, and local (0, 0, 1) becomes world +x. `dir` is the same turn
    // without the foot, for directions.
    auto at = [&](float x, float y, float z) { return foot + vec3(x * c + z * s, y, -x * s + z * c); };
    auto dir = [&](float x, float y, float z) { return vec3(x * c + z * s, y, -x * s + z * c); };
    const MaterialKey side = KeyOf(flight.look, false, owner), top = KeyOf(flight.look, true, owner);
    const float ts = TileOf(side), tt = TileOf(top);
    const float w = flight.width * 0.5f, L = flight.length, H = flight.height;
    // The flight's surfaces look through its own solid (a smooth wedge under the steps) in the bake.
    if (flight.steps) {
        const int n = flight.stepCount();
        // A flight 3 long and 1 high has 5 steps, each 0.6 deep and 0.2 high. Dividing by the
        // count makes the last tread end exactly at the full length and height.
        const float run = L / static_cast<float>(n), rise = H / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const float z0 = run * static_cast<float>(i), z1 = z0 + run;
            const float y0 = rise * static_cast<float>(i), y1 = y0 + rise;
            b.QuadFacing(top, at(-w, y1, z0), at(w, y1, z0), at(w, y1, z1), at(-w, y1, z1), {0, 1, 0}, tt,
                         owner);
            b.QuadFacing(side, at(-w, y0, z0), at(w, y0, z0), at(w, y1, z0), at(-w, y1, z0), dir(0, 0, -1),
                         ts, owner);
            // Each step's side reaches from the ground to its tread, so together the steps close
            // the whole flank.
            for (float x : {-w, w})
                b.QuadFacing(side, at(x, 0, z0), at(x, 0, z1), at(x, y1, z1), at(x, y1, z0), dir(x, 0, 0), ts,
                             owner);
        }
    } else {
        // The facing (0, L, -H) is square to the slope (0, H, L), since L * H - H * L = 0.
        b.QuadFacing(top, at(-w, 0, 0), at(w, 0, 0), at(w, H, L), at(-w, H, L), dir(0, L, -H), tt, owner);
        for (float x : {-w, w})
            b.TriangleFacing(side, at(x, 0, 0), at(x, 0, L), at(x, H, L), dir(x, 0, 0), ts, owner);
    }
    // The upright face at the high end, needed by stairs and ramps alike. The underside on the
    // ground is not drawn.
    b.QuadFacing(side, at(-w, 0, L), at(w, 0, L), at(w, H, L), at(-w, H, L), dir(0, 0, 1), ts, owner);
}

void AddFence(SurfaceBuilder& b, const Fence& fence, int owner) {
    const Wall line{fence.from, fence.to, kFenceHeight, fence.look, {}};
    const WallFrame f = FrameOfWall(line);
    const float length = line.length();
    // A panel between the posts, a hand's breadth off the ground, and posts standing proud of it.
    AddWallPart(b, line, f, {0.0f, length, 0.1f, kFenceHeight - 0.05f}, kFenceThickness * 0.5f, owner);
    // A fence of 6 m gives 3 gaps and so 4 posts 2 m apart. The spacing is an upper limit, and a
    // short fence still has a post at each end.
    const int gaps = std::max(1, static_cast<int>(std::ceil(length / kFencePostSpacing)));
    for (int i = 0; i <= gaps; ++i) {
        const float along =
            std::clamp(length * static_cast<float>(i) / static_cast<float>(gaps), 0.06f, length - 0.06f);
        AddWallPart(b, line, f, {along - 0.06f, along + 0.06f, 0.0f, kFenceHeight + 0.1f}, kFenceThickness,
                    owner);
    }
}

}  // namespace

MaterialKey KeyOf(const Look& look, bool top, int owner) {
    MaterialKey key;
    key.material = top ? look.TopMaterial() : look.material;
    key.tint = look.colour;
    if (const auto* recipe = FindMaterialRecipe(key.material)) {
        // topVariant counts only if the look names a top material; otherwise the upward faces keep
        // the variant of the sides.
        const int given = top && !look.top.empty() ? look.topVariant : look.variant;
        // Without a given variant the owner's number decides, so a piece looks the same each time:
        // owner 2 with 4 variants gives 15 % 4 = 3. A negative owner counts as 0, and a given
        // number past the end wraps round.
        const int chosen = given >= 0 ? given : std::max(owner, 0) * 7 + 1;
        key.variant = chosen % recipe->variants;
    }
    return key;
}

void AddPieceSurfaces(SurfaceBuilder& builder, const Piece& piece, int owner) {
    std::visit(
        [&](const auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Block>) {
                AddBox(builder, p.min, p.max, p.look, owner);
            } else if constexpr (std::is_same_v<T, Wall>) {
                AddWall(builder, p, kWallThickness, owner);
            } else if constexpr (std::is_same_v<T, Building>) {
                for (const auto& wall : WallsOf(p)) AddWall(builder, wall, kWallThickness, owner);
                const Block roof = RoofOf(p);
                AddBox(builder, roof.min, roof.max, roof.look, owner);
            } else if constexpr (std::is_same_v<T, Flight>) {
                AddFlight(builder, p, owner);
            } else if constexpr (std::is_same_v<T, Fence>) {
                AddFence(builder, p, owner);
            }
        },
        piece);
}

void AddGround(SurfaceBuilder& builder, const glm::vec4& area, const Look& ground,
               const std::vector<FloorPatch>& patches) {
    // The last patch over a cell's middle is the one that shows there.
    builder.Floor(
        area,
        [&](const vec3& p) {
            for (size_t i = patches.size(); i-- > 0;) {
                const glm::vec4& r = patches[i].area;
                // An area holds its low x and z, then its high x and z. The high edges are left
                // out, so a point on the border of two adjoining patches belongs to just one.
                if (p.x >= r.x && p.x < r.z && p.z >= r.y && p.z < r.w)
                    return KeyOf(patches[i].look, true, static_cast<int>(i) + 1);
            }
            // The ground counts as owner 0 and the patches as 1 and up. Where the look leaves the
            // variant open, reordering the patches can therefore change how they look.
            return KeyOf(ground, true, 0);
        },
        TileOf);
}

void AddPropSurfaces(SurfaceBuilder& builder, PropModels& models, const PropPlacement& prop, int owner) {
    if (!prop.kind) return;
    const auto& meshes = models.PartsOf(*prop.kind);
    const glm::mat4 place = PlacementTransform(prop);
    // Meshes and parts are matched by index, so PartsOf has to give them in the order of the
    // kind's parts.
    for (size_t i = 0; i < prop.kind->parts.size(); ++i) {
        const PropPart& part = prop.kind->parts[i];
        Look look;
        look.material = std::string(part.material);
        look.variant = part.variant;
        // Painted parts take the colour of this prop; the others get white, which leaves their
        // material untinted.
        look.colour = part.painted ? prop.colour() : glm::vec3(1.0f);
        // The part is first set in place within the prop, then the whole prop is placed in the
        // world.
        builder.Add(KeyOf(look, false, owner), *meshes[i], place * PartTransform(part), owner);
    }
}

}  // namespace world
