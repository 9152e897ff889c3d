/*
 * Paints small pictures from formulas: a rule gives the colour of a point in a square from -1 to
 * 1, and Paint samples it for the pixels of a texture. Shapes come from alpha, so points outside
 * them are returned as fully transparent. SpinnerRing goes its own way, writing bytes into a blank
 * texture and keeping the result for later calls.
 */
#include "scenes/PaintedTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "kits/shooter/KitPaint.h"

namespace scenes::paint {

std::shared_ptr<engine::Texture> Paint(std::string name, int w, int h,
                                       const std::function<glm::vec4(float x, float y)>& at) {
    // Turns u and v, which run from 0 to 1 with v downwards, into the centred square: v = 0
    // becomes y = 1, the top edge. The rule is captured by reference, so it is good only while
    // this call runs.
    return kit::paint::Texture(std::move(name), w, h,
                               [&at](float u, float v) { return at(u * 2 - 1, 1 - v * 2); });
}

engine::TextureRef Dot(std::string name, glm::vec3 colour) {
    return Paint(std::move(name), 6, 6, [colour](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        return r <= 1.0f ? glm::vec4(colour * (r > 0.6f ? 0.6f : 1.0f), 1) : glm::vec4(0);
    });
}

engine::TextureRef MapFrame() {
    return Paint("NavBG", 128, 128, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        if (r > 1.0f) return glm::vec4(0);
        if (r > 0.94f) return glm::vec4(0.75f, 0.9f, 0.75f, 0.9f);
        if (std::abs(x) < 0.01f || std::abs(y) < 0.01f) return glm::vec4(0.75f, 0.9f, 0.75f, 0.35f);
        return glm::vec4(0.05f, 0.15f, 0.08f, 0.25f);
    });
}

engine::TextureRef Compass() {
    return Paint("NavCompass", 15, 19, [](float x, float y) {
        // The half-width grows from 0 at the tip (y = 1) to 1 at the bottom. The last test cuts a
        // notch: at x = 0 it removes what lies below -0.6, and from |x| = 0.4 outwards it removes
        // nothing.
        const bool inside =
            y <= 1.0f && y >= -1.0f && std::abs(x) <= (1.0f - y) * 0.5f && y > -0.6f - std::abs(x);
        return inside ? glm::vec4(1.0f, 0.95f, 0.55f, 1.0f) : glm::vec4(0);
    });
}

engine::TextureRef TouchSign() {
    return Paint("TouchSign", 48, 48, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        if (r < 0.3f) return glm::vec4(1, 1, 1, 0.95f);
        if (r > 0.75f && r < 0.95f) return glm::vec4(1, 1, 1, 0.8f);
        return glm::vec4(0);
    });
}

engine::TextureRef ScrollArrow(bool up) {
    return Paint(up ? "ArrowUp" : "ArrowDown", 32, 20, [up](float x, float y) {
        // Flipping y lets one formula serve both directions: the width is 0 where t = 1 and full
        // where t = -1.
        const float t = up ? y : -y;
        return std::abs(x) <= (1.0f - t) * 0.5f ? glm::vec4(1, 1, 1, 0.9f) : glm::vec4(0);
    });
}

engine::TextureRef SpinnerRing() {
    static const engine::TextureRef texture = [] {
        auto t = engine::Texture::Solid("spinner", 64, 64, 0x00000000);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Shifted to run from 0 to two pi, starting at the left side; skipping angles
                // below 1.2 leaves the gap of about 69 degrees.
                const float angle = std::atan2(dy, dx) + std::numbers::pi_v<float>;
                if (r < 22.0f || r > 30.0f || angle < 1.2f) continue;
                const size_t i = (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4;
                t->rgba[i] = t->rgba[i + 1] = t->rgba[i + 2] = 255;
                // Opacity rises with the angle, so the ring fades towards the gap: an angle of
                // 3.14 gives about 127 of 255, and 0.2 is the floor.
                t->rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(angle / 6.3f, 0.2f, 1.0f) * 255.0f);
            }
        return engine::TextureRef(t);
    }();
    return texture;
}

}  // namespace scenes::paint
