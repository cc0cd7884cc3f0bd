// Cost of the component runtime's frame: an empty scene, and many components with per-frame hooks.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

struct Spinner : eng::Component {
  float angle = 0;
  void update() override { angle += engine().time().deltaTime; }
};

struct Idle : eng::Component {};

void BM_EmptyFrame(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine e(cfg);
  e.createObject("Main Camera");
  for (auto _ : state) e.tick(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_UpdateHooks(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine e(cfg);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    eng::GameObject& o = e.createObject("o");
    o.addComponent<Spinner>();
    o.addComponent<Idle>();  // hooks it does not override cost nothing
  }
  for (auto _ : state) e.tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateHooks)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
