// The settings store's read and frame-commit costs, beside the cost of the disk's own
// write + fsync of one page in the same directory, so the commit can be judged against the
// floor the disk sets. HUNTDOWN_BENCH_DIR picks the directory (default: the temp directory).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCommit = "StoreCommitFrameOf5Writes";
constexpr const char* kFsync = "WriteAndFsyncOne4KiBPage";

void StoreRead(benchmark::State& state, const fs::path& dir) {
    class engine::Log log;
    auto store = engine::SettingsStore::Open(dir / "read.db", log);
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        keys.push_back("Only_de_city_level_" + std::to_string(i));
        store->SetInt(keys.back(), i);
    }
    store->Commit();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[next]));
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}

void StoreCommit(benchmark::State& state, const fs::path& dir) {
    class engine::Log log;
    auto store = engine::SettingsStore::Open(dir / engine::kStoreFileName, log);
    for (int i = 0; i < 200; ++i) store->SetInt("Only_de_dust_level_" + std::to_string(i), 1);
    store->Commit();
    int value = 0;
    for (auto _ : state) {
        ++value;
        store->SetInt("TotalCoins", value);
        store->SetInt("GrenadeEquip", value);
        store->SetInt("HealthEquip", value);
        store->SetInt("SelectLevel", value);
        store->SetInt("Only_de_dust_level", value);
        store->Commit();
    }
}

void WriteAndFsync(benchmark::State& state, const fs::path& dir) {
    const fs::path file = dir / "page.bin";
    int fd = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot open the page file");
        return;
    }
    std::string page(4096, 'p');
    for (auto _ : state) {
        ++page[0];
        if (::pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write or fsync failed");
            break;
        }
    }
    ::close(fd);
}

// Prints as usual and keeps each benchmark's time per iteration for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                micros_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    void PrintRatio() const {
        auto commit = micros_.find(kCommit), fsync = micros_.find(kFsync);
        if (commit == micros_.end() || fsync == micros_.end() || fsync->second <= 0) return;
        std::printf("frame commit %.1f us / write+fsync %.1f us = %.2f\n", commit->second, fsync->second,
                    commit->second / fsync->second);
    }

private:
    std::map<std::string, double> micros_;
};

fs::path MakeBenchDir() {
    const char* chosen = std::getenv("HUNTDOWN_BENCH_DIR");
    fs::path base = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
    std::string pattern = (base / "huntdown-store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a directory in " + base.string());
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const fs::path dir = MakeBenchDir();
    std::printf("store files in %s\n", dir.c_str());

    benchmark::RegisterBenchmark("StoreReadAmong200Keys", StoreRead, dir);
    benchmark::RegisterBenchmark(kCommit, StoreCommit, dir)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kFsync, WriteAndFsync, dir)->UseRealTime()->Unit(benchmark::kMicrosecond);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
