// The app's lifecycle around a session: going to the background pauses the session and makes the
// store durable, a long stall does not burst the game forward, and quitting from any page leaves
// the store on disk as the game last wrote it.
#include <unistd.h>

#include <filesystem>

#include "characters/CharacterController.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "session/GameTimerHandler.h"
#include "support/GameFixture.h"

namespace {

class AppLifecycle : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    path_ =
        (std::filesystem::temp_directory_path() / ("horncrash-life-" + std::to_string(getpid()) + ".sqlite")).string();
    std::filesystem::remove(path_);
    e().setPrefs(eng::SqlitePrefStore::open(path_));
    PlayerPrefs::SetInt("tutorialIndex", 1);
  }
  void TearDown() override {
    GameFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  void startPlay(const std::string& mode = "timetrial") {
    play("village", mode);
    if (state() == eGAME_STATE::TaskState) key(eng::Key::Escape);
    ASSERT_EQ(state(), eGAME_STATE::PlayState);
  }
  /// What a fresh start would read from the disk.
  std::map<std::string, int32_t, std::less<>> onDisk() { return eng::SqlitePrefStore::open(path_)->all(); }
  std::string path_;
};

}  // namespace

TEST_F(AppLifecycle, BackgroundPausesTheSessionAndSavesAndForegroundLeavesItPaused) {
  for (const char* mode : {"timetrial", "freeroam"}) {
    startPlay(mode);
    gm()->ScoringForCarAndHumanHit(false);  // points written to the store, not yet committed
    e().setPaused(true);
    EXPECT_EQ(state(), eGAME_STATE::PauseState) << mode;
    EXPECT_TRUE(shown("PausePage")) << mode;
    EXPECT_EQ(onDisk().at("TotalScoreInGame"), PlayerPrefs::GetInt("TotalScoreInGame"))
        << mode << ": saved on the way out";
    e().setPaused(false);
    tick(30);
    EXPECT_EQ(state(), eGAME_STATE::PauseState) << mode << ": the player resumes from the pause page";
    e().loadSceneNow("GoatSelectionScene");
  }
}

TEST_F(AppLifecycle, ALongStallDoesNotBurstTheSessionForward) {
  startPlay();
  GameTimerHandler* timer = GameTimerHandler::Instance();
  ASSERT_NE(timer, nullptr);
  eng::Transform& goat = e().findComponent<CharacterController>()->transform();
  e().input().virtualAxis("Vertical").set("test", 1);
  tick(10);  // up to speed
  // A quarter second of ordinary frames, the longest frame the engine accepts...
  eng::Vec3 at = goat.position();
  tick(static_cast<int>(e().time().maxDeltaTime / kDt + 0.5f));
  const float normal = glm::distance(at, goat.position());
  // ...against five seconds without a frame.
  at = goat.position();
  const float countdown = timer->mf_LevelCompleteTimer;
  e().tick(5.0f);
  e().input().virtualAxis("Vertical").set("test", 0);
  EXPECT_GE(timer->mf_LevelCompleteTimer, countdown - e().time().maxDeltaTime - 1e-4f)
      << "the countdown lost at most one clamped frame";
  EXPECT_LT(glm::distance(at, goat.position()), normal * 1.2f + 0.1f)
      << "the goat ran no further than in a quarter second";
  EXPECT_EQ(state(), eGAME_STATE::PlayState);
}

TEST_F(AppLifecycle, QuittingFromAnyPageLeavesTheStoreAsWritten) {
  const struct {
    const char* page;
    std::function<void()> reach;
  } pages[] = {
      {"play", [this] { startPlay(); }},
      {"pause",
       [this] {
         startPlay();
         key(eng::Key::Escape);
       }},
      {"time up",
       [this] {
         startPlay();
         gm()->SetToGameOver("test");
         seconds(1.5f);
       }},
      {"task", [this] { play("village", "timetrial"); }},
      {"menu",
       [this] {
         e().loadSceneNow("GoatSelectionScene");
         tick(30);
       }},
  };
  for (const auto& p : pages) {
    p.reach();
    PlayerPrefs::SetInt("TotalScoreInGame", PlayerPrefs::GetInt("TotalScoreInGame") + 10);
    e().applicationQuit();
    EXPECT_EQ(onDisk(), e().prefs().all()) << "quit from " << p.page;
    e().loadSceneNow("GoatSelectionScene");
  }
}
