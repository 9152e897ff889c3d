#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/FontSet.h"
#include "engine/render/Frame.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/ReferenceCanvas.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/UiBatch.h"

namespace engine {

// The Render phase. Each frame it describes what to draw (Frame.h) and hands that to its driver: every
// enabled Camera of the active and persistent scenes by depth, each with its culling mask, opaque
// objects first and then transparent ones back to front (FrameBuilder.h); then the UI passes
// (widgets, the immediate-mode GUI) and last the overlays (console, ads), all in reference-canvas
// units (UiGeometry.h). With a Console on the engine it registers "render.fps" (frames drawn over the
// last second), "render.drawCalls" and "render.triangles" (the last frame), and the switch
// "render.showFps".
class Renderer final : public Subsystem {
public:
    using UiPass = std::function<void(Engine&, UiBatch&)>;
    using Stats = FrameStats;

    Renderer(Logbook& log, std::unique_ptr<RenderDriver> driver);
    ~Renderer() override;

    void SetDrawableSize(int width, int height);
    glm::ivec2 drawableSize() const { return size_; }
    ReferenceCanvas canvas() const { return ReferenceCanvas::Fit(size_.x, size_.y); }

    void AddUiPass(UiPass pass);
    // Overlays draw after the UI passes, lowest order first and in the order added within one order;
    // the console's is kTopOverlay so it stays usable over everything.
    static constexpr int kTopOverlay = 100;
    void AddOverlay(UiPass overlay, int order = 0);

    void Render(Engine& engine) override;
    // Draws the whole frame into the back buffer. While only changes are drawn, a frame whose picture
    // would be the one last drawn is not drawn at all (nor, then, presented).
    void DrawFrame(Engine& engine);
    // The real-clock loop draws only changes; scenario runs and tests draw every frame.
    void DrawOnlyChanges(bool on);
    // The next frame is drawn whatever it holds (the window was uncovered, a screenshot is taken).
    void RequestRepaint() { repaint_ = true; }
    bool drewLastFrame() const { return drew_; }
    // Waits for the GPU to finish the frame.
    void Finish();
    // The frame just drawn, RGBA rows top to bottom.
    std::vector<std::uint8_t> ReadPixels() const;

    Font* defaultFont() { return fonts_.Regular(); }
    const Stats& stats() const { return *stats_; }
    // Frames drawn over the last second of real time.
    int framesPerSecond() const { return static_cast<int>(frameTimes_.size()); }
    // Draws the frame rate at the top right, over everything (the console's "render.showFps", the
    // game's --show-fps).
    void SetShowFrameRate(bool show) { *showFrameRate_ = show; }
    bool showFrameRate() const { return *showFrameRate_; }

private:
    void CountFrame(Engine& engine);
    void DrawFrameRate();

    std::unique_ptr<RenderDriver> driver_;
    FontSet fonts_;
    glm::ivec2 size_{1280, 720};
    std::vector<UiPass> passes_;
    std::vector<std::pair<int, UiPass>> overlays_;  // by order, then as added
    UiBatch batch_;
    Frame frame_;
    // Shared with the console's readings, which may outlive the renderer.
    std::shared_ptr<Stats> stats_ = std::make_shared<Stats>();
    std::shared_ptr<int> framesPerSecond_ = std::make_shared<int>(0);
    std::shared_ptr<bool> showFrameRate_ = std::make_shared<bool>(false);
    std::deque<std::chrono::steady_clock::time_point> frameTimes_;
    bool consoleValues_ = false;
    bool onlyChanges_ = false;
    bool repaint_ = false;
    bool drew_ = false;
    FrameSignature drawn_, next_;  // the picture on screen, and the one this frame would draw
};

}  // namespace engine
