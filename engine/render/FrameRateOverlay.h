#pragma once
#include "engine/core/Engine.h"
#include "engine/render/UiBatch.h"

namespace engine {

// The frame rate in the top left corner, over everything, while the player's display settings ask for
// it (`DisplaySettings::showFrameRate`): the frames of each half second of real time, counted whether
// shown or not, so the first figure is right as soon as it is switched on.
class FrameRateOverlay final : public Subsystem {
public:
    static constexpr double kWindowSeconds = 0.5;

    // Frames a second over the last whole window; 0 before the first one ends.
    int framesPerSecond() const { return shown_; }
    void BeginFrame(Engine& engine) override;
    void Draw(Engine& engine, UiBatch& batch) const;

private:
    double seconds_ = 0.0;
    int frames_ = 0;
    int shown_ = 0;
};

}  // namespace engine
