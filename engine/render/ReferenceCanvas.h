#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

// The UI is laid out in a 1280 x 720 reference canvas (origin top left, y down). On screen it is
// scaled to fit the window with its aspect kept and centred.
struct ReferenceCanvas {
    static constexpr float kWidth = 1280.0f;
    static constexpr float kHeight = 720.0f;

    float scale = 1.0f;
    glm::vec2 offset{0.0f};  // window pixels of the canvas's top left corner

    static ReferenceCanvas Fit(int windowWidth, int windowHeight) {
        ReferenceCanvas c;
        const auto w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
        c.scale = std::max(std::min(w / kWidth, h / kHeight), 1e-4f);
        c.offset = {(w - kWidth * c.scale) * 0.5f, (h - kHeight * c.scale) * 0.5f};
        return c;
    }
    glm::vec2 ToWindow(glm::vec2 canvas) const { return offset + canvas * scale; }
    glm::vec2 ToCanvas(glm::vec2 window) const { return (window - offset) / scale; }
};

}  // namespace engine
