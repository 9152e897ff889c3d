/*
 * Turns text into positioned glyph quads over a mask atlas that is filled on demand, one atlas per
 * pixel size. Layout is the hub: it decodes the UTF-8, has Bake find or create the size's atlas,
 * has Rasterise draw the glyphs not yet in it, and only then computes quads. MeasureWidth runs on
 * Layout and Wrap on MeasureWidth, so measuring text can also add glyphs and grow the atlas.
 * Texture coordinates depend on the atlas size at layout time, while glyph positions in texels
 * stay put.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {
constexpr int kFirstChar = 32;
// 224 slots for codes 32 to 255; a slot's index is its code minus 32, so 'A' (65) sits in slot 33.
constexpr int kCharCount = 256 - kFirstChar;
// Empty texels left and above every glyph (and so between any two): filtering never bleeds.
constexpr int kPadding = 1;
constexpr int kMaxAtlasSide = 4096;

// Doubles from 1, so 80 gives 128, 64 stays 64, and zero or less gives 1.
int PowerOfTwoAtLeast(int value) {
    int p = 1;
    while (p < value) p *= 2;
    return p;
}
}  // namespace

// stb_truetype keeps a pointer to the file bytes in here instead of a copy, so data_ must stay
// alive and unmoved once the font is initialised.
struct Font::Info {
    stbtt_fontinfo font;
};

// One pixel size: its glyphs are rasterised the first time a text uses them, on shelves filled left
// to right; a full atlas doubles (in height while it is wider than tall, else in width), keeping every
// glyph where it was.
struct Font::Baked {
    std::shared_ptr<Texture> pixels;
    TextureRef atlas;  // the same texture, as the renderer sees it
    std::vector<stbtt_packedchar> chars = std::vector<stbtt_packedchar>(kCharCount);
    std::vector<bool> rasterised = std::vector<bool>(kCharCount, false);
    int missing = -1;  // the first character the font has no glyph for; the others share its picture
    float scale = 0.0f;
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    // The pen of the current shelf: its next free column, its top row, and the tallest glyph on it
    // so far, which decides where the next shelf starts.
    int shelfX = kPadding, shelfY = kPadding, shelfHeight = 0;

    // Room for a w x h glyph: its top left corner, or false when the atlas cannot grow enough.
    bool Place(int w, int h, int& x, int& y) {
        Texture& t = *pixels;
        // A glyph that would cross the right edge opens a new shelf. In a 64-wide atlas with
        // shelfX at 50, a glyph 20 wide needs 71 columns, so it goes to column 1 below the current
        // shelf.
        if (shelfX + w + kPadding > t.width) {
            shelfX = kPadding;
            shelfY += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        // One doubling may not be enough, and it may widen the atlas when height is what lacks, so
        // this repeats until both sides fit or both are at the limit.
        while (shelfX + w + kPadding > t.width || shelfY + h + kPadding > t.height) {
            if (t.width >= kMaxAtlasSide && t.height >= kMaxAtlasSide) return false;
            Grow(t);
        }
        x = shelfX;
        y = shelfY;
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }

    static void Grow(Texture& t) {
        if (t.height < t.width || t.width >= kMaxAtlasSide) {
            // The row length is unchanged, so the old bytes keep their offsets and the new rows
            // are just zeros at the end.
            t.height *= 2;
            t.alpha.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height), 0);
            return;
        }
        // A new width moves the start of every row after the first, so the rows are copied one by
        // one into a zeroed buffer.
        const auto oldWidth = static_cast<size_t>(t.width);
        t.width *= 2;
        std::vector<std::uint8_t> wider(static_cast<size_t>(t.width) * static_cast<size_t>(t.height), 0);
        for (size_t row = 0; row < static_cast<size_t>(t.height); ++row)
            std::copy_n(t.alpha.begin() + static_cast<std::ptrdiff_t>(row * oldWidth), oldWidth,
                        wider.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(t.width)));
        t.alpha = std::move(wider);
    }
};

std::unique_ptr<Font> Font::Load(const std::string& path, Logbook& log) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Write("Cannot open font " + path);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<Font> font(new Font());
    // Read whole: a byte at a time through a stream iterator costs milliseconds at start-up.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) {
        font->data_.resize(size);
        in.read(reinterpret_cast<char*>(font->data_.data()), static_cast<std::streamsize>(size));
        // Keeps just the bytes actually read, in case the read came up short.
        font->data_.resize(static_cast<size_t>(in.gcount()));
    }
    font->info_ = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (font->data_.size() < 12 || offset < 0 ||
        !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
        log.Write("Not a TrueType font: " + path);
        return nullptr;
    }
    return font;
}

// Defined here because the unique_ptr members need the complete Info and Baked types to destroy
// them.
Font::~Font() = default;

// Finds or creates the atlas for a size. Sizes outside 4 to 256 share the nearest limit's atlas,
// and the returned reference stays good as other sizes are added, since the map holds pointers.
Font::Baked& Font::Bake(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (auto it = baked_.find(pixelSize); it != baked_.end()) return *it->second;
    auto baked = std::make_unique<Baked>();
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    baked->scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
    baked->ascent = static_cast<float>(ascent) * baked->scale;
    // Descent is negative in font units, so subtracting it adds. With ascent 1900, descent -500,
    // no gap and size 24, the scale is 0.01, the ascent 19 and the line height 24.
    baked->lineHeight = static_cast<float>(ascent - descent + gap) * baked->scale;
    // Room for a line of a few words to start with; most sizes only ever draw a few texts.
    auto tex = std::make_shared<Texture>();
    tex->name = "font atlas " + std::to_string(pixelSize);
    // For size 24 and a line height of 24 this makes 128 x 32: 96 rounded up, and 24 plus two
    // padding rows rounded up.
    tex->width = std::max(PowerOfTwoAtLeast(pixelSize * 4), 64);
    tex->height = PowerOfTwoAtLeast(static_cast<int>(std::ceil(baked->lineHeight)) + 2 * kPadding);
    tex->alpha.assign(static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height), 0);
    baked->pixels = tex;
    baked->atlas = std::move(tex);
    return *baked_.emplace(pixelSize, std::move(baked)).first->second;
}

void Font::Rasterise(Baked& baked, int index) {
    // Set before the work, so a character that ends up without a picture is not tried again by
    // each layout.
    baked.rasterised[static_cast<size_t>(index)] = true;
    const int glyph = stbtt_FindGlyphIndex(&info_->font, kFirstChar + index);
    // Glyph 0 is the font's own missing-character picture. The first such character goes on to
    // draw it, and later ones copy its entry.
    if (glyph == 0) {
        if (baked.missing >= 0) {
            baked.chars[static_cast<size_t>(index)] = baked.chars[static_cast<size_t>(baked.missing)];
            return;
        }
        baked.missing = index;
    }
    int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &lsb);
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, baked.scale, baked.scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    stbtt_packedchar& c = baked.chars[static_cast<size_t>(index)];
    c = {};
    // Filled in before the atlas is asked for room, so a character without a picture still moves
    // the pen by its full width.
    c.xadvance = baked.scale * static_cast<float>(advance);
    c.xoff = static_cast<float>(x0);
    c.yoff = static_cast<float>(y0);
    int x = 0, y = 0;
    if (w <= 0 || h <= 0 || !baked.Place(w, h, x, y)) {
        c.xoff2 = c.xoff;  // nothing to draw (a space), or no room left: no quad
        c.yoff2 = c.yoff;
        return;
    }
    // The pixel pointer and row length are taken only after Place, which may have replaced the
    // buffer and changed the width.
    Texture& t = *baked.pixels;
    stbtt_MakeGlyphBitmapSubpixel(
        &info_->font,
        t.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x), w, h,
        t.width, baked.scale, baked.scale, 0.0f, 0.0f, glyph);
    c.x0 = static_cast<unsigned short>(x);
    c.y0 = static_cast<unsigned short>(y);
    c.x1 = static_cast<unsigned short>(x + w);
    c.y1 = static_cast<unsigned short>(y + h);
    c.xoff2 = static_cast<float>(x0 + w);
    c.yoff2 = static_cast<float>(y0 + h);
    ++t.revision;
}

const TextureRef& Font::Atlas(int pixelSize) {
    return Bake(pixelSize).atlas;
}

// Repeats Bake's formula and clamp, so the two must change together; this way asking for a height
// creates no atlas.
float Font::LineHeight(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    return static_cast<float>(ascent - descent + gap) *
           stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(std::clamp(pixelSize, 4, 256)));
}

std::vector<Font::Line> Font::Layout(std::string_view utf8, int pixelSize) {
    Baked& baked = Bake(pixelSize);
    std::vector<char32_t> text = DecodeUtf8(utf8);
    // Keeps every later slot index within 0 to 223; line breaks are spared because they are never
    // looked up.
    for (char32_t& c : text)
        if (c != U'\n' && (c < kFirstChar || c >= kFirstChar + kCharCount)) c = U'?';
    // Every glyph first: the atlas may grow, and the texture coordinates are relative to its size.
    for (char32_t c : text)
        if (c != U'\n' && !baked.rasterised[static_cast<size_t>(c) - kFirstChar])
            Rasterise(baked, static_cast<int>(c) - kFirstChar);
    const Texture& atlas = *baked.pixels;
    std::vector<Line> lines(1);
    // The pen starts on the baseline, one ascent down, so rects count from the line's top. It
    // stays there after a line break: each line has its own origin, and stacking them is up to the
    // caller.
    float x = 0.0f, y = baked.ascent;
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.back().width = x;
            lines.emplace_back();
            x = 0.0f;
            continue;
        }
        stbtt_aligned_quad q;
        // Moves x on by the character's advance and divides its texel corners by the atlas size to
        // get the texture coordinates.
        stbtt_GetPackedQuad(baked.chars.data(), atlas.width, atlas.height, static_cast<int>(c) - kFirstChar,
                            &x, &y, &q, 0);
        // Spaces and glyphs that found no room have empty quads: they count towards the width but
        // emit nothing.
        if (q.x1 > q.x0 && q.y1 > q.y0)
            lines.back().glyphs.push_back({{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, {q.s0, q.t0, q.s1, q.t1}});
    }
    lines.back().width = x;
    return lines;
}

std::string Font::Wrap(std::string_view utf8, int pixelSize, float maxWidth) {
    std::string out;
    // The bound is inclusive so that empty text and the empty line after a final break still get
    // their turn.
    for (size_t start = 0; start <= utf8.size();) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        std::string line;
        for (size_t word = start; word < end;) {
            const size_t space = std::min(utf8.find(' ', word), end);
            const std::string_view next = utf8.substr(word, space - word);
            std::string candidate = line.empty() ? std::string(next) : line + ' ' + std::string(next);
            // The first word on a line is taken without measuring, so an overlong word cannot loop
            // or leave an empty line before it. If "aaa bbb" fits and "aaa bbb ccc" does not, the
            // result is "aaa bbb\nccc", the break replacing the space.
            if (!line.empty() && MeasureWidth(candidate, pixelSize) > maxWidth) {
                out += line + '\n';
                line = std::string(next);
            } else {
                line = std::move(candidate);
            }
            word = space + 1;
        }
        out += line;
        if (end < utf8.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

// The widest line by pen advance, not by visible ink; empty text gives 0.
float Font::MeasureWidth(std::string_view utf8, int pixelSize) {
    float widest = 0.0f;
    for (const Line& line : Layout(utf8, pixelSize)) widest = std::max(widest, line.width);
    return widest;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte
        // or an invalid lead.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1u : 0u)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cont & 0xc0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3f);
        }
        out.push_back(ok ? c : U'\uFFFD');
        // After a bad sequence only its lead byte is skipped, so 0xC3 0x41 yields U+FFFD and then
        // 'A'.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace engine
