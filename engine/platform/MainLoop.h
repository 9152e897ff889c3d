#pragma once
#include <memory>

namespace engine {

// What a windowed program does frame by frame, for RunMainLoop.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    // Runs one frame; false, without running one, once the program is done.
    virtual bool Frame() = 0;
    // After the last frame: shuts the program down and gives its exit code.
    virtual int Finish() = 0;
};

// Whether play must run from the browser's main loop (RunMainLoop) rather than loop by itself.
#ifdef __EMSCRIPTEN__
inline constexpr bool kMainLoopInBrowser = true;
#else
inline constexpr bool kMainLoopInBrowser = false;
#endif

enum class FramePacing {
    Display,  // a frame for each picture the display shows
    Unpaced,  // each frame as soon as the one before is done (scenario files)
};

// Runs the loop's frames until one says the program is done, then Finish, destroys the loop and
// returns Finish's code. In the browser, a page shows its picture only once control goes back to the
// browser: there the browser calls Frame once per animation frame (Display) or as soon as it can
// (Unpaced), and after Finish the program exits with the code; this call does not return.
int RunMainLoop(std::unique_ptr<FrameLoop> loop, FramePacing pacing);

}  // namespace engine
