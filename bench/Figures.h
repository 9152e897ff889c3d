#pragma once
// One line per measured figure, in a shape bench/run collects into its closing table:
//   figure | NAME | VALUE | COMPARISON | TARGET | ok/MISSED
// A program runs its benchmarks through bench::RunBenchmarks, which prints the figures of every run
// that happened and fails (exit 1, naming them) when a benchmark failed or a run gave no figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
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

using Run = benchmark::BenchmarkReporter::Run;

// A counter the run set; a figure asking for one the run never measured is a failure, not a zero.
inline double Counter(const Run& run, const char* name) {
    const auto it = run.counters.find(name);
    if (it == run.counters.end()) throw std::runtime_error(std::string("no counter '") + name + "'");
    return it->second.value;
}

// "Kind/argument" as registered: the kind and its argument.
inline std::pair<std::string, std::string> SplitName(const Run& run) {
    const std::string& name = run.run_name.function_name;
    const auto slash = name.find('/');
    if (slash == std::string::npos) return {name, ""};
    return {name.substr(0, slash), name.substr(slash + 1)};
}

// Prints a run's figures; returns how many it printed.
using FigureWriter = std::function<int(const Run&)>;

class FigureReporter : public benchmark::ConsoleReporter {
public:
    explicit FigureReporter(FigureWriter write) : write_(std::move(write)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.benchmark_name();
            if (run.error_occurred) {
                Fail(name + ": " + run.error_message);
                continue;
            }
            try {
                if (write_(run) == 0) Fail(name + ": gave no figure");
            } catch (const std::exception& e) {
                Fail(name + ": " + e.what());
            }
        }
    }

    const std::vector<std::string>& failures() const { return failures_; }

private:
    void Fail(const std::string& what) {
        std::fprintf(stderr, "FAILED %s\n", what.c_str());
        failures_.push_back(what);
    }

    FigureWriter write_;
    std::vector<std::string> failures_;
};

// The main of a benchmark program: runs what is registered, prints the figures, and returns 1 when a
// benchmark failed, a run gave no figure or nothing ran at all.
inline int RunBenchmarks(int argc, char** argv, FigureWriter write) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    FigureReporter reporter(std::move(write));
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) std::fprintf(stderr, "FAILED no benchmark ran\n");
    return ran == 0 || !reporter.failures().empty() ? 1 : 0;
}

}  // namespace bench
