#include "engine/core/Logbook.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Logbook::Write(std::string line) {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    // Only the recent lines are kept: a game left running would otherwise hold every line it wrote.
    constexpr std::size_t kKept = 10000;
    if (lines_.size() >= 2 * kKept) lines_.erase(lines_.begin(), lines_.end() - kKept);
    lines_.push_back(std::move(line));
    ++written_;
}

bool Logbook::Contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace engine
