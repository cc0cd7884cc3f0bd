// The persistent game manager and the stored-preference key names.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "session/GameManager.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"

// Checks that a GameManager and its fields outlive a scene load, how the achievement keys are
// spelled, and which values the globals hold after a reset. Scenes A and B both create a manager,
// so loading B brings in a second one while the first is still registered.
TEST(GameManager, SecondInstanceDestroysItselfAndTheFirstSurvivesLoads) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine e(cfg);
  auto scene = [](eng::Engine& en) { en.createObject("GameManager").addComponent<GameManager>(); };
  e.registerScene("A", scene);
  e.registerScene("B", scene);
  e.loadSceneNow("A");
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  // A mark on the first instance: reading 4 after the load shows that the survivor also kept its
  // state.
  first->tCount = 4;
  e.loadScene("B");
  e.tick(0.016f);
  e.tick(0.016f);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(GameManager::Instance()->tCount, 4);
  EXPECT_EQ(e.findComponents<GameManager>(true).size(), 1u) << "the newcomer destroyed its own object";
  EXPECT_TRUE(first->gameObject().persistent());
}

TEST(PrefKeys, AchievementKeysUseThePlainDecimalNumber) {
  EXPECT_EQ(PrefKeys::achievementBool(1), "AchievementBoolVariables1");
  // The key is a stored name, so its spelling must stay as it is: a changed letter would miss
  // values already saved.
  EXPECT_EQ(PrefKeys::achievementCurrent(10), "AchievementCurrntVal10");
  EXPECT_EQ(PrefKeys::achievementTarget(7), "AchievementTargetVal7");
}

TEST(GlobalVariables, StartValues) {
  // The globals are static and shared within the process, so the reset keeps the result
  // independent of test order.
  GlobalVariables::resetToDefaults();
  EXPECT_EQ(GlobalVariables::mGamePlayMode, eGAMEPLAY_MODE::TIMETRIAL);
  EXPECT_EQ(GlobalVariables::mGameTheme, eGAME_THEME::VILLAGE);
  EXPECT_EQ(GlobalVariables::g_sSceneToBeLoaded, "GoatSelectionScene");
  EXPECT_EQ(GlobalVariables::g_iCurrentGoatSelected, 1);
  EXPECT_TRUE(GlobalVariables::g_bIsAnimationAvailable);
  EXPECT_TRUE(GlobalVariables::g_bIsMoveBack);
  EXPECT_EQ(static_cast<int>(eGAME_STATE::TaskState), 9);
  EXPECT_EQ(static_cast<int>(eGAME_STATE::CameraChangeState), 7);
}
