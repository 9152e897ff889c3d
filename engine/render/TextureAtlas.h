#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Texture.h"

namespace engine {

// Square cells of one texture, `columns` to a row, filled by painters; the texture grows a row at a
// time (its revision moves, so a drawn atlas is uploaded again). Batched sprites (particles, decals)
// draw from one atlas so that one draw call serves them all.
class TextureAtlas {
public:
    // A painter gives the colour at a cell point, x and y in -1..1 from the cell's centre, y up.
    using Painter = std::function<glm::vec4(float x, float y)>;

    TextureAtlas(std::string name, int cellPixels, int columns);

    // Paints a new cell; its index. Cells are never moved or freed.
    int Add(const Painter& painter);
    int cells() const { return cells_; }
    // The cell's rectangle in mesh texture coordinates: (u0, v0, u1, v1), v0 at the cell's bottom.
    glm::vec4 CellUv(int cell) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
    int cellPixels_;
    int columns_;
    int cells_ = 0;
};

}  // namespace engine
