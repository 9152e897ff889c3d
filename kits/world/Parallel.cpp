/*
 * Splits an index range into contiguous stretches, runs each on its own thread and blocks the
 * caller until the last has ended, so the threads may safely hold references to the caller's work.
 */
#include "kits/world/Parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace world {

namespace {
// The threads started, joined however the work ends (libc++ 13 has no std::jthread).
struct Joined {
    std::vector<std::thread> threads;
    ~Joined() {
        for (std::thread& t : threads) t.join();
    }
};
}  // namespace

bool ThreadsCanStart() {
    static const bool can = [] {
        try {
            std::thread([] {}).join();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }();
    return can;
}

void RunInParallel(size_t count, int threads, const std::function<void(size_t, size_t)>& work,
                   size_t leastPerThread) {
    size_t n = threads > 0 ? static_cast<size_t>(threads)
                           : std::min<size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
    n = std::min(n, std::max<size_t>(count / std::max<size_t>(leastPerThread, 1), 1));
    if (n <= 1 || !ThreadsCanStart()) {
        work(0, count);
        return;
    }
    Joined pool;
    // Rounding up leaves no remainder: 5 items for 4 threads give shares of 2, so the stretches
    // are 0-2, 2-4 and 4-5, and the fourth comes out empty and starts no thread.
    const size_t share = (count + n - 1) / n;
    for (size_t t = 0; t < n; ++t) {
        const size_t from = t * share, to = std::min(count, from + share);
        if (from < to) pool.threads.emplace_back([&work, from, to] { work(from, to); });
    }
}

}  // namespace world
