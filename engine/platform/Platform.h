#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/WindowOptions.h"

namespace engine {

class Renderer;
class VirtualGamepad;
struct DisplaySettings;

// The SDL2 window with its OpenGL 3.3 context (OpenGL ES 3.0 in the browser) and the event loop. In
// BeginFrame it turns SDL's events into Input (keys, mouse, fingers, game controllers; clicks and fingers
// become touches the UI receives as taps); in EndFrame it presents the frame. Focus loss pauses the sound and
// runs the focus handlers (the store commits there); closing the window asks the engine to quit.
class Platform final : public Subsystem {
public:
    // nullptr, with a log line, when no window or context can be made. Falls back to
    // SDL's offscreen driver when there is no display.
    static std::unique_ptr<Platform> Create(Engine& engine, const WindowOptions& options);
    ~Platform() override;

    void PumpEvents(Engine& engine);
    void SwapBuffers();
    // Draws the current frame again, reads it back and writes it as a PNG.
    bool Screenshot(const std::string& path);
    void AttachRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Holds the window and its OpenGL context open; the renderer keeps one.
    std::shared_ptr<void> contextLifetime() const;
    // Whether the context is OpenGL ES 3.0 (the browser's WebGL2) rather than OpenGL 3.3 core.
    bool openGlEs() const;

    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;
    const std::string& videoDriver() const { return driver_; }
    std::int64_t framesPresented() const { return presented_; }

    // Relative mouse mode: the cursor hides and mouse motion turns the view (missions); off for menus.
    void SetRelativeMouse(bool on);
    bool relativeMouse() const { return relative_; }

    void AddFocusHandler(std::function<void(bool focused)> handler) {
        focusHandlers_.push_back(std::move(handler));
    }
    void AddQuitHandler(std::function<void()> handler) { quitHandlers_.push_back(std::move(handler)); }
    // Runs the quit handlers once.
    void NotifyQuit();

    // A gamepad driven from code through SDL's virtual joystick (attached when first used), whose
    // changes arrive as any controller's events do.
    std::unique_ptr<VirtualGamepad> MakeVirtualGamepad();
    // Game controllers are looked for once the first frame is on screen, which need not wait for them
    // (or at once, for a virtual gamepad).
    void StartControllers();
    void Log(const std::string& line);

    void BeginFrame(Engine& engine) override;
    void EndFrame(Engine&) override;

    // When the real-clock loop runs its frames; none when the options asked for no limit.
    FramePacer* pacer() { return pacer_ ? &*pacer_ : nullptr; }
    // Sleeps the wait out; an idle wait ends early when an event arrives.
    void WaitForNextFrame(const FramePacer::Wait& wait);

private:
    friend class SdlVirtualGamepad;
    struct Impl;
    explicit Platform(std::unique_ptr<Impl> impl);
    void SetFocus(Engine& engine, bool focused);
    void ApplyDisplaySettings(const DisplaySettings& display);

    std::unique_ptr<Impl> impl_;
    Renderer* renderer_ = nullptr;
    Engine* engine_ = nullptr;
    std::string driver_;
    bool relative_ = false;
    bool fullscreen_ = false, fullscreenByOption_ = false;
    bool vsync_ = true, vsyncAllowed_ = true;
    bool focused_ = true;
    bool quitNotified_ = false;
    bool controllersStarted_ = false;
    std::int64_t presented_ = 0;
    std::filesystem::path firstFrameReport_;
    std::optional<FramePacer> pacer_;
    std::vector<std::function<void(bool)>> focusHandlers_;
    std::vector<std::function<void()>> quitHandlers_;
};

// Keeps the screen awake while the game runs.
void DisableScreenSaver();

// The current engine's window, when it has one: screenshots for the console.
bool Screenshot(const std::string& path);

}  // namespace engine
