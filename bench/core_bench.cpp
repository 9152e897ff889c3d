// One headless frame of the engine's main loop with many active scripts, and the same frame beside many
// inactive objects, which should cost it nothing.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/Figures.h"
#include "engine/core/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// A script with an update step and a timed sequence that keeps waiting, as most game scripts have.
class Ticker final : public engine::Component {
public:
    int ticks = 0;

private:
    void OnStart() override { StartSequence(Loop()); }
    void OnUpdate() override { ++ticks; }
    engine::Sequence Loop() {
        for (;;) co_await engine::Wait(0.25);
    }
};

// A part that only holds data, as renderers and colliders do for the frame's scripts.
class Holder final : public engine::Component {};

constexpr int kActive = 1000;
constexpr int kInactive = 10000;

void AddTickers(engine::Scene& scene, int count, bool active) {
    for (int i = 0; i < count; ++i) {
        auto& object = scene.CreateObject("ticker" + std::to_string(i));
        object.AddComponent<Ticker>();
        object.AddComponent<Holder>();
        object.SetActive(active);
    }
}

// Microseconds per frame over `frames` frames.
double FrameMicros(engine::Engine& engine, int frames) {
    const auto start = Clock::now();
    engine.RunFixedFrames(frames);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
}

void ActiveScripts(benchmark::State& state) {
    engine::Engine engine;
    engine.RegisterScene("Bench", [](engine::Scene& scene) { AddTickers(scene, kActive, true); });
    engine.LoadSceneNow("Bench");
    engine.RunFrame(engine::kFixedFrameSeconds);
    std::vector<double> samples;
    for (auto _ : state) samples.push_back(FrameMicros(engine, 100));
    state.counters["frame_us"] = bench::Quantile(samples, 0.5);
}

// The same scripts, measured alone and then beside ten times as many objects that are switched off.
void ActiveBesideInactive(benchmark::State& state) {
    engine::Engine engine;
    engine.RegisterScene("Bench", [](engine::Scene& scene) { AddTickers(scene, kActive, true); });
    engine.LoadSceneNow("Bench");
    engine.RunFrame(engine::kFixedFrameSeconds);
    engine::Engine other;
    other.RegisterScene("Bench", [](engine::Scene& scene) {
        AddTickers(scene, kInactive / 2, false);
        AddTickers(scene, kActive, true);
        AddTickers(scene, kInactive / 2, false);
    });
    other.LoadSceneNow("Bench");
    other.RunFrame(engine::kFixedFrameSeconds);
    std::vector<double> alone, beside;
    for (auto _ : state) {
        alone.push_back(FrameMicros(engine, 100));
        beside.push_back(FrameMicros(other, 100));
    }
    state.counters["alone_us"] = bench::Quantile(alone, 0.5);
    state.counters["beside_us"] = bench::Quantile(beside, 0.5);
}

int WriteFigure(const bench::Run& run) {
    using bench::Format;
    const auto [kind, argument] = bench::SplitName(run);
    if (kind == "ActiveScripts") {
        const double us = bench::Counter(run, "frame_us");
        bench::PrintFigure("frame, 1000 active scripts", Format("%.1f us median", us),
                           Format("%.2f%% of a 60 fps frame", us / 1e6 * 60 * 100), "", true);
        return 1;
    }
    if (kind == "ActiveBesideInactive") {
        const double alone = bench::Counter(run, "alone_us"), beside = bench::Counter(run, "beside_us");
        const double ratio = beside / alone;
        bench::PrintFigure("frame, 1000 active scripts beside 10000 inactive objects",
                           Format("%.1f us median", beside),
                           Format("%.2f x the frame without them", ratio) + Format(" (%.1f us)", alone),
                           "<= 1.1 x", ratio <= 1.1);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Each iteration times 100 frames; a figure is the median of the iterations.
    benchmark::RegisterBenchmark("ActiveScripts", ActiveScripts)
        ->Iterations(50)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ActiveBesideInactive", ActiveBesideInactive)
        ->Iterations(50)
        ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv, WriteFigure);
}
