// The settings store's read and frame-commit costs. A commit is timed beside the disk's own
// write + fsync of one 4 KiB page in the same directory, alternating one with the other so that
// both see the same load on a shared disk, and judged by the ratio of their medians.
// HUNTDOWN_BENCH_DIR picks the directory (default: the temp directory).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

constexpr double kCommitTarget = 1.5;  // times the bare write + fsync

void StoreRead(benchmark::State& state, const fs::path& dir) {
    // The log is declared before the store so that it is destroyed after it.
    engine::Logbook log;
    auto store = engine::SettingsStore::Open(dir / "read.db", log);
    std::vector<std::string> keys;
    // The keys are kept in a list so that building their strings is not part of the timed reads.
    for (int i = 0; i < 200; ++i) {
        keys.push_back("Only_de_city_level_" + std::to_string(i));
        store->SetInt(keys.back(), i);
    }
    store->Commit();
    std::size_t next = 0;
    for (auto _ : state) {
        // Keeps the compiler from dropping a read whose result is not used.
        benchmark::DoNotOptimize(store->GetInt(keys[next]));
        // Walks the keys in order and returns to the first after the last: 199 is followed by 0.
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}

// The frame a purchase makes (coins, stock, level keys) in a store holding 200 other keys,
// against one page written and synced in place.
void StoreCommitBesideWriteAndFsync(benchmark::State& state, const fs::path& dir) {
    engine::Logbook log;
    auto store = engine::SettingsStore::Open(dir / engine::kStoreFileName, log);
    for (int i = 0; i < 200; ++i) store->SetInt("Only_de_dust_level_" + std::to_string(i), 1);
    store->Commit();
    const fs::path pageFile = dir / "page.bin";
    const int fd = ::open(pageFile.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot open the page file");
        return;
    }
    std::string page(4096, 'p');
    std::vector<double> commits, syncs;
    using Clock = std::chrono::steady_clock;
    int value = 0;
    for (auto _ : state) {
        // Rises every time, so no commit repeats the values of the one before it.
        ++value;
        // The five SetInt calls are inside the timing, because the figure is for the whole frame
        // and not for Commit alone.
        auto start = Clock::now();
        store->SetInt("TotalCoins", value);
        store->SetInt("GrenadeEquip", value);
        store->SetInt("HealthEquip", value);
        store->SetInt("SelectLevel", value);
        store->SetInt("Only_de_dust_level", value);
        store->Commit();
        commits.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());

        start = Clock::now();
        // Changes one byte so that each write carries new content. Writing at offset 0 overwrites
        // the same page, so the file does not grow after the first pass.
        ++page[0];
        // A short write counts as a failure too, and fsync runs only after a full one.
        if (::pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write or fsync failed");
            // Leaves the loop rather than the function so that the file is still closed.
            break;
        }
        syncs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ::close(fd);
    // A failure in the first pass leaves a commit sample but no sync sample, and then there is no
    // median to compare.
    if (commits.empty() || syncs.empty()) return;
    const double commit = bench::Quantile(commits, 0.5), sync = bench::Quantile(syncs, 0.5);
    state.counters["commit_us"] = commit;
    state.counters["fsync_us"] = sync;
    state.counters["ratio"] = commit / sync;
}

// An unset or empty variable falls back to the temp directory. mkdtemp replaces the X's in the
// string itself, so `pattern` holds the real path afterwards. The base directory must already
// exist.
fs::path MakeBenchDir() {
    const char* chosen = std::getenv("HUNTDOWN_BENCH_DIR");
    fs::path base = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
    std::string pattern = (base / "huntdown-store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a directory in " + base.string());
    return pattern;
}

int WriteFigure(const bench::Run& run) {
    const std::string& name = run.run_name.function_name;
    if (name == "StoreReadAmong200Keys") {
        // The time comes in the benchmark's own unit. StoreRead is registered without one, so it
        // is the library's default, nanoseconds, as the label says.
        bench::PrintFigure("store read", bench::Format("%.1f ns", run.GetAdjustedRealTime()), "in-memory map",
                           "", true);
        return 1;
    }
    if (name == "StoreCommitBesideWriteAndFsync") {
        const double commit = bench::Counter(run, "commit_us"), sync = bench::Counter(run, "fsync_us");
        // A commit median of 300 us beside a sync median of 240 us gives 1.25 x, within the 1.5 x
        // goal.
        bench::PrintFigure(
            "store frame commit (5 writes, median)", bench::Format("%.1f us", commit),
            bench::Format("%.2f x bare write+fsync", commit / sync) + bench::Format(" (%.1f us)", sync),
            bench::Format("<= %.1f x", kCommitTarget), commit / sync <= kCommitTarget);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path dir = MakeBenchDir();
    std::printf("store files in %s\n", dir.c_str());

    benchmark::RegisterBenchmark("StoreReadAmong200Keys", StoreRead, dir);
    benchmark::RegisterBenchmark("StoreCommitBesideWriteAndFsync", StoreCommitBesideWriteAndFsync, dir)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(3.0);

    const int code = bench::RunBenchmarks(argc, argv, WriteFigure);
    // With an error code, a failed removal does not throw, and the exit code stays that of the
    // benchmarks.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return code;
}
