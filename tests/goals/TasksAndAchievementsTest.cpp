// Task choice across sessions, the countdown, achievements and their unlock animation.
#include "goals/AchievementAnimationScript.h"
#include "goals/AchievementsHandler.h"
#include "goals/TaskHandler.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GameTimerHandler.h"
#include "support/GameFixture.h"
#include "ui/SoundHandler.h"

namespace {

// Plays sessions in the real scenes and checks what reaches the stored preferences, the game state
// and the texts on screen. A test stores preferences, starts a session with startPlay(), moves
// time on with tick() or seconds(), then reads the results back. Preferences outlive a scene load,
// which is how one session's outcome decides the next session's task. The order matters: loading a
// scene sets the progress of locked achievements back to 0, so a test that needs such progress
// writes it after startPlay().
class Goals : public GameFixture {
 protected:
  // The tutorial index is stored before play(), so it is in place when the scene loads. Escape is
  // sent only if the session opened in TaskState, so the helper also serves a session that opens
  // without that state.
  void startPlay(const std::string& mode = "timetrial") {
    PlayerPrefs::SetInt("tutorialIndex", 1);
    play("village", mode);
    if (state() == eGAME_STATE::TaskState) key(eng::Key::Escape);
  }
  // With the time left at 0 the win earns no time bonus. The 1.6 s let the completion routine run
  // far enough to record the win before the caller loads another scene.
  void win() {
    gm()->levelCompleteTimer = 0;
    gm()->startRoutine(gm()->SetToLevelCompleteState());
    seconds(1.6f);
  }
  int chosenTask() { return TaskHandler::Instance()->currentTaskIndex; }
};

}  // namespace

TEST_F(Goals, ScriptedTasksAdvanceOnWinsOnlyThenTheRandomPool) {
  // A loss repeats the task; a win moves on; after the fourth win every task comes from 4..8.
  const struct {
    // A session that is not won counts as a loss simply by leaving for the menu. Traced: loss on 0
    // keeps 0, win on 0 gives 1, win on 1 gives 2, loss on 2 keeps 2, then wins on 2 and 3.
    bool win;
    int expect;
  } sessions[] = {{false, 0}, {true, 0}, {true, 1}, {false, 2}, {true, 2}, {true, 3}};
  for (const auto& s : sessions) {
    startPlay();
    EXPECT_EQ(chosenTask(), s.expect);
    if (s.win) win();
    e().loadSceneNow("GoatSelectionScene");
  }
  // The fourth win leaves the stored index at 3 and sets the random flag instead of moving on to
  // 4.
  EXPECT_EQ(PlayerPrefs::GetInt("taskIndex"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("IsRandomTask"), 1);
  std::set<int> drawn;
  // None of these twelve sessions is won, yet the task has to vary: the rule that a loss repeats
  // the task ends with the scripted ones. If the five tasks are equally likely, twelve equal draws
  // have a chance of 1 in 5^11, about 1 in 49 million.
  for (int i = 0; i < 12; ++i) {
    startPlay();
    drawn.insert(chosenTask());
    e().loadSceneNow("GoatSelectionScene");
  }
  // The set is sorted, so its first and last elements are the lowest and highest task drawn.
  EXPECT_GE(*drawn.begin(), 4);
  EXPECT_LE(*drawn.rbegin(), 8);
  EXPECT_GT(drawn.size(), 1u);
}

TEST_F(Goals, TimeBonusBanksExactlyTheRoundedBonus) {
  const struct {
    float left;
    int score;
    const char* bonus;
    const char* total;
    // The bonus is 50 points a second, rounded: 12.34 s gives 617, and 12.352 s gives 617.6, so
    // 618. The total shown adds the level score, but the bank receives the bonus alone: 5000
    // becomes 5617, not 5717.
    int banked;
  } cases[] = {
      {12.34f, 100, "617", "717", 617}, {12.352f, 100, "618", "718", 618}, {700.0f, 200, "35000", "35200", 35000}};
  for (const auto& c : cases) {
    startPlay();
    PlayerPrefs::SetInt("TotalScoreInGame", 5000);
    PlayerPrefs::SetInt("CurrentScoreForLevel", c.score);
    gm()->startRoutine(gm()->SetToLevelCompleteState());
    // Set after the routine has started: the bonus is worked out at a later step, from the value
    // the timer holds then.
    gm()->levelCompleteTimer = c.left;
    seconds(1.6f);
    auto text = [&](const char* n) { return e().find(n)->getComponent<eng::ui::ScreenText>()->text; };
    EXPECT_EQ(text("lc_TimeBonusDisplay"), c.bonus);
    EXPECT_EQ(text("lc_TotalScoreDisplay"), c.total) << "a large total is shown whole, not wrapped";
    EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreInGame"), 5000 + c.banked);
    e().loadSceneNow("GoatSelectionScene");
  }
}

TEST_F(Goals, CountdownRunsOnlyInPlayAndEndsTheSession) {
  startPlay();
  GameTimerHandler* timer = GameTimerHandler::Instance();
  ASSERT_NE(timer, nullptr);
  auto text = [&] { return timer->getComponent<eng::ui::ScreenText>()->text; };
  // The extra kDt is what the next tick takes off, so the countdown then stands at 5.3 s. The
  // display rounds up, hence 00:06.
  timer->mf_LevelCompleteTimer = 5.3f + GameFixture::kDt;
  tick();
  EXPECT_EQ(text(), "00:06");
  EXPECT_FALSE(timer->isColorChange);
  gm()->enterState(eGAME_STATE::PauseState, "test");
  seconds(3);
  EXPECT_NEAR(timer->mf_LevelCompleteTimer, 5.3f, 1e-4) << "frozen outside play";
  gm()->enterState(eGAME_STATE::PlayState, "test");
  timer->mf_LevelCompleteTimer = 5.0f + GameFixture::kDt;
  tick();
  EXPECT_TRUE(timer->isColorChange);
  EXPECT_EQ(timer->getComponent<eng::ui::ScreenText>()->colour, timer->AlertColor) << "alert colour at once";
  EXPECT_NEAR(gm()->levelCompleteTimer, 5.0f, 1e-4);
  timer->mf_LevelCompleteTimer = 0.5f;
  EXPECT_TRUE(until([&] { return state() == eGAME_STATE::GameOverState; }, 60));
  EXPECT_EQ(text(), "00:00");
  seconds(1.1f);
  EXPECT_TRUE(shown("TimeOut"));
  EXPECT_EQ(e().find("TU_Score")->getComponent<eng::ui::ScreenText>()->text, "0");
}

TEST_F(Goals, AchievementsUnlockTogetherAndTheAnimationHoldsPlay) {
  startPlay();
  ASSERT_NE(AchievementsHandler::Instance(), nullptr) << "the list page registered itself at load";
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementTargetVal4"), 15) << "targets written when the page showed";
  // Achievement 4 stands one short of its target of 15, and one more hit is enough for achievement
  // 3 as well, so a single fruit shop unlocks both.
  PlayerPrefs::SetInt("AchievementCurrntVal4", 14);
  PlayerPrefs::SetInt("AchievementCurrntVal3", 1);
  auto* sound = SoundHandler::Instance();
  const int jingles = sound->mAchievementSound->oneShotCount();
  gm()->getScoringValueBasedOnObjHit(eOBJECT_TYPE::FRUIT_SHOP);
  tick();
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementBoolVariables4"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementBoolVariables3"), 1) << "both in the same frame";
  EXPECT_EQ(state(), eGAME_STATE::AchievementAnimation);
  EXPECT_EQ(sound->mAchievementSound->oneShotCount(), jingles + 2);
  // The waits add up to 2.6, 5.7 and 6.7 s, each a little past the moment it checks.
  seconds(2.6f);
  EXPECT_NE(AchievementAnimationScript::Instance()->InsObj.get(), nullptr) << "the flare at 2.5 s";
  seconds(3.1f);
  EXPECT_EQ(AchievementAnimationScript::Instance()->InsObj.get(), nullptr) << "gone at 5.5 s";
  EXPECT_EQ(state(), eGAME_STATE::AchievementAnimation);
  seconds(1.0f);
  EXPECT_EQ(state(), eGAME_STATE::PlayState) << "play resumes at 6.5 s";
  const int score = gm()->m_iCurrentScore;
  EXPECT_EQ(score, 20);
}

