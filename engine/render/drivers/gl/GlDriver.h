#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Logbook.h"
#include "engine/render/RenderDriver.h"

namespace engine {

// Where the OpenGL dialects the driver is written for differ: desktop OpenGL 3.3 core by default, and
// OpenGL ES 3.0 as WebGL2 gives it in the browser (kWebGl2Dialect).
struct GlDialect {
    std::string_view versionLine = "#version 330 core\n";  // put before every shader source
    // Masks (Texture::alpha) go up as one red channel that the texture swizzles to white with that
    // alpha; without swizzle they go up as white RGBA with the mask as alpha.
    bool textureSwizzle = true;
    // Linked programs can be read back and kept in the program cache.
    bool programBinaries = true;
};
// WebGL2 has neither texture swizzle nor program binaries.
inline constexpr GlDialect kWebGl2Dialect{"#version 300 es\n", false, false};

// The OpenGL driver, built against desktop OpenGL or (in the browser) OpenGL ES 3.0. Textures drawn in the
// world get mip levels, made on the CPU; the UI samples its textures near their own size and gets none.
class GlDriver final : public RenderDriver {
public:
    struct Options {
        // With a file the linked shaders are kept there for the next start (ProgramCache.h).
        std::filesystem::path programCache;
        // Keeps the OpenGL context alive until the driver has freed its GPU objects.
        std::shared_ptr<void> context;
        GlDialect dialect;
    };

    // Needs a current OpenGL context of the dialect; nullptr (with a log line) when the UI's shaders do
    // not build. The world's are built for the first frame that draws the world, or before the second
    // frame; a world whose shaders do not build is not drawn, and the log says why.
    static std::unique_ptr<GlDriver> Create(Logbook& log, Options options);
    ~GlDriver() override;

    void Draw(const Frame& frame) override;
    void Finish() override;
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 size) const override;

private:
    struct Impl;
    explicit GlDriver(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
