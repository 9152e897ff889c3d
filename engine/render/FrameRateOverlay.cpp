/*
 * Counts frames against unscaled time, turns a finished window into a rounded rate and draws it
 * when the display settings ask.
 */
#include "engine/render/FrameRateOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/DisplaySettings.h"

namespace engine {

void FrameRateOverlay::BeginFrame(Engine& engine) {
    seconds_ += engine.time.unscaledDeltaTime;
    ++frames_;
    if (seconds_ < kWindowSeconds) return;
    // Divides by the time really gathered, not the nominal window: 31 frames over 0.52 s give
    // 59.6, shown as 60.
    shown_ = static_cast<int>(std::lround(frames_ / seconds_));
    seconds_ = 0.0;
    frames_ = 0;
}

void FrameRateOverlay::Draw(Engine& engine, UiBatch& batch) const {
    const auto* display = engine.Find<DisplaySettings>();
    if (!display || !display->showFrameRate) return;
    // Above the in-play display's top row and the menus' corner buttons.
    batch.Rect({0, 0, 84, 16}, {0.0f, 0.0f, 0.0f, 0.55f});
    batch.Text(shown_ > 0 ? std::to_string(shown_) + " FPS" : "- FPS", {6, 0, 76, 16}, 14.0f,
               {1.0f, 0.95f, 0.4f, 1.0f}, UiText::Align::MiddleLeft);
}

}  // namespace engine
