#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/ReferenceCanvas.h"
#include "engine/render/UiBatch.h"

namespace engine {

// The OpenGL 3.3 core backend (its shaders differ from OpenGL ES 3.0 in the version line only).
// In the Render phase it draws every enabled Camera of the active and persistent scenes by depth,
// each with its culling mask, opaque objects first and then transparent ones back to front;
// then the UI passes (widgets, the immediate-mode GUI) and last the overlays (console, ads),
// all in reference-canvas units. GPU copies of meshes and textures are made on first use and
// dropped when the CPU-side object is gone.
class GlRenderer final : public Subsystem {
public:
    using UiPass = std::function<void(Engine&, UiBatch&)>;
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        size_t triangles = 0;
    };

    // Needs a current OpenGL 3.3 context; nullptr (with a log line) when the shaders do not build.
    // With a program cache file the linked shaders are kept there for the next start (see
    // ProgramCache.h).
    static std::unique_ptr<GlRenderer> Create(Logbook& log, const std::filesystem::path& programCache = {});
    ~GlRenderer() override;

    // Keeps the OpenGL context alive until the renderer has freed its GPU objects.
    void KeepContext(std::shared_ptr<void> context);
    void SetDrawableSize(int width, int height);
    glm::ivec2 drawableSize() const;
    ReferenceCanvas canvas() const { return ReferenceCanvas::Fit(drawableSize().x, drawableSize().y); }

    void AddUiPass(UiPass pass);
    // Overlays draw after the UI passes, lowest order first and in the order added within one order;
    // the console's is kTopOverlay so it stays usable over everything.
    static constexpr int kTopOverlay = 100;
    void AddOverlay(UiPass overlay, int order = 0);

    void Render(Engine& engine) override { DrawFrame(engine); }
    // Draws the whole frame into the back buffer.
    void DrawFrame(Engine& engine);
    // The frame just drawn, RGBA rows top to bottom.
    std::vector<std::uint8_t> ReadPixels() const;

    Font* defaultFont();
    const Stats& stats() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
