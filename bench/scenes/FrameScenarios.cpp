// Frame-cost scenarios on the game's real scenes, with a fixed seed and a fixed frame time:
//
//   horncrash_scenes SCENARIO            headless; under callgrind, counts only the measured frames
//   horncrash_scenes SCENARIO --window   draws in a hidden window and prints the worst frame's draw
//                                        calls and triangles (main and shadow pass together)
//   horncrash_scenes SCENARIO --seed N   another seed than 1: the running and driving scenarios
//                                        (smash, worst) take other paths, so a change to how
//                                        pieces move can be judged over several of them
//
// Scenarios: village_idle, city_idle (the goat stands still), smash (a minute of running at the
// nearest intact smashable), worst (the city with its traffic: every smashable broken, 30 ragdolls,
// the player's car driven, measured once the pieces have had three seconds to fall).
// The heavy moments, measured over the 120 frames right after they happen:
//   village_all_smashed  every smashable in the village hit at once
//   city_all_smashed     the same in the city, with 30 people down and the player driving the car
//   people_40            40 people knocked down around the goat in the city
// And start_menu: from process start to the first frame in which the menu takes taps (run it under
// callgrind with collection on from the start; the dump is made in that frame). With `--store DIR`
// it starts as a player's game does, on the store DIR/prefs.sqlite with the interface art kept
// beside it: the first run in an empty DIR paints and keeps the art, later runs read it.
//
// Under `valgrind --tool=callgrind --collect-atstart=no --toggle-collect='eng::Engine::tick(float)'`
// the counters are zeroed after the warm-up and dumped after the measured frames, so the dump holds
// the instructions of `Engine::tick` in exactly those frames; scripts/bench reads it with
// callgrind_annotate. Natively the callgrind requests do nothing.
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Window.h"
#include "characters/CharacterController.h"
#include "characters/RagdollController.h"
#include "characters/SheepController.h"
#include "content/Content.h"
#include "content/art/ArtCache.h"
#include "content/characters/Characters.h"
#include "menu/GoatMenuHandler.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "session/GameplayManager.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"
#include "world/ObjectID.h"
#include "world/SmashSteps.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Scenario {
  const char* name;
  const char* theme;
  int measuredFrames;
};

constexpr Scenario kScenarios[] = {
    {"village_idle", "village", 600},
    {"city_idle", "city", 600},
    {"smash", "village", 3600},
    {"worst", "city", 300},
    {"village_all_smashed", "village", 120},
    {"city_all_smashed", "city", 120},
    {"people_40", "city", 120},
};

bool named(const Scenario& s, const char* name) { return std::strcmp(s.name, name) == 0; }

struct RenderPeak {
  int drawCalls = 0, triangles = 0;
  int mainCalls = 0, shadowCalls = 0, mainTriangles = 0, shadowTriangles = 0;
};

class Run {
 public:
  Run(const Scenario& s, app::Window* window, uint32_t seed) : scenario_(s), window_(window) {
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.seed = seed;
    engine_ = std::make_unique<eng::Engine>(cfg);
    if (window_) engine_->setScreenSize(window_->drawableWidth(), window_->drawableHeight());
    eng::installPlatform(*engine_, {.gpu = window_ != nullptr, .audioDevice = false});
    std::string error;
    content::applyPlayFlag({s.theme, "freeroam", "1"}, error);
    content::registerContent(*engine_);
    engine_->loadSceneNow(content::firstScene());
  }

  eng::Engine& e() { return *engine_; }

  void tick() {
    if (window_) window_->pumpEvents(*engine_);
    e().tick(kDt);
    if (window_) {
      const eng::RenderStats& st = e().system<eng::Renderer>()->stats();
      if (st.drawCalls > peak_.drawCalls) {
        peak_.drawCalls = st.drawCalls;
        peak_.mainCalls = st.drawCalls - st.shadowDrawCalls;
        peak_.shadowCalls = st.shadowDrawCalls;
      }
      const int tris = st.triangles + st.shadowTriangles;
      if (tris > peak_.triangles) {
        peak_.triangles = tris;
        peak_.mainTriangles = st.triangles;
        peak_.shadowTriangles = st.shadowTriangles;
      }
      window_->present();
    }
  }

  /// Through the loading scene into play, then a few seconds for the session to settle.
  bool warmUp() {
    for (int i = 0; i < 3000 && !GameplayManager::Instance(); ++i) tick();
    if (!GameplayManager::Instance()) return false;
    for (int i = 0; i < 300; ++i) tick();
    return CharacterController::Instance() != nullptr;
  }

