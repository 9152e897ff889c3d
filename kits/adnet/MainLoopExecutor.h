#pragma once
#include <functional>

namespace adnet {

// Runs an action on the engine's main loop during the next frame (before that frame's updates).
// Call it on the main loop, for example from an SDK callback.
class MainLoopExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
};

}  // namespace adnet
