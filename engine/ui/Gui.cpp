/*
 * Records textured rectangles together with the matrix in force, and fits the canvas to the
 * window's pixels. Each command holds its own copy of the matrix, so a later rotation leaves
 * earlier commands as they were.
 */
#include "engine/ui/Gui.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GuiDrawList::DrawTexture(const Rect& rect, TextureRef texture, glm::vec4 color) {
    commands_.push_back({std::move(texture), rect, matrix_, color});
}

void GuiDrawList::RotateAroundPivot(float degrees, glm::vec2 pivot) {
    // y grows downwards, so a positive angle turns clockwise on screen.
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    // glm reads these values column by column, so the last three hold the translation.
    const glm::mat3 toOrigin(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
    const glm::mat3 rotate(c, s, 0, -s, c, 0, 0, 0, 1);
    const glm::mat3 back(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
    matrix_ = back * rotate * toOrigin * matrix_;
}

CanvasFit CanvasFit::Of(glm::vec2 pixels) {
    CanvasFit fit;
    pixels = glm::max(pixels, glm::vec2(1.0f));
    // The tighter side sets the scale: 1600 x 1200 gives min(1.25, 1.67) = 1.25 and a canvas of
    // 1280 x 960.
    fit.scale = std::max(std::min(pixels.x / kReferenceWidth, pixels.y / kReferenceHeight), 1e-4f);
    fit.size = pixels / fit.scale;
    return fit;
}

void Screen::SetPixels(int pixelWidth, int pixelHeight) {
    pixels = {pixelWidth, pixelHeight};
    canvas = CanvasFit::Of(glm::vec2(pixels)).size;
    width = static_cast<int>(std::lround(canvas.x));
    height = static_cast<int>(std::lround(canvas.y));
}

GuiDrawList& GetGui() {
    return Engine::Current().Get<GuiDrawList>();
}

const Screen& GetScreen() {
    // Static, so the returned reference stays valid when the engine has no Screen.
    static const Screen fallback{};
    const Screen* s = Engine::Current().Find<Screen>();
    return s ? *s : fallback;
}

}  // namespace engine
