#include "kits/world/Parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace world {

void RunInParallel(size_t count, int threads, const std::function<void(size_t, size_t)>& work,
                   size_t leastPerThread) {
    size_t n = threads > 0 ? static_cast<size_t>(threads)
                           : std::min<size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
    n = std::min(n, std::max<size_t>(count / std::max<size_t>(leastPerThread, 1), 1));
    if (n <= 1) {
        work(0, count);
        return;
    }
    std::vector<std::jthread> pool;
    const size_t share = (count + n - 1) / n;
    for (size_t t = 0; t < n; ++t) {
        const size_t from = t * share, to = std::min(count, from + share);
        if (from < to) pool.emplace_back([&work, from, to] { work(from, to); });
    }
}

}  // namespace world
