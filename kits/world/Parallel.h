#pragma once
#include <cstddef>
#include <functional>

namespace world {

// Runs work(from, to) over [0, count) shared out among up to `threads` threads (0: as many as the
// machine has, up to 8), each taking one stretch; small counts, and every count where no thread can
// start, run on the calling thread.
void RunInParallel(size_t count, int threads, const std::function<void(size_t, size_t)>& work,
                   size_t leastPerThread = 256);

// Whether this program can start threads (the browser build cannot), tried once.
bool ThreadsCanStart();

}  // namespace world
