/*
 * Tests text layout, the glyph atlas, UTF-8 decoding and the making, saving and loading of
 * textures. Laying out text is what puts glyphs into a font's atlas, and the atlas can grow as
 * that happens. Texture coordinates are fractions of the atlas size, so the tests turn them back
 * into texels with the size the atlas has at that moment. Failure cases check the returned value,
 * and for loading also the log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/AssetFolder.h"
#include "engine/core/Logbook.h"
#include "engine/render/Font.h"
#include "engine/render/TextureLoader.h"

namespace {

using namespace engine;

// The process id goes after the whole name, so the path does not end in the extension given.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()))).string();
}

TEST(FontLayout, MeasuresAndBreaksLines) {
    Logbook log;
    auto font = Font::Load(AssetPath("fonts/DejaVuSans.ttf"), log);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->MeasureWidth("HUNTDOWN", 32), font->MeasureWidth("HUNT", 32));
    // Twice the size gives about twice the width; the four pixels of leeway allow for rounding per
    // glyph.
    EXPECT_NEAR(font->MeasureWidth("HUNT", 64), 2.0f * font->MeasureWidth("HUNT", 32), 4.0f);

    const auto lines = font->Layout("ab\nc d", 24);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].glyphs.size(), 2u);
    EXPECT_EQ(lines[1].glyphs.size(), 2u) << "a space has no glyph quad";
    for (const auto& g : lines[0].glyphs) {
        EXPECT_GE(g.uv.x, 0.0f);
        EXPECT_LE(g.uv.z, 1.0f);
    }
    const TextureRef& atlas = font->Atlas(24);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->isMask());
    EXPECT_EQ(atlas->alpha.size(), static_cast<size_t>(atlas->width) * static_cast<size_t>(atlas->height));
    // Both characters take three bytes in UTF-8, so two glyphs also show that a character is
    // replaced once and not byte by byte.
    EXPECT_EQ(font->Layout("€✓", 24)[0].glyphs.size(), 2u) << "characters outside Latin-1 draw as '?'";
}

// A glyph's pixels in the atlas, found from its texture coordinates.
std::vector<std::uint8_t> GlyphPixels(const Texture& atlas, const Font::Glyph& g) {
    // Rounds to the nearest texel because the product can come out just below a whole number, and
    // a plain cast would then start one texel early.
    const auto x0 = static_cast<int>(std::lround(g.uv.x * static_cast<float>(atlas.width)));
    const auto y0 = static_cast<int>(std::lround(g.uv.y * static_cast<float>(atlas.height)));
    const auto x1 = static_cast<int>(std::lround(g.uv.z * static_cast<float>(atlas.width)));
    const auto y1 = static_cast<int>(std::lround(g.uv.w * static_cast<float>(atlas.height)));
    std::vector<std::uint8_t> pixels;
    // The right and bottom edges are exclusive, so a glyph covers x1 - x0 by y1 - y0 texels.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels.push_back(atlas.alpha[static_cast<size_t>(y * atlas.width + x)]);
    return pixels;
}

TEST(FontLayout, WrapBreaksBetweenWordsToFitAWidth) {
    Logbook log;
    auto font = Font::Load(AssetPath("fonts/DejaVuSans.ttf"), log);
    ASSERT_TRUE(font);
    const std::string text = "Touch the pick button to pick up what lies at your feet.";
    // One pixel of slack keeps the first four words from being broken by a rounding difference.
    const float width = font->MeasureWidth("Touch the pick button", 22) + 1.0f;
    const std::string wrapped = font->Wrap(text, 22, width);
    const auto lines = font->Layout(wrapped, 22);
    EXPECT_GT(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_LE(line.width, width);
    std::string rejoined = wrapped;
    // If each break took the place of one space, turning breaks back into spaces gives the
    // original text.
    std::replace(rejoined.begin(), rejoined.end(), '\n', ' ');
    EXPECT_EQ(rejoined, text) << "only spaces become line breaks";

    EXPECT_EQ(font->Wrap("short", 22, 1000.0f), "short");
    EXPECT_EQ(font->Wrap("a\nb c", 22, 1000.0f), "a\nb c") << "its own breaks stay";
    // Both words are wider than one pixel, so the only possible break is the space between them.
    EXPECT_EQ(font->Wrap("unbreakable words", 22, 1.0f), "unbreakable\nwords")
        << "a word too wide stays whole";
    EXPECT_EQ(font->Wrap("", 22, 10.0f), "");
}

TEST(FontLayout, GlyphsAreRasterisedWhenFirstUsedAndKeepTheirPixelsAsTheAtlasGrows) {
    Logbook log;
    auto font = Font::Load(AssetPath("fonts/DejaVuSans.ttf"), log);
    ASSERT_NE(font, nullptr);
    const TextureRef& atlas = font->Atlas(48);
    // Taken before any text is laid out at this size, so the first glyph must change it.
    const std::uint64_t empty = atlas->revision;
    const Font::Glyph a = font->Layout("A", 48)[0].glyphs.at(0);
    const std::vector<std::uint8_t> before = GlyphPixels(*atlas, a);
    // Texels above half coverage show that a shape was drawn and not just a blank cell reserved.
    EXPECT_GT(std::count_if(before.begin(), before.end(), [](std::uint8_t v) { return v > 128; }), 50);
    const std::uint64_t withA = atlas->revision;
    EXPECT_NE(withA, empty);
    font->Layout("AAA", 48);
    EXPECT_EQ(atlas->revision, withA) << "a glyph is rasterised once";

    std::string every;
    // Runs over Latin-1 but leaves out 0x7f to 0xa0, the control characters and the no-break
    // space.
    for (char32_t c = 0x21; c <= 0xff; ++c) {
        if (c >= 0x7f && c < 0xa1) continue;
        // Encodes the character as UTF-8: one byte below 0x80, else two. For 0xe9 these are 0xc0 |
        // 3 = 0xc3 and 0x80 | 0x29 = 0xa9.
        every += c < 0x80
                     ? std::string(1, static_cast<char>(c))
                     : std::string{static_cast<char>(0xc0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3f))};
    }
    const size_t sizeBefore = atlas->alpha.size();
    const auto glyphs = font->Layout(every, 48)[0].glyphs;
    EXPECT_GT(atlas->alpha.size(), sizeBefore) << "the atlas grew";
    // The letter is laid out again because its old coordinates were fractions of the smaller atlas
    // and would now point at other texels.
    EXPECT_EQ(GlyphPixels(*atlas, font->Layout("A", 48)[0].glyphs.at(0)), before);
    // No two glyphs share a texel.
    std::vector<int> owner(atlas->alpha.size(), -1);
    // Marks the texels of each glyph with its index, so a texel marked before names both glyphs
    // that claim it. The coordinates are scaled by the final atlas size, so Layout must return
    // them for the atlas as it is after the last glyph went in.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Font::Glyph& g = glyphs[i];
        for (int y = static_cast<int>(std::lround(g.uv.y * static_cast<float>(atlas->height)));
             y < static_cast<int>(std::lround(g.uv.w * static_cast<float>(atlas->height))); ++y)
            for (int x = static_cast<int>(std::lround(g.uv.x * static_cast<float>(atlas->width)));
                 x < static_cast<int>(std::lround(g.uv.z * static_cast<float>(atlas->width))); ++x) {
                int& o = owner[static_cast<size_t>(y * atlas->width + x)];
                ASSERT_EQ(o, -1) << "glyphs " << o << " and " << i << " overlap";
                o = static_cast<int>(i);
            }
    }
}

TEST(FontLayout, MissingOrBrokenFontsAreReported) {
    Logbook log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", log), nullptr);
    EXPECT_TRUE(log.Contains("Cannot open font /nonexistent/font.ttf"));
    const std::string junk = TempPath("junk.ttf");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // font is loaded.
    std::ofstream(junk) << "this is not a font at all";
    EXPECT_EQ(Font::Load(junk, log), nullptr);
    EXPECT_TRUE(log.Contains("Not a TrueType font: " + junk));
    std::filesystem::remove(junk);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string points;
    };
    // A broken sequence costs one U+FFFD and decoding goes on after it: in "\xc3(" the lead byte
    // lacks its second byte, and the bracket is still kept as a character.
    for (const auto& [text, points] : {Case{"Ab", U"Ab"},
                                       {"caf\xc3\xa9", U"caf\u00e9"},
                                       {"\xe2\x82\xac", U"\u20ac"},
                                       {"x\xc3", U"x\uFFFD"},
                                       {"\xc3(", U"\uFFFD("},
                                       {"\xff", U"\uFFFD"}}) {
        const auto decoded = DecodeUtf8(text);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), points) << text;
    }
}

TEST(Textures, PngRoundTripAndBadFiles) {
    Logbook log;
    auto checker = CheckerTexture("c", 8, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
    const std::string path = TempPath("checker.png");
    ASSERT_TRUE(WritePng(path, checker->width, checker->height, checker->rgba.data()));
    auto loaded = LoadTexture(path, log);
    // Removed before the checks, since a failed ASSERT leaves the test at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 8);
    EXPECT_EQ(loaded->rgba, checker->rgba);

    EXPECT_EQ(LoadTexture("/nonexistent.png", log), nullptr);
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 1, 1, checker->rgba.data()));
    // This device opens normally and fails on writing with no space left, so the error shows only
    // if the result of the writes is checked.
    EXPECT_FALSE(WritePng("/dev/full", checker->width, checker->height, checker->rgba.data()))
        << "a full device";
}

TEST(Textures, ProceduralShapes) {
    auto disc = DiscTexture("d", 16, {1, 1, 1, 1});
    // Four bytes per pixel, alpha last: row 8, column 8 of a 16 wide image has its alpha at (8 *
    // 16 + 8) * 4 + 3 = 547.
    EXPECT_EQ(disc->rgba[(8 * 16 + 8) * 4 + 3], 255) << "opaque centre";
    EXPECT_EQ(disc->rgba[3], 0) << "transparent corner";
    auto a = NoiseTexture("n", 32, {0, 0, 0, 1}, {1, 1, 1, 1}, 7),
         b = NoiseTexture("n", 32, {0, 0, 0, 1}, {1, 1, 1, 1}, 7);
    EXPECT_EQ(a->rgba, b->rgba) << "same seed, same texture";
    auto g = GradientTexture("g", 1, 4, {1, 1, 1, 1}, {0, 0, 0, 1});
    EXPECT_EQ(g->rgba[0], 255);
    // The image is one pixel wide, so its last row, row 3, starts at byte 12.
    EXPECT_EQ(g->rgba[3 * 4], 0);
}

}  // namespace
