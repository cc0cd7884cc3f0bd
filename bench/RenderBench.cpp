// Cost of drawing N identical props (one mesh, one material) in a hidden window: instanced batches
// against one draw call per prop. Each frame waits for the GPU (glFinish) so the time is the frame's.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Bench.h"
#include "app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Install.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"

namespace {

app::Window* window() {
  static std::unique_ptr<app::Window> w = [] {
    std::string error;
    auto made = app::Window::open({.title = "render bench", .msaa = false, .vsync = false, .hidden = true}, error);
    if (!made) std::fprintf(stderr, "render bench: %s\n", error.c_str());
    return made;
  }();
  return w.get();
}

// Mean frame time in seconds of each (props, instanced) run, to report the speed-up once both ran.
std::map<std::pair<int, bool>, double>& frameTimes() {
  static std::map<std::pair<int, bool>, double> t;
  return t;
}

void BM_RenderProps(benchmark::State& state) {
  app::Window* w = window();
  if (!w) {
    state.SkipWithError("no GL ES 3 context");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const bool instanced = state.range(1) != 0;
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  cfg.screenWidth = w->drawableWidth();
  cfg.screenHeight = w->drawableHeight();
  eng::Engine engine(cfg);
  eng::installRenderer(engine, true);
  eng::Renderer& renderer = *engine.system<eng::Renderer>();
  renderer.setInstancing(instanced);

  eng::GameObject& cam = engine.createObject("cam");
  cam.transform().setPosition({0, 30, -45});
  cam.transform().setEulerAngles({35, 0, 0});
  cam.addComponent<eng::Camera>().farClip = 500;
  engine.createObject("sun").addComponent<eng::Light>().transform().setEulerAngles({50, 30, 0});

  // A square field of crates, all inside the view.
  const eng::MeshPtr crate = eng::meshes::box({.size = eng::Vec3(0.8f)});
  const eng::MaterialPtr wood = eng::makeMaterial({.name = "wood", .color = eng::Color::rgb(190, 140, 80)});
  int side = 1;
  while (side * side < n) ++side;
  const float spacing = 60.0f / side;
  for (int i = 0; i < n; ++i) {
    eng::GameObject& o = engine.createObject("crate");
    o.transform().setPosition({(i % side - side * 0.5f) * spacing, 0.4f, (i / side) * spacing});
    o.transform().setEulerAngles({0, i * 13.0f, 0});
    o.addComponent<eng::MeshRenderer>(crate, wood);
  }

  for (int i = 0; i < 3; ++i) engine.tick(1.0f / 60);  // uploads and shader warm-up
  glFinish();
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state) {
    engine.tick(1.0f / 60);
    glFinish();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const eng::RenderStats& s = renderer.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = s.triangles;
  const std::string tag = std::to_string(n) + (instanced ? "_instanced" : "_one_call_each");
  bench::report("render_draw_calls_" + tag, s.drawCalls, "calls");

  // Fixed iteration counts (below) make this run once per case, so each line is reported once.
  auto& times = frameTimes();
  times[{n, instanced}] = seconds / std::max<benchmark::IterationCount>(1, state.iterations());
  if (times.count({n, true}) && times.count({n, false}) && !instanced) {
    bench::report("instanced_draw_speedup_" + std::to_string(n), times[{n, false}] / times[{n, true}], "ratio");
  }
}

// Args: props, instanced (1) or one draw call each (0). The instanced case runs first.
BENCHMARK(BM_RenderProps)->Args({100, 1})->Args({100, 0})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderProps)->Args({1000, 1})->Args({1000, 0})->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderProps)->Args({5000, 1})->Args({5000, 0})->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