  void prepare() {
    if (named(scenario_, "worst")) {
      breakEverything(30, true);
      settle();
    }
    if (named(scenario_, "city_all_smashed")) breakEverything(30, true);
    if (named(scenario_, "village_all_smashed")) breakEverything(0, false);
    if (named(scenario_, "people_40")) knockDownAround(40);
    std::printf("PREPARED %s: %d smashables broken, %d limp, driving %s\n", scenario_.name, smashed_, limp_,
                GameplayManager::Instance() && GameplayManager::Instance()->mGameController == eGAME_CONTROLLER::Car
                    ? "the car"
                    : "nothing");
  }

  /// One frame of scripted play before the tick.
  void steer(int frame) {
    if (named(scenario_, "smash")) chaseSmashables(frame);
    if (driving_) {
      // Drive the car in a wide circle once boarded.
      e().input().virtualAxis("Vertical").set("bench", 1);
      e().input().virtualAxis("Horizontal").set("bench", 0.4f);
    }
  }

  const RenderPeak& peak() const { return peak_; }
  int awakeBodies() { return e().system<eng::PhysicsWorld>()->awakeBodyCount(); }

 private:
  eng::GameObject* goat() {
    CharacterController* c = CharacterController::Instance();
    return c ? &c->gameObject() : nullptr;
  }

  // Runs at the nearest intact smashable, turning towards it as a player would with the stick; one
  // that cannot be reached within a few seconds is given up for the next.
  void chaseSmashables(int frame) {
    eng::GameObject* g = goat();
    if (!g) return;
    ObjectID* target = target_.get();
    if (!target || target->mb_ISCollided || frame - targetSince_ > 240) {
      if (target && !target->mb_ISCollided) skipped_.push_back(target_);
      target_ = {};
      float best = 1e9f;
      for (ObjectID* id : e().findComponents<ObjectID>()) {
        if (id->mb_ISCollided || std::find(skipped_.begin(), skipped_.end(), eng::Ref<ObjectID>(id)) != skipped_.end())
          continue;
        const float d = glm::distance(id->transform().position(), g->transform().position());
        if (d < best) best = d, target_ = id;
      }
      targetSince_ = frame;
      target = target_.get();
    }
    eng::Input& in = e().input();
    if (!target) {
      in.virtualAxis("Vertical").set("bench", 0);
      return;
    }
    eng::Vec3 d = target->transform().position() - g->transform().position();
    d.y = 0;
    if (glm::length(d) > 0.1f) g->transform().setRotation(eng::lookRotation(glm::normalize(d)));
    in.virtualAxis("Vertical").set("bench", 1);
    in.virtualButton("Jump").set("bench", frame % 180 == 90);
  }

  // Every smashable in pieces at once; then `limp` people and animals down and, if asked, the player
  // at the wheel of the car. With 30 limp and the car, after `settle()`, the heaviest frame the game
  // reaches.
  void breakEverything(int limp, bool drive) {
    for (ObjectID* id : e().findComponents<ObjectID>()) {
      for (const eng::ObjectRef& piece : id->objChildren) {
        if (!piece) continue;
        ++smashed_;
        const smash::Case rule{.push = {.kind = smash::Push::Impulse, .amount = 2, .direction = {0, 1, 0}}};
        if (std::strcmp(scenario_.theme, "city") == 0)
          smash::smashCity(*piece.get(), rule.push, {0, 0, 0});
        else
          smash::smashVillage(*piece.get(), rule, {0, 0, 0}, 10);
        break;
      }
    }
    if (limp > 0) {
      for (RagdollController* r : e().findComponents<RagdollController>()) {
        if (limp_ >= limp) break;
        r->EnableRagdoll();
        ++limp_;
      }
      for (SheepController* s : e().findComponents<SheepController>()) {
        if (limp_ >= limp) break;
        s->enableRagDoll({0, 0.2f, 0});
        ++limp_;
      }
      knockDownAround(limp);
    }
    if (drive) {
      if (GameplayManager* gm = GameplayManager::Instance()) gm->HandleCharacterController(eGAME_CONTROLLER::Car);
      driving_ = true;
    }
  }

  // Makes up `limp` people down with pedestrians built and knocked down around the goat.
  void knockDownAround(int limp) {
    eng::GameObject* g = goat();
    const eng::Vec3 at = g ? g->transform().position() : eng::Vec3(0);
    std::vector<eng::Ref<RagdollController>> built;
    for (int i = 0; limp_ < limp; ++i, ++limp_) {
      const float a = i * 0.7f;
      eng::GameObject& p = content::buildPedestrian(
          e(),
          {.position = at + eng::Vec3(std::cos(a) * (4 + i * 0.3f), 0.2f, std::sin(a) * (4 + i * 0.3f)), .style = i});
      if (auto* r = p.getComponent<RagdollController>()) built.emplace_back(r);
    }
    // One frame for the new people to start, then all of them down together.
    if (!built.empty()) tick();
    for (const eng::Ref<RagdollController>& r : built)
      if (RagdollController* c = r.get()) c->EnableRagdoll();
  }

