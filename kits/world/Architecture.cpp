/*
 * Breaks the pieces of a map down into the solids that stand for them. AppendSolids picks the way
 * by the piece's type: a building first becomes walls and a roof, and walls and fences are cut
 * into rectangles round their openings before each rectangle becomes a box. The cutting takes the
 * openings as they come, so a wall's fit has to be tested with CheckOpenings beforehand.
 */
#include "kits/world/Architecture.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

// The walls' arch heads are held up by this many blocks each side of the crown.
constexpr int kArchSlices = 3;

Solid WallBox(const Wall& wall, const WallPart& part, float thickness, int owner) {
    // The lower bound keeps a wall of no length from dividing by zero; its direction is then zero
    // as well.
    const glm::vec2 along = (wall.to - wall.from) / std::max(wall.length(), 1e-6f);
    const glm::vec2 middle = wall.from + along * ((part.from + part.to) * 0.5f);
    Solid s;
    s.centre = {middle.x, (part.bottom + part.top) * 0.5f, middle.y};
    const float length = part.to - part.from, height = part.top - part.bottom;
    // The box is not turned, so its length goes on x or z, whichever the wall runs along. A
    // slanted wall would get a box that does not follow it.
    s.size = std::abs(along.x) > 0.5f ? glm::vec3(length, height, thickness)
                                      : glm::vec3(thickness, height, length);
    s.owner = owner;
    return s;
}

void AppendWall(const Wall& wall, float thickness, int owner, std::vector<Solid>& out) {
    for (const auto& part : WallParts(wall)) out.push_back(WallBox(wall, part, thickness, owner));
}

Solid BlockSolid(const Block& block, int owner) {
    Solid s;
    s.centre = (block.min + block.max) * 0.5f;
    s.size = block.max - block.min;
    s.owner = owner;
    return s;
}

}  // namespace

// The second component is the map's z, not a height. These directions and the angles of YawOf must
// agree: East is (1, 0) here and 90 degrees there.
glm::vec2 Towards(Side side) {
    switch (side) {
        case Side::North:
            return {0.0f, -1.0f};
        case Side::East:
            return {1.0f, 0.0f};
        case Side::South:
            return {0.0f, 1.0f};
        case Side::West:
            return {-1.0f, 0.0f};
    }
    return {0.0f, 1.0f};
}

float YawOf(Side side) {
    switch (side) {
        case Side::North:
            return 180.0f;
        case Side::East:
            return 90.0f;
        case Side::South:
            return 0.0f;
        case Side::West:
            return 270.0f;
    }
    return 0.0f;
}

OpeningSize SizeOf(Opening::Kind kind) {
    switch (kind) {
        case Opening::Kind::Door:
            return {2.0f, 0.0f, 2.5f};
        case Opening::Kind::Window:
            return {1.4f, 1.0f, 2.2f};
        case Opening::Kind::Arch:
            return {2.4f, 0.0f, 2.4f};
    }
    return {2.0f, 0.0f, 2.5f};
}

float CrownOf(Opening::Kind kind) {
    const OpeningSize size = SizeOf(kind);
    // An arch springs at 2.4 and is 2.4 wide, so its crown is at 2.4 + 1.2 = 3.6.
    return size.top + (kind == Opening::Kind::Arch ? size.width * 0.5f : 0.0f);
}

int Flight::stepCount() const {
    // A height of 1.0 gives 5 steps. The count is rounded, so the real rise is height /
    // stepCount() and may differ a little from kStepRise; a very low flight still gets one step.
    return std::max(1, static_cast<int>(std::lround(height / kStepRise)));
}

std::string CheckOpenings(const Wall& wall) {
    std::vector<Opening> sorted = wall.openings;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.at < b.at; });
    float free = kPier;  // where the next opening may begin
    for (const auto& o : sorted) {
        const OpeningSize size = SizeOf(o.kind);
        // Starting too near the wall's own beginning is a misfit, and any other early start means
        // the opening before it is in the way. The small tolerance lets openings that fit exactly
        // pass despite rounding.
        if (o.at - size.width * 0.5f < free - 1e-4f)
            return o.at - size.width * 0.5f < kPier ? "an opening does not fit in its wall"
                                                    : "two openings of a wall overlap";
        if (o.at + size.width * 0.5f > wall.length() - kPier + 1e-4f)
            return "an opening does not fit in its wall";
        if (CrownOf(o.kind) + 0.2f > wall.height) return "the wall is too low for its opening";
        // A door at 1.3 spans 0.3 to 2.3, so the next opening may begin at 2.6: neighbours share a
        // single pier.
        free = o.at + size.width * 0.5f + kPier;
    }
    return {};
}

