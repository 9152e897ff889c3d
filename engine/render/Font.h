#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Logbook.h"
#include "engine/core/Texture.h"

namespace engine {

// A TrueType font rasterised with stb_truetype. Each pixel size gets its own glyph atlas (a
// coverage mask, see Texture::alpha) holding the glyphs laid out so far: a glyph is rasterised the
// first time a text uses it, and the atlas's revision moves. Covers Latin-1; other characters are
// drawn as '?'.
class Font {
public:
    struct Glyph {
        glm::vec4 rect;  // x, y, width, height in pixels, y down from the line's top
        glm::vec4 uv;    // u0, v0, u1, v1
    };
    struct Line {
        std::vector<Glyph> glyphs;
        float width = 0.0f;
    };

    // nullptr (and one log line) when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path, Logbook& log);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The atlas grows as texts need more glyphs: layouts made before a glyph was added keep theirs,
    // but their texture coordinates are for the atlas's size at the time.
    const TextureRef& Atlas(int pixelSize);
    float LineHeight(int pixelSize) const;
    // Lays out UTF-8 text, one entry per line ('\n' breaks lines).
    std::vector<Line> Layout(std::string_view utf8, int pixelSize);
    float MeasureWidth(std::string_view utf8, int pixelSize);
    // The text with line breaks put between words so that no line is wider than `maxWidth` pixels where
    // it can help it (a single word wider than that keeps a line of its own).
    std::string Wrap(std::string_view utf8, int pixelSize, float maxWidth);

private:
    struct Baked;
    Font() = default;
    Baked& Bake(int pixelSize);
    void Rasterise(Baked& baked, int index);

    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<int, std::unique_ptr<Baked>> baked_;
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
