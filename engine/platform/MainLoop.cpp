#include "engine/platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

int FinishAndDestroy(std::unique_ptr<FrameLoop> loop) {
    const int code = loop->Finish();
    loop.reset();
    return code;
}

#ifdef __EMSCRIPTEN__
void BrowserFrame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    if (loop->Frame()) return;
    emscripten_cancel_main_loop();
    // Ends the runtime even though the main loop kept it alive: the page gets the exit code.
    emscripten_force_exit(FinishAndDestroy(std::unique_ptr<FrameLoop>(loop)));
}
#endif

}  // namespace

int RunMainLoop(std::unique_ptr<FrameLoop> loop, [[maybe_unused]] FramePacing pacing) {
#ifdef __EMSCRIPTEN__
    // The loop is the browser's from here; the stack this call runs on is given up.
    emscripten_set_main_loop_arg(BrowserFrame, loop.release(), 0, 0);
    if (pacing == FramePacing::Unpaced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    emscripten_exit_with_live_runtime();
#else
    while (loop->Frame()) continue;
    return FinishAndDestroy(std::move(loop));
#endif
}

}  // namespace engine
