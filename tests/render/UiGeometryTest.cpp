/*
 * Builds vertices and texture runs from batches of quads and texts and measures the result,
 * without a graphics driver. Each test fills a UiBatch, passes it through BuildCanvasPass at a
 * fixed window size, and checks positions, areas, texture coordinates or runs. The measuring
 * helpers take the vertices as a plain triangle list, three to a triangle. Texts draw glyphs from
 * the atlases of the fixture's fonts, so building a pass can also change those atlases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Logbook.h"
#include "engine/render/UiGeometry.h"

namespace {

using namespace engine;

// At 1280 x 720 the canvas is the window: canvas units are pixels.
constexpr glm::ivec2 kWindow{1280, 720};

// Starts inside out so that the first point sets both corners. With no points low stays above
// high, so callers check for an empty pass first.
struct Bounds {
    glm::vec2 low{1e9f}, high{-1e9f};
};
Bounds BoundsOf(const CanvasPass& pass, size_t first = 0, size_t count = SIZE_MAX) {
    Bounds b;
    // The count is cut to the number of vertices before it is added to first, because first +
    // SIZE_MAX would wrap round for any first above zero.
    for (size_t i = first; i < std::min(pass.vertices.size(), first + std::min(count, pass.vertices.size()));
         ++i) {
        b.low = glm::min(b.low, pass.vertices[i].position);
        b.high = glm::max(b.high, pass.vertices[i].position);
    }
    return b;
}

// Adds the areas without regard to winding. Overlapping triangles would count twice, so a right
// total also speaks against overlap in a fan.
float Area(const CanvasPass& pass) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < pass.vertices.size(); i += 3) {
        const glm::vec2 a = pass.vertices[i].position, b = pass.vertices[i + 1].position,
                        c = pass.vertices[i + 2].position;
        // The cross product of two edges is twice the triangle's area.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

struct UiGeometryTest : ::testing::Test {
    // Must stay above fonts: members are initialised in the order they are declared, and fonts is
    // built with the log.
    Logbook log;
    FontSet fonts{log};

    CanvasPass Build(const UiBatch& batch) { return BuildCanvasPass(batch, kWindow, fonts); }
    CanvasPass BuildQuad(UiQuad quad) {
        UiBatch batch;
        batch.Add(std::move(quad));
        return Build(batch);
    }
};

// The dial of a square: a fan from its centre that starts at the bottom and turns clockwise on screen
// (to the left first), or the other way from the end.
TEST_F(UiGeometryTest, RadialFillCoversItsShareOfTheSquareOnTheSideItTurnsTo) {
    struct Case {
        float amount;
        bool fromEnd;
        float area;  // of the 100 x 100 square
        bool left, right, top;
    };
    // An eighth of a turn runs from the middle of the bottom edge to the bottom left corner, a
    // triangle of 50 * 50 / 2 = 1250. A quarter ends halfway up the left edge, so the upper half
    // is untouched; three eighths reach the top left corner, which sets top.
    for (auto [amount, fromEnd, area, left, right, top] : {Case{0.125f, false, 1250, true, false, false},
                                                           {0.25f, false, 2500, true, false, false},
                                                           {0.375f, false, 3750, true, false, true},
                                                           {0.5f, false, 5000, true, false, true},
                                                           {0.25f, true, 2500, false, true, false},
                                                           {0.75f, false, 7500, true, true, true},
                                                           {1.0f, false, 10000, true, true, true},
                                                           {0.0f, false, 0, false, false, false}}) {
        UiQuad quad;
        quad.rect = {100, 100, 100, 100};
        quad.fill = UiQuad::Fill::Radial360;
        quad.fillAmount = amount;
        quad.fillFromEnd = fromEnd;
        const CanvasPass pass = BuildQuad(quad);
        const std::string label = std::to_string(amount) + (fromEnd ? " from the end" : "");
        EXPECT_NEAR(Area(pass), area, 1.0f) << label;
        // An amount of zero yields no vertices, and the bounds of nothing would make the side
        // checks meaningless.
        if (pass.vertices.empty()) continue;
        const Bounds b = BoundsOf(pass);
        EXPECT_GE(b.low.x, 100.0f) << label;
        EXPECT_LE(b.high.y, 200.0f) << label;
        // The fan's centre is at 150, so a vertex counts as being on a side only when it is more
        // than one unit away from there.
        EXPECT_EQ(b.low.x < 149.0f, left) << label;
        EXPECT_EQ(b.high.x > 151.0f, right) << label;
        EXPECT_EQ(b.low.y < 149.0f, top) << label;
    }
}

TEST_F(UiGeometryTest, LinearFillsCutTheRectAndItsTextureFromTheirStart) {
    struct Case {
        UiQuad::Fill fill;
        bool fromEnd;
        glm::vec4 rect;  // x0, y0, x1, y1 kept
        glm::vec4 uv;    // u0, v0, u1, v1 kept
    };
    // A quarter of 200 x 40 is 50 wide or 10 high. The vertical fill starts at the bottom, so it
    // keeps y from 30 to 40 and v from 0.75 to 1. The texture is cut by the same share and not
    // squeezed into the smaller rect.
    for (auto [fill, fromEnd, rect, uv] :
         {Case{UiQuad::Fill::Horizontal, false, {0, 0, 50, 40}, {0, 0, 0.25f, 1}},
          {UiQuad::Fill::Horizontal, true, {150, 0, 200, 40}, {0.75f, 0, 1, 1}},
          {UiQuad::Fill::Vertical, false, {0, 30, 200, 40}, {0, 0.75f, 1, 1}},
          {UiQuad::Fill::Vertical, true, {0, 0, 200, 10}, {0, 0, 1, 0.25f}}}) {
        UiQuad quad;
        quad.rect = {0, 0, 200, 40};
        quad.fill = fill;
        quad.fillAmount = 0.25f;
        quad.fillFromEnd = fromEnd;
        const CanvasPass pass = BuildQuad(quad);
        // The kept part is one rect, two triangles of three vertices.
        ASSERT_EQ(pass.vertices.size(), 6u);
        const Bounds b = BoundsOf(pass);
        EXPECT_EQ(glm::vec4(b.low, b.high), rect) << static_cast<int>(fill) << fromEnd;
        glm::vec2 uvLow{1e9f}, uvHigh{-1e9f};
        for (const UiVertex& v : pass.vertices) {
            uvLow = glm::min(uvLow, v.uv);
            uvHigh = glm::max(uvHigh, v.uv);
        }
        EXPECT_EQ(glm::vec4(uvLow, uvHigh), uv) << static_cast<int>(fill) << fromEnd;
    }
}

TEST_F(UiGeometryTest, ARunStartsWhereTheTextureChanges) {
    auto a = Texture::Solid("a", 2, 2, 0xff0000ff);
    auto unusable = std::make_shared<Texture>();  // no pixels: drawn white, as no texture is
    UiBatch batch;
    // The quads share one rect because only the order of textures matters here.
    auto add = [&batch](TextureRef texture, float alpha = 1.0f) {
        UiQuad quad;
        quad.rect = {0, 0, 10, 10};
        quad.texture = std::move(texture);
        quad.color.a = alpha;
        batch.Add(std::move(quad));
    };
    add(nullptr);
    add(unusable);
    add(a);
    add(nullptr, 0.0f);  // invisible: no vertices and no break
    add(a);
    add(nullptr);
    const CanvasPass pass = Build(batch);
    // Five visible quads of six vertices make 30. The first two have no usable texture and share a
    // run of 12, the two with a texture share the next 12, and the last quad has the remaining 6.
    ASSERT_EQ(pass.runs.size(), 3u);
    EXPECT_EQ(pass.runs[0].texture, nullptr);
    EXPECT_EQ(pass.runs[0].count, 12u);
    EXPECT_EQ(pass.runs[1].texture, a);
    EXPECT_EQ(pass.runs[1].first, 12u);
    EXPECT_EQ(pass.runs[1].count, 12u);
    EXPECT_EQ(pass.runs[2].texture, nullptr);
    // The last run must end at the last vertex, or some vertices would not be drawn.
    EXPECT_EQ(pass.runs[2].first + pass.runs[2].count, pass.vertices.size());
}

// Left, centre, right and top, middle, bottom, each within the few pixels a glyph's bearing and the
// line's leading take.
TEST_F(UiGeometryTest, TextLinesSitInTheirRectByAlignment) {
    const glm::vec4 rect{100, 100, 400, 200};
    const glm::vec2 low(rect.x, rect.y), high = low + glm::vec2(rect.z, rect.w), middle = (low + high) * 0.5f;
    // The number is row * 3 + column, so the cast relies on the enumerators going left, centre,
    // right within top, middle, bottom. For 5 the column is 2 and the row 1: right, middle.
    for (int align = 0; align < 9; ++align) {
        UiBatch batch;
        batch.Text("Hunt\nDown", rect, 32.0f, glm::vec4(1), static_cast<UiText::Align>(align));
        const CanvasPass pass = Build(batch);
        ASSERT_FALSE(pass.vertices.empty()) << align;
        const Bounds b = BoundsOf(pass);
        const glm::vec2 centre = (b.low + b.high) * 0.5f;
        // Holds the gap on the side the text is aligned to, or for the centre the distance between
        // the two middles; the column picks the entry.
        const float x[] = {b.low.x - low.x, centre.x - middle.x, high.x - b.high.x};
        const float y[] = {b.low.y - low.y, centre.y - middle.y, high.y - b.high.y};
        // A side gap may be from -1 to 5 units, and the centre may be off by 3.
        EXPECT_NEAR(x[align % 3], align % 3 == 1 ? 0.0f : 2.0f, 3.0f) << align;
        EXPECT_NEAR(y[align / 3], align / 3 == 1 ? 0.0f : 6.0f, 6.0f) << align;
    }
}

// A text laid out before a later one adds glyphs (and the atlas grows) would otherwise point into the
// atlas as it was: every text's texture coordinates are for the atlas the frame draws with.
TEST_F(UiGeometryTest, TextsBeforeOneThatGrowsTheAtlasUseTheGrownAtlas) {
    Font* font = fonts.Regular();
    ASSERT_NE(font, nullptr);
    // Copies the pointer, not the pixels. The font enlarges this same texture, so its size can be
    // read again after the build.
    const TextureRef atlas = font->Atlas(40);
    const glm::ivec2 before{atlas->width, atlas->height};
    UiBatch batch;
    batch.Text("a", {0, 0, 200, 60}, 40.0f, glm::vec4(1));
    batch.Text("bcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", {0, 100, 1280, 60}, 40.0f,
               glm::vec4(1));
    const CanvasPass pass = Build(batch);
    ASSERT_NE(glm::ivec2(atlas->width, atlas->height), before) << "the atlas has grown";
    // Laid out once more after the build, so these coordinates are for the grown atlas and serve
    // as the expected values.
    const Font::Glyph a = font->Layout("a", 40).at(0).glyphs.at(0);
    ASSERT_GE(pass.vertices.size(), 6u);
    // The text's first glyph owns the first six vertices: number 0 is its top left corner and
    // number 2 its bottom right.
    EXPECT_EQ(pass.vertices[0].uv, glm::vec2(a.uv.x, a.uv.y));
    EXPECT_EQ(pass.vertices[2].uv, glm::vec2(a.uv.z, a.uv.w));
    // Both texts draw from the same atlas, so nothing breaks the run between them.
    ASSERT_EQ(pass.runs.size(), 1u);
    EXPECT_EQ(pass.runs[0].texture, atlas);
}

}  // namespace
