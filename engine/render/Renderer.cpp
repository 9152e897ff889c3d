/*
 * Turns the engine's state into one Frame and passes it to the driver. Render first notes the time
 * for the frame rate, then DrawFrame collects the world passes and a single canvas pass filled by
 * the UI passes, the overlays and the frame-rate display, in that order, so later ones cover
 * earlier ones. When only changes are drawn, the frame's signature is compared with the last drawn
 * one, and the driver is called only if they differ or a repaint was requested.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>

#include "engine/console/Console.h"

#include "engine/core/DisplaySettings.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/UiGeometry.h"

namespace engine {

Renderer::Renderer(Logbook& log, std::unique_ptr<RenderDriver> driver)
    : driver_(std::move(driver)), fonts_(log) {}

Renderer::~Renderer() = default;

void Renderer::SetDrawableSize(int width, int height) {
    size_ = {std::max(width, 1), std::max(height, 1)};
}

void Renderer::AddUiPass(UiPass pass) {
    passes_.push_back(std::move(pass));
}

void Renderer::AddOverlay(UiPass overlay, int order) {
    // upper_bound finds the place after all entries of equal order: with orders 0, 0, 100 a new 0
    // goes in third.
    const auto after = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                                        [](int o, const auto& entry) { return o < entry.first; });
    overlays_.emplace(after, order, std::move(overlay));
}

void Renderer::Render(Engine& engine) {
    CountFrame(engine);
    DrawFrame(engine);
}

void Renderer::CountFrame(Engine& engine) {
    const auto now = std::chrono::steady_clock::now();
    // The time just added is 0 s old, so the trimming that follows cannot empty the queue.
    frameTimes_.push_back(now);
    while (now - frameTimes_.front() >= std::chrono::seconds(1)) frameTimes_.pop_front();
    *framesPerSecond_ = framesPerSecond();
    // The console is looked for each frame until one exists, then the values are registered once.
    if (consoleValues_) return;
    auto* console = engine.Find<Console>();
    if (!console) return;
    consoleValues_ = true;
    console->RegisterValue("render.fps",
                           [fps = framesPerSecond_] { return ConsoleValue{static_cast<double>(*fps)}; });
    console->RegisterValue("render.drawCalls",
                           [stats = stats_] { return ConsoleValue{static_cast<double>(stats->drawCalls)}; });
    console->RegisterValue("render.triangles",
                           [stats = stats_] { return ConsoleValue{static_cast<double>(stats->triangles)}; });
    console->RegisterValue(
        "render.showFps", [show = showFrameRate_] { return ConsoleValue{*show}; },
        [show = showFrameRate_](const ConsoleValue& value) {
            *show = std::get<bool>(value);
            return true;
        });
}

void Renderer::DrawFrameRate() {
    const glm::vec4 rect{1160, 86, 100, 26};
    batch_.Rect(rect, {0, 0, 0, 0.55f});
    batch_.Text(std::to_string(framesPerSecond()) + " FPS", rect + glm::vec4(0, 2, -8, 0), 20.0f,
                glm::vec4(1), UiText::Align::MiddleRight);
}

// The passes in drawing order: the world (FrameBuilder.h), then the 2D canvas over it.
void Renderer::DrawFrame(Engine& engine) {
    frame_.size = size_;
    const auto* display = engine.Find<DisplaySettings>();
    // A setting of 0.1 is raised to 0.25; without settings the world is drawn at full scale.
    frame_.worldScale = display ? std::clamp(display->resolutionScale, 0.25f, 1.0f) : 1.0f;
    AddWorldPasses(engine, frame_);
    batch_.Clear();
    for (auto& pass : passes_) pass(engine, batch_);
    for (auto& [order, overlay] : overlays_) overlay(engine, batch_);
    // The console's switch or the game's option, or the player's frame-rate setting.
    if (*showFrameRate_ || (display && display->showFrameRate)) DrawFrameRate();
    if (!batch_.commands().empty()) frame_.passes.emplace_back(BuildCanvasPass(batch_, size_, fonts_));
    *stats_ = CountStats(frame_);
    drew_ = true;
    if (onlyChanges_) {
        // Taken even when a repaint is forced, so that `drawn_` matches the picture shown. After a
        // skipped frame `drawn_` stays as it was, since the screen did not change.
        next_.Take(frame_);
        drew_ = repaint_ || !next_.SameAs(drawn_);
        if (drew_) std::swap(drawn_, next_);
    }
    repaint_ = false;
    if (drew_) driver_->Draw(frame_);
    frame_.passes.clear();  // holds on to no mesh or texture until the next frame
}

void Renderer::DrawOnlyChanges(bool on) {
    onlyChanges_ = on;
    // No signatures are recorded while every frame is drawn, so old ones must not be compared with
    // after switching back.
    drawn_.Clear();
    next_.Clear();
}

void Renderer::Finish() {
    driver_->Finish();
}

std::vector<std::uint8_t> Renderer::ReadPixels() const {
    return driver_->ReadPixels(size_);
}

}  // namespace engine