TEST_F(Goals, LockedProgressStartsAgainWithEachSceneAndNothingCountsInFreeRoam) {
  // Stored before the scene loads, because the load is what resets them: 6 is still locked and
  // loses its 7, while 7 is marked unlocked and keeps its 9.
  PlayerPrefs::SetInt("AchievementCurrntVal6", 7);
  PlayerPrefs::SetInt("AchievementBoolVariables7", 1);
  PlayerPrefs::SetInt("AchievementCurrntVal7", 9);
  startPlay("freeroam");
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementCurrntVal6"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementCurrntVal7"), 9) << "unlocked progress is kept";
  gm()->getScoringValueBasedOnObjHit(eOBJECT_TYPE::BANANA_TREE);
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementCurrntVal6"), 0);
}

TEST_F(Goals, UnlockDarkensTheScreenAndLightsItAgain) {
  startPlay();
  PlayerPrefs::SetInt("AchievementCurrntVal4", 14);
  gm()->getScoringValueBasedOnObjHit(eOBJECT_TYPE::FRUIT_SHOP);
  // Two seconds fall inside the animation, when the screen is dark. The five that follow reach 7
  // s, past its end at 6.5 s.
  seconds(2.0f);
  eng::GameObject* fade = e().find("AchievementFade");
  ASSERT_NE(fade, nullptr);
  EXPECT_NEAR(fade->getComponent<eng::ui::ScreenImage>()->alpha(), 0.25f, 0.02f);
  seconds(5.0f);
  EXPECT_NEAR(fade->getComponent<eng::ui::ScreenImage>()->alpha(), 0.0f, 0.02f);
  EXPECT_TRUE(fade->activeSelf()) << "the darkening stays active at alpha 0";
}
