#include "engine/render/TextureAtlas.h"

#include <algorithm>

namespace engine {

TextureAtlas::TextureAtlas(std::string name, int cellPixels, int columns)
    : texture_(std::make_shared<Texture>()), cellPixels_(cellPixels), columns_(columns) {
    texture_->name = std::move(name);
    texture_->width = cellPixels * columns;
}

int TextureAtlas::Add(const Painter& painter) {
    const int cell = cells_++;
    const int column = cell % columns_, row = cell / columns_;
    auto& t = *texture_;
    if ((row + 1) * cellPixels_ > t.height) {
        t.height = (row + 1) * cellPixels_;
        t.rgba.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    }
    // One pixel of the cell's border stays clear, so that filtering never bleeds a neighbour in.
    const float inner = static_cast<float>(cellPixels_ - 2);
    for (int y = 1; y < cellPixels_ - 1; ++y)
        for (int x = 1; x < cellPixels_ - 1; ++x) {
            const float fx = (static_cast<float>(x - 1) + 0.5f) / inner * 2.0f - 1.0f;
            const float fy = 1.0f - (static_cast<float>(y - 1) + 0.5f) / inner * 2.0f;
            const glm::vec4 c = glm::clamp(painter(fx, fy), 0.0f, 1.0f);
            const size_t at = (static_cast<size_t>(row * cellPixels_ + y) * static_cast<size_t>(t.width) +
                               static_cast<size_t>(column * cellPixels_ + x)) *
                              4;
            for (int k = 0; k < 4; ++k)
                t.rgba[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
        }
    ++t.revision;
    return cell;
}

glm::vec4 TextureAtlas::CellUv(int cell) const {
    const auto w = static_cast<float>(texture_->width), h = static_cast<float>(std::max(texture_->height, 1));
    const auto px = static_cast<float>(cellPixels_);
    const float x0 = static_cast<float>(cell % columns_) * px, y0 = static_cast<float>(cell / columns_) * px;
    // Texture rows run top to bottom and v runs bottom to top; half a pixel in, off the clear border.
    return {(x0 + 1.5f) / w, 1.0f - (y0 + px - 1.5f) / h, (x0 + px - 1.5f) / w, 1.0f - (y0 + 1.5f) / h};
}

}  // namespace engine