std::vector<WallPart> WallParts(const Wall& wall) {
    std::vector<Opening> sorted = wall.openings;
    // The parts are laid from the wall's start onwards, so the openings must come in order; the
    // copy leaves the caller's wall as it was.
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.at < b.at; });
    std::vector<WallPart> parts;
    float from = 0.0f;
    for (const auto& o : sorted) {
        const OpeningSize size = SizeOf(o.kind);
        const float left = o.at - size.width * 0.5f, right = o.at + size.width * 0.5f;
        if (left > from) parts.push_back({from, left, 0.0f, wall.height});
        // The wall under a sill: a window gets a part from the ground up to 1.0, while doors and
        // arches start at the ground and get none.
        if (size.bottom > 0.0f) parts.push_back({left, right, 0.0f, size.bottom});
        if (o.kind == Opening::Kind::Arch) {
            // The round head: blocks stepping up to the crown, each as high as the arc at its inner
            // edge, so that the opening stays clear where it shows clear.
            const float r = size.width * 0.5f;
            const float slice = r / kArchSlices;
            for (int i = 0; i < kArchSlices; ++i) {
                // For r = 1.2 a slice is 0.4 wide and the inner edges lie 0.8, 0.4 and 0 from the
                // middle, so the blocks start at about 3.29, 3.53 and 3.6.
                const float inner =
                    r - slice * static_cast<float>(i + 1);  // distance of the inner edge from the middle
                const float arc = size.top + std::sqrt(std::max(r * r - inner * inner, 0.0f));
                parts.push_back({left + slice * static_cast<float>(i),
                                 left + slice * static_cast<float>(i + 1), arc, wall.height, true});
                parts.push_back({right - slice * static_cast<float>(i + 1),
                                 right - slice * static_cast<float>(i), arc, wall.height, true});
            }
        } else if (size.top < wall.height) {
            parts.push_back({left, right, size.top, wall.height});
        }
        from = right;
    }
    if (wall.length() > from) parts.push_back({from, wall.length(), 0.0f, wall.height});
    return parts;
}

std::vector<Wall> WallsOf(const Building& b) {
    // The walls stop under the roof slab, so a building 4.0 high has walls of 3.7, and openings
    // are measured against that.
    const float t = kWallThickness, h = b.height - kRoofThickness;
    std::vector<Wall> walls(4);
    walls[0] = {{b.min.x, b.min.y + t * 0.5f}, {b.max.x, b.min.y + t * 0.5f}, h, b.look, {}};  // north
    // East and west walls run between the other two so that the corners are not filled twice: on a
    // 4 m square they are 3.4 m long.
    walls[1] = {{b.max.x - t * 0.5f, b.min.y + t}, {b.max.x - t * 0.5f, b.max.y - t}, h, b.look, {}};  // east
    walls[2] = {{b.min.x, b.max.y - t * 0.5f}, {b.max.x, b.max.y - t * 0.5f}, h, b.look, {}};  // south
    walls[3] = {{b.min.x + t * 0.5f, b.min.y + t}, {b.min.x + t * 0.5f, b.max.y - t}, h, b.look, {}};  // west
    for (const auto& [side, opening] : b.openings) {
        // An opening 2.0 from the building's north end is thus 1.7 along this wall.
        Opening o = opening;
        // East and west walls start a wall's thickness in from the corner.
        if (side == Side::East || side == Side::West) o.at -= t;
        // The side's number is the index, so the order of the walls above must stay that of the
        // Side enum.
        walls[static_cast<size_t>(side)].openings.push_back(o);
    }
    return walls;
}

Block RoofOf(const Building& b) {
    return {{b.min.x, b.height - kRoofThickness, b.min.y}, {b.max.x, b.height, b.max.y}, b.look};
}

void AppendSolids(const Piece& piece, int owner, std::vector<Solid>& out) {
    std::visit(
        [&](const auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Block>) {
                out.push_back(BlockSolid(p, owner));
            } else if constexpr (std::is_same_v<T, Wall>) {
                AppendWall(p, kWallThickness, owner, out);
            } else if constexpr (std::is_same_v<T, Building>) {
                for (const auto& wall : WallsOf(p)) AppendWall(wall, kWallThickness, owner, out);
                out.push_back(BlockSolid(RoofOf(p), owner));
            } else if constexpr (std::is_same_v<T, Flight>) {
                Solid s;
                // Stairs and ramps alike become one smooth wedge; `steps` matters only to what is
                // drawn.
                s.shape = Solid::Shape::Wedge;
                const glm::vec2 middle = p.foot + Towards(p.towards) * (p.length * 0.5f);
                s.centre = {middle.x, p.height * 0.5f, middle.y};
                // The size is in the flight's own frame, with its length along local z, and the
                // yaw then turns it towards the rising side.
                s.size = {p.width, p.height, p.length};
                s.yaw = YawOf(p.towards);
                s.owner = owner;
                out.push_back(s);
            } else if constexpr (std::is_same_v<T, Fence>) {
                // A fence is a wall without openings, so it comes out as a single box, or as
                // nothing if it has no length.
                Wall line{p.from, p.to, kFenceHeight, p.look, {}};
                AppendWall(line, kFenceThickness, owner, out);
            }
        },
        piece);
}

}  // namespace world
