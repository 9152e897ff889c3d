#pragma once
// One line per measured figure, in a shape bench/run collects into its closing table:
//   figure | NAME | VALUE | COMPARISON | TARGET | ok/MISSED
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline void PrintFigure(const std::string& name, const std::string& value, const std::string& comparison,
                        const std::string& target, bool met) {
    std::printf("figure | %s | %s | %s | %s | %s\n", name.c_str(), value.c_str(), comparison.c_str(),
                target.c_str(),
                target.empty() ? "-"
                : met          ? "ok"
                               : "MISSED");
    std::fflush(stdout);
}

inline std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The value below which the given fraction of the samples lie (0.5: the median).
inline double Quantile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

}  // namespace bench