  void settle() {
    for (int i = 0; i < 180; ++i) tick();
  }

  const Scenario& scenario_;
  app::Window* window_;
  std::unique_ptr<eng::Engine> engine_;
  RenderPeak peak_;
  eng::Ref<ObjectID> target_;
  std::vector<eng::Ref<ObjectID>> skipped_;
  int targetSince_ = 0;
  int smashed_ = 0, limp_ = 0;
  bool driving_ = false;
};

/// The menu is interactive: its handler runs on the menu page, no page animation or pop-up holds
/// taps back.
bool menuTakesTaps() {
  GoatMenuHandler* m = GoatMenuHandler::Instance();
  return m && m->mCurrentPage == eCURRENTPAGE::Menu && !GlobalVariables::g_bIsAnimationAvailable && !m->isPopUpEnable;
}

/// `store`: the folder of the store and the kept art, as the game's runner opens them; "" runs on memory.
int startMenu(const std::string& store) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  cfg.seed = 1;
  eng::Engine engine(cfg);
  if (!store.empty()) {
    auto prefs = eng::SqlitePrefStore::open(store + "/prefs.sqlite");
    prefs->setMerge(&PlayerPrefs::Merge);
    engine.setPrefs(std::move(prefs));
  }
  eng::installPlatform(engine, {.gpu = false, .audioDevice = false});
  content::art::useArtCache(store);
  content::registerContent(engine);
  engine.loadSceneNow(content::firstScene());
  for (int f = 1; f <= 6000; ++f) {
    engine.tick(kDt);
    content::art::saveKeptArt();
    if (menuTakesTaps()) {
      CALLGRIND_DUMP_STATS_AT("menu");
      std::printf("MENU_READY %d frames\n", f);
      return 0;
    }
  }
  std::fprintf(stderr, "horncrash_scenes: the menu never took taps\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Scenario* scenario = nullptr;
  bool window = false;
  const char* shots = nullptr;  // --shots PREFIX: in a window, pictures at frames 20, 60 and 119, and 3 s later
  uint32_t seed = 1;
  if (argc > 1 && std::strcmp(argv[1], "start_menu") == 0)
    return startMenu(argc > 3 && std::strcmp(argv[2], "--store") == 0 ? argv[3] : "");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {
      window = true;
      continue;
    }
    if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
      shots = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
      continue;
    }
    for (const Scenario& s : kScenarios)
      if (std::strcmp(argv[i], s.name) == 0) scenario = &s;
  }
  if (!scenario) {
    std::fprintf(
        stderr,
        "usage: horncrash_scenes village_idle|city_idle|smash|worst|village_all_smashed|city_all_smashed|people_40 "
        "[--window] [--seed N]\n       horncrash_scenes start_menu [--store DIR]\n");
    return 2;
  }

  std::unique_ptr<app::Window> win;
  if (window) {
    std::string error;
    win = app::Window::open({.title = "scenes bench", .msaa = false, .vsync = false, .hidden = true}, error);
    if (!win) {
      std::fprintf(stderr, "horncrash_scenes: no window: %s\n", error.c_str());
      return 1;
    }
  }

  Run run(*scenario, win.get(), seed);
  if (!run.warmUp()) {
    std::fprintf(stderr, "horncrash_scenes: %s never reached play\n", scenario->name);
    return 1;
  }
  run.prepare();

  CALLGRIND_ZERO_STATS;
  long awake = 0;
  auto shoot = [&](int frame) {
    if (!shots || !win) return;
    const std::string path = std::string(shots) + "_" + std::to_string(frame) + ".png";
    eng::captureScreenshot(path, win->drawableWidth(), win->drawableHeight());
  };
  for (int f = 0; f < scenario->measuredFrames; ++f) {
    run.steer(f);
    run.tick();
    awake += run.awakeBodies();
    if (f == 20 || f == 60 || f == 119) shoot(f);
  }
  CALLGRIND_DUMP_STATS_AT("measured");
  if (shots && win) {
    for (int f = 0; f < 180; ++f) run.tick();
    shoot(scenario->measuredFrames + 180);
  }

  std::printf("FRAMES %s %d\n", scenario->name, scenario->measuredFrames);
  std::printf("  (awake bodies on average: %ld)\n", awake / scenario->measuredFrames);
  if (window) {
    const RenderPeak& p = run.peak();
    std::printf("BENCH draw_calls_%s %d calls\n", scenario->name, p.drawCalls);
    std::printf("BENCH triangles_%s %d tris\n", scenario->name, p.triangles);
    std::printf("  (worst calls: %d main + %d shadow; worst triangles: %d main + %d shadow)\n", p.mainCalls,
                p.shadowCalls, p.mainTriangles, p.shadowTriangles);
  }
  return 0;
}
