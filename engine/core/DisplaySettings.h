#pragma once
#include "engine/core/Engine.h"

namespace engine {

// How the player wants the picture, set by the game's settings and read every frame by those who make
// it: the platform (fullscreen, vertical sync), the renderer (resolution scale, effects), the HUD
// (its size) and whoever shows the frame rate.
struct DisplaySettings final : Subsystem {
    enum class Effects { Low, Medium, High };

    bool fullscreen = false;
    bool vsync = true;
    bool showFrameRate = false;
    Effects effects = Effects::High;
    float resolutionScale = 1.0f;  // of the window's pixels, for the 3D view
    float hudScale = 1.0f;         // of the in-play display, about its anchors

    // The share of the optional effects drawn at this quality: the particles of a burst, the marks kept
    // on surfaces.
    float effectsShare() const {
        return effects == Effects::Low ? 0.35f : effects == Effects::Medium ? 0.65f : 1.0f;
    }
};

// The current engine's effects share; all of them without an engine or display settings.
inline float EffectsShare() {
    const auto* display = Engine::HasCurrent() ? Engine::Current().Find<DisplaySettings>() : nullptr;
    return display ? display->effectsShare() : 1.0f;
}

}  // namespace engine
