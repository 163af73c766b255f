// Costs of the engine's own per-frame work, without any game logic.
#include "platform/engine.h"
#include "platform/sequence.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ark;

class EmptyUpdate final : public Component {
  public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// One step (nothing drawn) of the engine with 800 objects carrying an empty frame hook.
void BM_StepWith800Objects(benchmark::State& state) {
    Engine::Get().Reset();
    for (int i = 0; i < 800; ++i) GameObject::Create("ball")->AddComponent<EmptyUpdate>();
    Engine::Get().Step();
    for (auto _ : state) Engine::Get().Step();
    Engine::Get().Reset();
}
BENCHMARK(BM_StepWith800Objects)->Unit(benchmark::kMillisecond);

class Owner final : public Component {
  public:
    int finished = 0;
    Sequence OneFrame() {
        co_await NextFrame();
        ++finished;
    }
};

// Starting 10,000 timed sequences and running them to their end (one frame wait each).
void BM_Start10000Sequences(benchmark::State& state) {
    Engine::Get().Reset();
    auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) owner->StartCoroutine(owner->OneFrame());
        Engine::Get().Step();
    }
    benchmark::DoNotOptimize(owner->finished);
    Engine::Get().Reset();
}
BENCHMARK(BM_Start10000Sequences)->Unit(benchmark::kMillisecond);

}  // namespace
