#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "kits/world/Solid.h"

namespace world {

// One modelled part of a prop, in the prop's own frame: metres, y up from its base, facing +z.
struct PropPart {
    enum class Shape : std::uint8_t {
        Box,       // size: full extents
        Cylinder,  // along y; size: diameter x, height, diameter z
        Cone,      // along y, pointed at the top; size as a cylinder's
        Ball,      // a faceted ball; size: full extents
        Rock,      // a faceted lump, knobbly by `variant`; size: full extents
        Prism,     // `profile` (x, y in metres) pushed along z by size.z
    };
    Shape shape = Shape::Box;
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
    glm::vec3 turn{0.0f};  // Euler angles, degrees, of the part in the prop
    std::string_view material;
    int variant = 0;
    bool painted = false;  // coloured by the prop's colour for its variant
    bool faceUv = false;   // the texture spans each face once (a crate's side) instead of tiling by metres
    std::vector<glm::vec2> profile;  // Prism: counter-clockwise seen from +z
};

// A box of a prop's solid matter in its frame, turned `yaw` degrees within it.
struct PropBox {
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
    float yaw = 0.0f;
};

// A kind of prop the map file can place: its parts, what blocks movement and shots (and casts
// shadows), what only casts shadows (a tree's crown), and its colours by variant.
struct PropKind {
    std::string_view name;
    std::vector<PropPart> parts;
    std::vector<PropBox> colliders;
    std::vector<PropBox> shades;
    std::vector<glm::vec3> colours{glm::vec3(1.0f)};
};

std::span<const PropKind> PropKinds();
const PropKind* FindProp(std::string_view name);

// A prop placed on the map.
struct PropPlacement {
    const PropKind* kind = nullptr;
    glm::vec3 position{0.0f};  // of its base
    float yaw = 0.0f;          // degrees about y; 0 faces +z
    int variant = 0;

    glm::vec3 colour() const;
};

// The placed prop's colliders (`shades` false) or shadow-only boxes (`shades` true) as world solids.
void AppendPropSolids(const PropPlacement& prop, int owner, bool shades, std::vector<Solid>& out);

}  // namespace world
