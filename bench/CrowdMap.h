#pragma once
// A map for crowds the game's own maps have no room for: one of them with every route set
// `copies` times as long, each extra route a copy of one of the map's, shifted by a fraction of a
// cell wherever all of its corners stay on open floor. Only the benchmarks load it.
#include <array>
#include <filesystem>

#include <glm/glm.hpp>

#include "kits/shooter/KitMap.h"

namespace bench {

inline kit::KitMap CrowdMap(const std::filesystem::path& file, int copies) {
    kit::KitMap map = kit::LoadMap(file);
    static constexpr std::array<glm::vec2, 8> kShifts = {
        glm::vec2{0.0f, 0.0f}, {0.25f, 0.0f},  {-0.25f, 0.0f},   {0.0f, 0.25f},
        {0.0f, -0.25f},        {0.25f, 0.25f}, {-0.25f, -0.25f}, {0.25f, -0.25f}};
    for (auto& routes : map.routeSets) {
        const auto originals = routes;
        for (int copy = 1; copy < copies; ++copy)
            for (const auto& route : originals) {
                const glm::vec2 shift = kShifts[static_cast<size_t>(copy) % kShifts.size()] * map.cell;
                auto moved = route;
                bool onFloor = true;
                for (auto& point : moved) {
                    point += glm::vec3(shift.x, 0.0f, shift.y);
                    onFloor = onFloor && map.OnFloor(point);
                }
                routes.push_back(onFloor ? moved : route);
            }
    }
    return map;
}

}  // namespace bench
