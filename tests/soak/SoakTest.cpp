// The soak bot: a seeded random player for a stretch of simulated time in each theme and mode. It
// walks, runs, turns, jumps, butts, boards and leaves vehicles, presses the back key and taps
// whatever buttons are on screen, and checks as it goes: no transform turns NaN, the object count
// and the resident memory stay bounded, the session always finds its way back to play or the menu,
// and the store reads back the same after a reload.
//   HC_SOAK_SECONDS  simulated seconds per theme and mode (default 30; scripts/soak runs 600)
//   HC_SOAK_SEED     the bot's seed (default 1)
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "characters/CharacterController.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/ui/ScreenImage.h"
#include "support/GameFixture.h"
#include "world/ObjectID.h"

namespace {

long envLong(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool finite(eng::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Soak : public GameFixture, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("horncrash-soak-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    storePath_ = (dir_ / "prefs.sqlite").string();
    e().setPrefs(eng::SqlitePrefStore::open(storePath_));
  }
  void TearDown() override {
    GameFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  float uniform() { return std::uniform_real_distribution<float>(0, 1)(rng_); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  /// One decision of the bot, taken every few frames.
  void act() {
    eng::Input& in = e().input();
    const float r = uniform();
    if (r < 0.35f) {  // walk or run in some direction
      in.virtualAxis("Vertical").set("bot", uniform() < 0.8f ? uniform() : -uniform());
      in.virtualAxis("Horizontal").set("bot", uniform() * 2 - 1);
    } else if (r < 0.45f) {  // stand still
      in.virtualAxis("Vertical").set("bot", 0);
      in.virtualAxis("Horizontal").set("bot", 0);
    } else if (r < 0.55f) {  // jump (the goat butts what it runs into)
      in.virtualButton("Jump").set("bot", true);
      in.virtualButton("Jump").set("bot", false);
    } else if (r < 0.62f) {  // head for a vehicle: a finger down near it boards
      if (GameplayManager* g = gm(); g && CharacterController::Instance()) {
        eng::GameObject* v = (uniform() < 0.5f ? g->mg_Car : g->mg_Bike).get();
        if (v)
          CharacterController::Instance()->transform().setPosition(v->transform().position() +
                                                                   eng::Vec3(1.5f, 0.2f, 0));
      }
      in.touchDown(1, {640, 400});
      touchHeld_ = true;
    } else if (r < 0.72f) {  // charge at something smashable
      std::vector<ObjectID*> targets = e().findComponents<ObjectID>();
      CharacterController* goat = CharacterController::Instance();
      if (!targets.empty() && goat && gm() && gm()->mGameController == eGAME_CONTROLLER::Character) {
        const eng::Vec3 at = targets[pick(static_cast<int>(targets.size()))]->transform().position();
        const float a = uniform() * 6.2832f;
        goat->transform().setPosition(at + eng::Vec3(3 * std::cos(a), 0.3f, 3 * std::sin(a)));
        goat->transform().lookAt({at.x, goat->transform().position().y, at.z});
        in.virtualAxis("Vertical").set("bot", 1);
        in.virtualAxis("Horizontal").set("bot", 0);
      }
    } else if (r < 0.85f) {  // tap a button that is on screen
      std::vector<eng::ui::ScreenImage*> shown;
      for (eng::ui::ScreenImage* img : e().findComponents<eng::ui::ScreenImage>())
        if (img->gameObject().activeInHierarchy()) shown.push_back(img);
      if (!shown.empty()) {
        const eng::Rect rect = shown[pick(static_cast<int>(shown.size()))]->screenRect();
        in.touchDown(2, rect.center());
        in.touchUp(2);
      }
    } else if (r < 0.9f) {  // a tap anywhere
      in.touchDown(3, {uniform() * e().screenWidth(), uniform() * e().screenHeight()});
      in.touchUp(3);
    } else if (r < 0.93f) {  // the back key
      in.key(eng::Key::Escape, true);
      in.key(eng::Key::Escape, false);
    } else if (touchHeld_) {
      in.touchUp(1);
      touchHeld_ = false;
    }
  }

  void checkObjects(const std::string& where) {
    size_t count = 0;
    bool bad = false;
    e().forEachObject([&](eng::GameObject& o) {
      ++count;
      if (!bad && (!finite(o.transform().position()) || !finite(o.transform().eulerAngles()))) {
        ADD_FAILURE() << where << ": " << o.name() << " has a non-finite transform";
        bad = true;
      }
    });
    maxObjects_ = std::max(maxObjects_, count);
  }

  std::mt19937 rng_{static_cast<unsigned>(envLong("HC_SOAK_SEED", 1))};
  bool touchHeld_ = false;
  size_t maxObjects_ = 0;
  std::filesystem::path dir_;
  std::string storePath_;
};

}  // namespace

TEST_P(Soak, RandomPlayStaysSoundAndRecoverable) {
  const auto [theme, mode] = GetParam();
  const long seconds = envLong("HC_SOAK_SECONDS", 30);
  const int frames = static_cast<int>(seconds / kDt);
  PlayerPrefs::SetInt("TotalScoreInGame", 50000);  // every goat and the city are open
  play(theme, mode);
  tick(60);
  size_t baseline = 0;
  e().forEachObject([&](eng::GameObject&) { ++baseline; });
  const long rssStart = residentKiB();
  float sinceRecoverable = 0;  // seconds since the session was last in play or in the menu
  int sessions = 0, playFrames = 0;
  bool wasPlaying = false;
  for (int f = 0; f < frames; ++f) {
    if (f % 6 == 0) act();
    tick();
    const bool inMenu = e().sceneName() == "GoatSelectionScene";
    const bool playing = gm() && state() == eGAME_STATE::PlayState;
    sinceRecoverable = playing || inMenu ? 0 : sinceRecoverable + kDt;
    playFrames += playing;
    if (std::getenv("HC_SOAK_TRACE") && f % 60 == 0)
      std::printf("t=%d scene=%s state=%d\n", f / 60, e().sceneName().c_str(), static_cast<int>(state()));
    // Pages, unlock animations and endings wait a few seconds at most before the bot's taps and
    // back key lead on; longer than this is a session the player cannot leave.
    ASSERT_LT(sinceRecoverable, 60) << theme << " " << mode << ": stuck in state " << static_cast<int>(state())
                                    << " of scene " << e().sceneName() << " at frame " << f;
    // From the menu the bot finds its own way back into a session through the menu's buttons.
    if (playing && !wasPlaying) ++sessions;
    wasPlaying = playing;
    if (f % 120 == 0) checkObjects(std::string(theme) + " " + mode + " frame " + std::to_string(f));
    if (HasFatalFailure()) return;
  }
  EXPECT_LT(maxObjects_, baseline * 3 + 500) << "objects pile up (" << baseline << " at the start)";
  EXPECT_LT(residentKiB() - rssStart, 256 * 1024) << "resident memory grows without bound";

  // The store as it stands is what a reload reads.
  ASSERT_TRUE(e().prefs().commit());
  const auto before = e().prefs().all();
  auto again = eng::SqlitePrefStore::open(storePath_);
  EXPECT_EQ(again->all(), before);
  std::printf(
      "soak %s %s: %ld s, %d sessions, %d%% in play, %d points, objects %zu at most (%zu at the start), resident +%ld "
      "MiB\n",
      theme, mode, seconds, sessions, frames ? 100 * playFrames / frames : 0,
      PlayerPrefs::GetInt("TotalScoreInGame") - 50000, maxObjects_, baseline, (residentKiB() - rssStart) / 1024);
}

INSTANTIATE_TEST_SUITE_P(ThemesAndModes, Soak,
                         ::testing::Values(std::pair{"village", "timetrial"}, std::pair{"village", "freeroam"},
                                           std::pair{"city", "timetrial"}, std::pair{"city", "freeroam"}),
                         [](const auto& info) { return std::string(info.param.first) + "_" + info.param.second; });
