// The loading page: its wait, the bar's fill and rounding, the hand-over, and the single instance.
#include "menu/LoadingPage.h"
#include "platform/ui/UiSystem.h"
#include "support/GameFixture.h"

namespace {

// Drives the loading scene frame by frame and checks when the target scene appears, when the page
// goes away and what the game does at each point. The page outlives the scene change: the target
// loads behind it first, and the session or the menu starts its flow only once the page has gone.
// Tests name the target through the play flag or g_sSceneToBeLoaded before loading LoadingScene.
class Loading : public GameFixture {
 protected:
  LoadingPage* page() { return LoadingPage::Instance(); }
};

}  // namespace

TEST_F(Loading, TheTargetLoadsAfterTheDrawnWaitAndThePageHandsOverAtOneHundred) {
  std::string error;
  ASSERT_TRUE(content::applyPlayFlag({"village", "timetrial", "1"}, error));
  e().loadSceneNow("LoadingScene");
  ASSERT_NE(page(), nullptr);
  EXPECT_TRUE(page()->gameObject().persistent());
  tick();  // the page starts: it picks its wait
  EXPECT_TRUE(GameManager::Instance()->isLoadingPageEnable);
  int loadedAt = -1;
  // Counts frames from the one after the page's start. If the target never loads, loadedAt stays
  // -1 and the assertion below fails instead of the loop hanging.
  for (int f = 1; f <= 200 && loadedAt < 0; ++f) {
    tick();
    if (e().sceneName() == "Village_Theme") loadedAt = f;
  }
  ASSERT_GT(loadedAt, 0);
  const float waited = loadedAt * kDt;
  // The wait is one of three lengths, so any of them passes, with 0.05 s of slack for whole
  // frames.
  EXPECT_TRUE(std::abs(waited - 0.25f) < 0.05f || std::abs(waited - 0.95f) < 0.05f || std::abs(waited - 1.3f) < 0.05f)
      << waited;
  EXPECT_EQ(state(), eGAME_STATE::InitialState) << "the session waits for the bar";
  ASSERT_NE(page(), nullptr);
  EXPECT_TRUE(until([&] { return page() == nullptr; }, 1200));
  EXPECT_EQ(state(), eGAME_STATE::TaskState);
  EXPECT_FALSE(GameManager::Instance()->isLoadingPageEnable);
}

TEST_F(Loading, PercentRoundsHalvesToEvenAndClosesTheFrameAfter) {
  GlobalVariables::g_sSceneToBeLoaded = "NoSuchScene";
  e().loadSceneNow("LoadingScene");
  tick(2);
  LoadingPage* p = page();
  ASSERT_NE(p, nullptr);
  // With its routines stopped and both progress values equal, the bar stays where the test puts
  // it: 0.994 shows as 99.
  p->stopAllRoutines();
  p->isProgressBar = true;
  p->endProgress = p->progress = 0.994f;
  tick();
  EXPECT_EQ(p->proStatus, 99);
  p->endProgress = p->progress = 0.995f;
  tick();
  EXPECT_EQ(p->proStatus, 100) << "99.5 goes to the even 100";
  ASSERT_NE(page(), nullptr) << "closes on the next frame";
  tick(2);
  EXPECT_EQ(page(), nullptr);
  EXPECT_FALSE(GameManager::Instance()->isLoadingPageEnable) << "an unknown target still clears the flag";
}

TEST_F(Loading, ASecondPageDestroysItself) {
  GlobalVariables::g_sSceneToBeLoaded = "GoatSelectionScene";
  e().loadSceneNow("LoadingScene");
  LoadingPage* first = page();
  ASSERT_NE(first, nullptr);
  // The first page has registered itself before any tick, so the copy finds the place taken. It
  // needs the tick below to be gone, after which its reference reads false.
  eng::ObjectRef second = e().instantiate(*e().findTemplate("LoadingPage"));
  tick();
  EXPECT_EQ(page(), first);
  EXPECT_FALSE(second) << "the newcomer destroyed its own object";
}

TEST_F(Loading, ReturningToTheMenuStartsItsFlowOnlyAtOneHundred) {
  GlobalVariables::g_sSceneToBeLoaded = "GoatSelectionScene";
  e().loadSceneNow("LoadingScene");
  ASSERT_TRUE(until([&] { return e().sceneName() == "GoatSelectionScene"; }));
  GoatMenuHandler* menu = GoatMenuHandler::Instance();
  ASSERT_NE(menu, nullptr);
  // The menu scene is loaded but still covered by the page, so no menu page may be open yet.
  EXPECT_EQ(menu->mCurrentPage, eCURRENTPAGE::None);
  ASSERT_TRUE(until([&] { return page() == nullptr; }, 1200));
  EXPECT_EQ(menu->mCurrentPage, eCURRENTPAGE::Menu);
}
