#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "kits/world/PropCatalogue.h"

namespace world {

// The mesh of one part of a prop, in the part's own frame (centred on it), with texture coordinates
// and tangents; large faces are cut so no edge is longer than a metre and a half.
engine::Mesh PartMesh(const PropPart& part);
// Where a part sits in its prop: its centre and turn.
glm::mat4 PartTransform(const PropPart& part);
// Where a placed prop sits in the world.
glm::mat4 PlacementTransform(const PropPlacement& prop);

// The meshes of every part of the kinds asked for, made once and shared by every prop of a kind.
class PropModels {
public:
    const std::vector<engine::MeshRef>& PartsOf(const PropKind& kind);

private:
    std::map<std::string_view, std::vector<engine::MeshRef>> parts_;
};

}  // namespace world
