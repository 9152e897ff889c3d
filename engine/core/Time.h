#pragma once
#include <cstdint>

namespace engine {

// Frame time. `timeScale` is the game's freeze switch: deltaTime is scaled, unscaledDeltaTime is not.
struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    std::int64_t frameCount = 0;

    // `scenesPaused`: real time passes, game time does not (the scenes are not advancing this frame).
    void Advance(double unscaledSeconds, bool scenesPaused = false) {
        unscaledDeltaTime = static_cast<float>(unscaledSeconds);
        const double scaled = scenesPaused ? 0.0 : unscaledSeconds * static_cast<double>(timeScale);
        deltaTime = static_cast<float>(scaled);
        time += scaled;
        unscaledTime += unscaledSeconds;
        ++frameCount;
    }
};

inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;

}  // namespace engine
