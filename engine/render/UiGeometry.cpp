/*
 * Turns a UiBatch into one vertex list in window pixels, divided into runs that each use one
 * texture. Build first lays out every text, then walks the commands in order, and Quad and Text
 * append triangles after calling Use, which closes the current run when the texture differs. Quads
 * are computed in canvas units and mapped at the end, whereas glyphs are placed directly in
 * pixels. Build moves its result out, so a builder serves one batch.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "engine/render/ReferenceCanvas.h"

namespace engine {

namespace {

// A text's lines as its font lays them out, and the atlas revision they were laid out for.
struct LaidOutText {
    Font* font = nullptr;
    // In window pixels, the font size already multiplied by the canvas scale.
    int pixelSize = 0;
    std::string shown;  // the text with its wrapping line breaks
    TextureRef atlas;
    std::uint64_t revision = 0;
    std::vector<Font::Line> lines;
};

// Vertices from runStart_ onwards belong to texture_ and are not yet in a run; the closed runs
// cover everything before them without gaps.
class CanvasBuilder {
public:
    CanvasBuilder(glm::ivec2 size, FontSet& fonts)
        : canvas_(ReferenceCanvas::Fit(size.x, size.y)), fonts_(fonts) {}

    CanvasPass Build(const UiBatch& batch) {
        // Every text first: laying one out may add glyphs to its atlas and grow it, which moves the
        // texture coordinates of the texts laid out from it before; those are laid out again.
        std::vector<std::optional<LaidOutText>> texts;
        // An invisible text still gets an empty entry, so that entries and text commands stay in
        // step.
        for (const auto& command : batch.commands())
            if (const auto* text = std::get_if<UiText>(&command)) texts.push_back(LayOut(*text));
        for (auto& text : texts)
            if (text && text->atlas->revision != text->revision) {
                // Uses the kept line breaks and pixel size, so only the glyphs' texture
                // coordinates need catching up, not the wrapping.
                text->lines = text->font->Layout(text->shown, text->pixelSize);
                text->revision = text->atlas->revision;
            }
        auto next = texts.begin();
        for (const auto& command : batch.commands()) {
            if (const auto* quad = std::get_if<UiQuad>(&command))
                Quad(*quad);
            else if (const auto& laidOut = *next++)
                Text(std::get<UiText>(command), *laidOut);
        }
        // No texture change follows the last run, so it has to be closed here.
        CloseRun();
        return std::move(pass_);
    }

private:
    void Use(const TextureRef& texture) {
        // A texture that can be neither drawn nor rendered into counts as none, leaving the colour
        // alone and sharing a run with untextured quads.
        const Texture* drawn = Drawable(texture) || RenderTarget(texture) ? texture.get() : nullptr;
        if (drawn == texture_.get()) return;
        // Must come before texture_ changes, since the pending vertices are filed under the old
        // texture.
        CloseRun();
        texture_ = drawn ? texture : nullptr;
    }
    void CloseRun() {
        const size_t end = pass_.vertices.size();
        if (end > runStart_) pass_.runs.push_back({texture_, runStart_, end - runStart_});
        runStart_ = end;
    }

    void Quad(const UiQuad& quad);
    std::optional<LaidOutText> LayOut(const UiText& text);
    void Text(const UiText& text, const LaidOutText& laidOut);

    ReferenceCanvas canvas_;
    FontSet& fonts_;
    CanvasPass pass_;
    TextureRef texture_;
    size_t runStart_ = 0;
};

void CanvasBuilder::Quad(const UiQuad& quad) {
    // Returning before Use keeps an invisible quad from splitting a run, and the zero sizes would
    // be divisors in emit.
    if (quad.color.a <= 0.0f || quad.rect.z == 0.0f || quad.rect.w == 0.0f) return;
    const float amount = std::clamp(quad.fill == UiQuad::Fill::None ? 1.0f : quad.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    Use(quad.texture);
    glm::vec4 r = quad.rect, uv = quad.uv;
    if (quad.fill == UiQuad::Fill::Horizontal) {
        // The part taken away: a width of 200 filled to 0.25 loses 150 and keeps the left 50, or
        // the right 50 when filling from the end.
        const float cut = r.z * (1.0f - amount), cutUv = (uv.z - uv.x) * (1.0f - amount);
        if (quad.fillFromEnd) {
            r.x += cut;
            uv.x += cutUv;
        } else {
            uv.z -= cutUv;
        }
        r.z -= cut;
    } else if (quad.fill == UiQuad::Fill::Vertical) {
        const float cut = r.w * (1.0f - amount), cutUv = (uv.w - uv.y) * (1.0f - amount);
        if (quad.fillFromEnd) {
            uv.w -= cutUv;  // keep the top
        } else {
            r.y += cut;  // keep the bottom
            uv.y += cutUv;
        }
        r.w -= cut;
    }
    auto emit = [&](glm::vec2 p) {
        // Measured against the uncut rectangle and before the matrix, so a partly filled quad
        // shows a piece of the picture rather than a squeezed one.
        const glm::vec2 t = (p - glm::vec2(quad.rect.x, quad.rect.y)) / glm::vec2(quad.rect.z, quad.rect.w);
        const glm::vec2 texUv(quad.uv.x + (quad.uv.z - quad.uv.x) * t.x,
                              quad.uv.y + (quad.uv.w - quad.uv.y) * t.y);
        const glm::vec2 moved(quad.matrix * glm::vec3(p, 1.0f));
        pass_.vertices.push_back({canvas_.ToWindow(moved), texUv, quad.color});
    };
    // A complete radial fill is just the rectangle, so two triangles do.
    if (quad.fill != UiQuad::Fill::Radial360 || amount >= 1.0f) {
        const glm::vec2 a(r.x, r.y), b(r.x + r.z, r.y), cc(r.x + r.z, r.y + r.w), d(r.x, r.y + r.w);
        for (glm::vec2 p : {a, b, cc, a, cc, d}) emit(p);
        return;
    }
    // A fan from the centre, starting at the bottom and sweeping clockwise (or back) by the fill.
    const glm::vec2 center(r.x + r.z * 0.5f, r.y + r.w * 0.5f), half(r.z * 0.5f, r.w * 0.5f);
    // Angle 0 points down. With -1, a quarter turn gives (-1, 0), the left side, which is
    // clockwise on screen.
    const float sign = quad.fillFromEnd ? 1.0f : -1.0f;
    auto direction = [&](float t) { return glm::vec2(sign * std::sin(t), std::cos(t)); };
    auto edgePoint = [&](float t) {
        const glm::vec2 dir = direction(t);
        // Distance along the ray to the nearer side pair; 1e30 stands for a pair the ray runs
        // parallel to, so the other one wins.
        const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
        const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
        return center + dir * std::min(sx, sy);
    };
    const float tau = 2.0f * std::numbers::pi_v<float>, end = tau * amount;
    std::vector<float> angles{0.0f};
    for (glm::vec2 corner : {glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1)}) {
        // The inverse of `direction` for a corner. Corners inside the sweep become fan points, as
        // a triangle spanning one would cut it off. A square filled to 0.5 gets 0, 45, 135 and 180
        // degrees, so three triangles.
        float t = std::atan2(sign * corner.x * half.x, corner.y * half.y);
        if (t < 0.0f) t += tau;
        if (t > 0.0f && t < end) angles.push_back(t);
    }
    angles.push_back(end);
    // Sweeping the other way meets the corners in reverse order, so they need sorting.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        emit(center);
        emit(edgePoint(angles[i]));
        emit(edgePoint(angles[i + 1]));
    }
}

std::optional<LaidOutText> CanvasBuilder::LayOut(const UiText& text) {
    // A font set on the text wins, and `bold` then has no effect.
    Font* f = text.font ? text.font : text.bold ? fonts_.Bold() : fonts_.Regular();
    if (!f || text.text.empty() || text.color.a <= 0.0f) return std::nullopt;
    LaidOutText out;
    out.font = f;
    // Rounded to whole pixels and never below 1: size 24 at scale 1.5 is laid out at 36.
    out.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * canvas_.scale)));
    out.atlas = f->Atlas(out.pixelSize);
    const float width = text.rect.z * canvas_.scale;
    out.shown = text.wrap ? f->Wrap(text.text, out.pixelSize, width) : text.text;
    out.lines = f->Layout(out.shown, out.pixelSize);
    // Read after Layout, so glyphs this text added itself do not count as a later change.
    out.revision = out.atlas->revision;
    return out;
}

void CanvasBuilder::Text(const UiText& text, const LaidOutText& laidOut) {
    Use(laidOut.atlas);
    const std::vector<Font::Line>& lines = laidOut.lines;
    const glm::vec2 box = glm::vec2(text.rect.z, text.rect.w) * canvas_.scale;
    const glm::vec2 origin = canvas_.ToWindow({text.rect.x, text.rect.y});
    const float lineHeight = laidOut.font->LineHeight(laidOut.pixelSize);
    const int align = static_cast<int>(text.align);
    // Relies on the order of UiText::Align, three to a row: MiddleRight is 5, giving column 1.0
    // and row 0.5.
    const float column = static_cast<float>(align % 3) * 0.5f, row = static_cast<float>(align / 3) * 0.5f;
    const float top = origin.y + (box.y - lineHeight * static_cast<float>(lines.size())) * row;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float left = std::round(origin.x + (box.x - lines[i].width) * column);
        // Each line is rounded from the exact position, so rounding errors do not add up down the
        // text.
        const float lineTop = std::round(top + lineHeight * static_cast<float>(i));
        for (const Font::Glyph& g : lines[i].glyphs) {
            const glm::vec2 a(left + g.rect.x, lineTop + g.rect.y), b = a + glm::vec2(g.rect.z, g.rect.w);
            const UiVertex v[] = {{a, {g.uv.x, g.uv.y}, text.color},
                                  {{b.x, a.y}, {g.uv.z, g.uv.y}, text.color},
                                  {b, {g.uv.z, g.uv.w}, text.color},
                                  {{a.x, b.y}, {g.uv.x, g.uv.w}, text.color}};
            for (int k : {0, 1, 2, 0, 2, 3}) pass_.vertices.push_back(v[k]);
        }
    }
}

}  // namespace

CanvasPass BuildCanvasPass(const UiBatch& batch, glm::ivec2 size, FontSet& fonts) {
    return CanvasBuilder(size, fonts).Build(batch);
}

}  // namespace engine
