#pragma once
#include <chrono>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/WindowOptions.h"

namespace engine {

class ConsoleOverlay;
class Renderer;
class Platform;

// What a windowed run adds to an engine.
struct WindowedRuntime {
    Platform* platform = nullptr;
    Renderer* renderer = nullptr;
    ConsoleOverlay* console = nullptr;
};

// Opens the window and adds to the engine, in frame order: the platform (events into Input),
// Input, the UI event system, the GUI draw list and Screen, the audio system with the SDL_mixer
// backend (opened at the first sound or the second frame; silent, after one log line, when no audio
// device opens), the renderer (its shaders kept in options.programCache) with the widget and GUI
// passes and the console overlay. A SettingsStore already on the engine commits when the
// window loses focus and on quit. Parts the engine already has are kept. Returns an
// empty runtime (platform null) when no window can be made; the reason is in the log.
WindowedRuntime CreateWindowedRuntime(Engine& engine, const WindowOptions& options);

// Frames on the real clock: each runs with the time measured since the one before, capped at 0.1 s
// so a stall does not jump the game (the first with a fixed step). The one frame step of both main
// loops, the desktop's RunRealClock and the browser's (MainLoop.h).
class RealClockFrames {
public:
    void RunFrame(Engine& engine);
    // After the last frame: the platform's quit handlers.
    static void Stop(Engine& engine);

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// The desktop's real-clock main loop: frames as the platform's FramePacer spaces them (one a display
// refresh; a resting screen ten a second until input or a change), each drawn only when its picture
// changed. Stops when the engine is asked to quit or after `maxFrames` frames (0: no limit); runs the
// platform's quit handlers on the way out.
void RunRealClock(Engine& engine, std::int64_t maxFrames = 0);

}  // namespace engine
