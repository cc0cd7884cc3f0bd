// Low against high quality in one real window, as the game draws it (1280 x 800, 4x MSAA asked,
// no vsync), on the same view of the same session:
//
//   horncrash_quality_window village|city
//
// After the session settles the quality option is switched back and forth in blocks of frames
// (high, low, high, low, ...), each switch through the stored option as the settings page does it,
// so both qualities see the same frames and the same machine load. A frame's time runs from its tick
// to the end of its drawing (glFinish after the swap); the median of each quality's frames is kept.
// Prints "BENCH window_low_vs_high_<world> <ratio> x" and both frame times.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Window.h"
#include "content/Content.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "session/GameOptions.h"
#include "session/GameplayManager.h"
#include "ui/FpsCounter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRounds = 12;  // pairs of blocks
constexpr int kBlock = 20;   // frames a block
constexpr int kSettle = 4;   // frames after a switch that are not counted (the target is made)

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string world = argc > 1 ? argv[1] : "";
  if (world != "village" && world != "city") {
    std::fprintf(stderr, "usage: horncrash_quality_window village|city\n");
    return 2;
  }
  std::string error;
  auto win = app::Window::open({.title = "quality bench", .width = 1280, .height = 800, .vsync = false, .hidden = true},
                               error);
  if (!win) {
    std::fprintf(stderr, "horncrash_quality_window: no window: %s\n", error.c_str());
    return 1;
  }
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  cfg.seed = 1;
  eng::Engine engine(cfg);
  engine.setScreenSize(win->drawableWidth(), win->drawableHeight());
  eng::installPlatform(engine, {.gpu = true, .audioDevice = false});
  content::applyPlayFlag({world, "freeroam", "1"}, error);
  content::registerContent(engine);
  engine.loadSceneNow(content::firstScene());

  auto frame = [&] {
    win->pumpEvents(engine);
    engine.tick(kDt);
    win->present();
    glFinish();
  };
  for (int i = 0; i < 3000 && !GameplayManager::Instance(); ++i) frame();
  if (!GameplayManager::Instance()) {
    std::fprintf(stderr, "horncrash_quality_window: %s never reached play\n", world.c_str());
    return 1;
  }
  for (int i = 0; i < 240; ++i) frame();

  // 1 high, 0 low: the stored values of the quality option.
  std::vector<double> times[2];
  for (int round = 0; round < kRounds; ++round)
    for (int quality : {1, 0}) {
      engine.prefs().setInt(GameOptions::kQuality, quality);
      applyQualityOption(engine);
      for (int f = 0; f < kBlock; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (f >= kSettle) times[quality].push_back(ms);
      }
    }
  const double high = median(times[1]), low = median(times[0]);
  std::printf("BENCH window_low_vs_high_%s %.3f x\n", world.c_str(), high > 0 ? low / high : 0.0);
  std::printf("  (%s at %dx%d, %dx MSAA window: high %.2f ms, low %.2f ms a frame, medians of %zu frames each)\n",
              world.c_str(), win->drawableWidth(), win->drawableHeight(), win->samples(), high, low, times[1].size());
  return 0;
}
