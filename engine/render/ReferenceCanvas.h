#pragma once
#include <glm/glm.hpp>

#include "engine/ui/Gui.h"

namespace engine {

// The UI is laid out on a canvas of 1280 x 720 reference units widened or heightened to the window's
// shape (origin top left, y down; CanvasFit): it fills the window at one scale, so what is anchored to
// a corner sits in the window's corner.
struct ReferenceCanvas {
    static constexpr float kWidth = CanvasFit::kReferenceWidth;
    static constexpr float kHeight = CanvasFit::kReferenceHeight;

    float scale = 1.0f;
    glm::vec2 size{kWidth, kHeight};

    static ReferenceCanvas Fit(int windowWidth, int windowHeight) {
        const CanvasFit fit =
            CanvasFit::Of({static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
        ReferenceCanvas c;
        c.scale = fit.scale;
        c.size = fit.size;
        return c;
    }
    glm::vec2 ToWindow(glm::vec2 canvas) const { return canvas * scale; }
    glm::vec2 ToCanvas(glm::vec2 window) const { return window / scale; }
};

}  // namespace engine
