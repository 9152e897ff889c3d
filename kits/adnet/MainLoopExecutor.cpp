/*
 * Hands the action to the current network's queue instead of running it here.
 */
#include "kits/adnet/MainLoopExecutor.h"

#include "kits/adnet/AdNetwork.h"

namespace adnet {

void MainLoopExecutor::ExecuteInUpdate(std::function<void()> action) {
    AdNetwork::Current().Enqueue(std::move(action));
}

}  // namespace adnet
