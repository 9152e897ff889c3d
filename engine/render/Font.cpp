#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {
constexpr int kFirstChar = 32;
constexpr int kCharCount = 256 - kFirstChar;
}  // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

struct Font::Baked {
    TextureRef atlas;
    std::vector<stbtt_packedchar> chars = std::vector<stbtt_packedchar>(kCharCount);
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    int width = 0;
    int height = 0;
};

std::unique_ptr<Font> Font::Load(const std::string& path, class Log& log) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Write("Cannot open font " + path);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // Read whole: a byte at a time through a stream iterator costs milliseconds at start-up.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) {
        font->data_.resize(size);
        in.read(reinterpret_cast<char*>(font->data_.data()), static_cast<std::streamsize>(size));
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

Font::~Font() = default;

Font::Baked& Font::Bake(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (auto it = baked_.find(pixelSize); it != baked_.end()) return *it->second;
    auto baked = std::make_unique<Baked>();
    // Grow the atlas until every glyph fits; packing is tried before any glyph is rasterised.
    stbtt_pack_range range{};
    range.font_size = static_cast<float>(pixelSize);
    range.first_unicode_codepoint_in_range = kFirstChar;
    range.num_chars = kCharCount;
    range.chardata_for_range = baked->chars.data();
    std::vector<stbrp_rect> rects(kCharCount);
    for (int side = 128;; side *= 2) {
        std::vector<unsigned char> alpha(static_cast<size_t>(side) * static_cast<size_t>(side));
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, alpha.data(), side, side, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 1, 1);
        const int count = stbtt_PackFontRangesGatherRects(&pack, &info_->font, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pack, rects.data(), count);
        const bool fits = std::all_of(rects.begin(), rects.begin() + count,
                                      [](const stbrp_rect& r) { return r.was_packed != 0; });
        if (!fits && side < 4096) {
            stbtt_PackEnd(&pack);
            continue;
        }
        stbtt_PackFontRangesRenderIntoRects(&pack, &info_->font, &range, 1, rects.data());
        stbtt_PackEnd(&pack);
        auto tex = std::make_shared<Texture>();
        tex->name = "font atlas " + std::to_string(pixelSize);
        tex->width = tex->height = side;
        tex->alpha = std::move(alpha);
        baked->atlas = std::move(tex);
        baked->width = baked->height = side;
        break;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
    baked->ascent = static_cast<float>(ascent) * scale;
    baked->lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    return *baked_.emplace(pixelSize, std::move(baked)).first->second;
}

const TextureRef& Font::Atlas(int pixelSize) {
    return Bake(pixelSize).atlas;
}

float Font::LineHeight(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    return static_cast<float>(ascent - descent + gap) *
           stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(std::clamp(pixelSize, 4, 256)));
}

std::vector<Font::Line> Font::Layout(std::string_view utf8, int pixelSize) {
    Baked& baked = Bake(pixelSize);
    std::vector<Line> lines(1);
    float x = 0.0f, y = baked.ascent;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n') {
            lines.back().width = x;
            lines.emplace_back();
            x = 0.0f;
            continue;
        }
        if (c < kFirstChar || c >= kFirstChar + kCharCount) c = U'?';
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(baked.chars.data(), baked.width, baked.height, static_cast<int>(c) - kFirstChar,
                            &x, &y, &q, 0);
        if (q.x1 > q.x0 && q.y1 > q.y0)
            lines.back().glyphs.push_back({{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, {q.s0, q.t0, q.s1, q.t1}});
    }
    lines.back().width = x;
    return lines;
}

float Font::MeasureWidth(std::string_view utf8, int pixelSize) {
    float widest = 0.0f;
    for (const Line& line : Layout(utf8, pixelSize)) widest = std::max(widest, line.width);
    return widest;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1u : 0u)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : b & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cont & 0xc0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3f);
        }
        out.push_back(ok ? c : U'\uFFFD');
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace engine
