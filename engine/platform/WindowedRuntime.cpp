/*
 * Assembles the windowed set of subsystems on an engine and drives its frames by the real clock.
 * The window and GL driver, whose creation can fail, are made before the first subsystem is added.
 * The main loop then times each frame, tells the platform's pacer what the frame did and sleeps as
 * long as the pacer asks. Leaving the loop runs the quit handlers, through which the settings are
 * committed.
 */
#include "engine/platform/WindowedRuntime.h"

#include <chrono>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/core/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/platform/ConsoleOverlay.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawing.h"
#include "engine/render/drivers/gl/GlDriver.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

WindowedRuntime CreateWindowedRuntime(Engine& engine, const WindowOptions& options) {
    WindowedRuntime runtime;
    // Held locally until the GL driver exists, so a failure there returns without the engine ever
    // owning a platform.
    auto platform = Platform::Create(engine, options);
    if (!platform) return runtime;
    if (options.contextReady) options.contextReady();
    GlDriver::Options gl;
    gl.programCache = options.programCache;
    gl.context = platform->contextLifetime();
    if (platform->openGlEs()) gl.dialect = kWebGl2Dialect;
    auto driver = GlDriver::Create(engine.log, std::move(gl));
    if (!driver) return runtime;
    auto renderer = std::make_unique<Renderer>(engine.log, std::move(driver));
    runtime.platform = &engine.Add(std::move(platform));
    // The console's gamepad commands drive a virtual pad that SDL sees as plugged in.
    engine.Ensure<Input>().UseVirtualGamepad(runtime.platform->MakeVirtualGamepad());
    engine.Ensure<UiEventSystem>();
    engine.Ensure<GuiDrawList>();
    engine.Ensure<Screen>();
    engine.Ensure<DisplaySettings>();
    AudioSystem& audio = engine.Ensure<AudioSystem>();
    // The factory may run after this function has returned, so it captures the engine's log and no
    // local.
    audio.SetBackendLater(
        [&log = engine.log]() -> std::unique_ptr<AudioBackend> { return MixerAudioBackend::Create(log); });
    runtime.console = &engine.Ensure<ConsoleOverlay>();
    runtime.renderer = &engine.Add(std::move(renderer));
    InstallUiPasses(*runtime.renderer);
    // A local copy, so the overlay captures the console pointer itself and not `runtime`, which is
    // about to be returned.
    ConsoleOverlay* console = runtime.console;
    runtime.renderer->AddOverlay([console](Engine& e, UiBatch& batch) { console->Draw(e, batch); },
                                 Renderer::kTopOverlay);
    runtime.platform->AttachRenderer(runtime.renderer);
    // The store commits at every frame's end; these cover leaving the game without another frame.
    runtime.platform->AddFocusHandler([&engine](bool focused) {
        // Looked up at each call, so a store added after this setup is committed too, and having
        // none is no error.
        if (auto* store = engine.Find<SettingsStore>(); store && !focused) store->Commit();
    });
    runtime.platform->AddQuitHandler([&engine] {
        if (auto* store = engine.Find<SettingsStore>()) store->Commit();
    });
    const glm::ivec2 size = runtime.platform->drawableSize();
    runtime.renderer->SetDrawableSize(size.x, size.y);
    return runtime;
}

void RealClockFrames::RunFrame(Engine& engine) {
    const auto now = std::chrono::steady_clock::now();
    // A 0.016 s gap passes unchanged, a 2 s stall counts as 0.1 s. Below ten frames a second the
    // game therefore runs slower than the clock.
    const double seconds =
        last_ ? std::min(std::chrono::duration<double>(now - *last_).count(), 0.1) : kFixedFrameSeconds;
    // Stores the real time even after a capped step, so the time cut off is dropped and not made
    // up by later frames.
    last_ = now;
    engine.RunFrame(seconds);
}

void RealClockFrames::Stop(Engine& engine) {
    if (auto* platform = engine.Find<Platform>()) platform->NotifyQuit();
}

void RunRealClock(Engine& engine, std::int64_t maxFrames) {
    using Clock = FramePacer::Clock;
    Platform* platform = engine.Find<Platform>();
    Renderer* renderer = engine.Find<Renderer>();
    const Input* input = engine.Find<Input>();
    FramePacer* pacer = platform ? platform->pacer() : nullptr;
    // Tied to the pacer: without one the run has no frame limit and every frame is to be drawn. It
    // is switched back after the loop.
    if (pacer && renderer) renderer->DrawOnlyChanges(true);
    RealClockFrames clock;
    // A quit requested during a frame is seen here, after that frame's pacing wait.
    for (std::int64_t frame = 0; !engine.quitRequested && (maxFrames <= 0 || frame < maxFrames); ++frame) {
        const auto begun = Clock::now();
        // Compared after the frame to tell whether it was presented, since an unchanged picture is
        // not drawn.
        const std::int64_t presented = platform ? platform->framesPresented() : 0;
        clock.RunFrame(engine);
        // Past this check `platform` is not null, as the pacer came from it.
        if (!pacer) continue;
        // Read before FrameDone, which can change the answer, so the message is logged on the
        // frame where the trust ends and not on each one after.
        const bool trustedSwap = pacer->swapWaits();
        pacer->FrameDone(begun, {input && input->tookEvents(), platform->framesPresented() != presented});
        if (trustedSwap && !pacer->swapWaits())
            engine.log.Write("Vsync does not hold: frames are paced to " +
                             std::to_string(static_cast<int>(pacer->settings().refreshHz)) + " Hz");
        platform->WaitForNextFrame(pacer->NextWait(Clock::now()));
    }
    if (pacer && renderer) renderer->DrawOnlyChanges(false);
    RealClockFrames::Stop(engine);
}

}  // namespace engine
