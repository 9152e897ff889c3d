// One headless frame of the engine's main loop with many active scripts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"

namespace {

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

void BM_FrameWithActiveComponents(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    engine.RegisterScene("Bench", [count](engine::Scene& scene) {
        for (int i = 0; i < count; ++i)
            scene.CreateObject("ticker" + std::to_string(i)).AddComponent<Ticker>();
    });
    engine.LoadSceneNow("Bench");
    engine.RunFrame(engine::kFixedFrameSeconds);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.RunFrame(engine::kFixedFrameSeconds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame =
        seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["percent_of_60fps_frame"] = perFrame * 60.0 * 100.0;
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
