// The in-game pages: pause entrance lock and exit, the time-up page's texts and background.
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "support/GameFixture.h"

namespace {
// Starts a session past its opening task page, so that the tests begin in play.
class Pages : public GameFixture {
 protected:
  void startPlay(const std::string& mode = "timetrial") {
    PlayerPrefs::SetInt("tutorialIndex", 1);
    play("village", mode);
    // Escape is sent only if the task page is open. In play the same key opens the pause page,
    // which would leave the caller in the wrong state.
    if (state() == eGAME_STATE::TaskState) key(eng::Key::Escape);
  }
};
}  // namespace

TEST_F(Pages, PauseIgnoresTapsWhileEnteringAndReopensFresh) {
  startPlay();
  ASSERT_TRUE(tap("PauseButton"));
  seconds(0.2f);
  ASSERT_EQ(state(), eGAME_STATE::PauseState);
  EXPECT_TRUE(GlobalVariables::g_bIsAnimationAvaliable);
  ASSERT_TRUE(tap("pause_Close"));
  // This is about 0.5 s after the pause button was tapped, inside the 0.7 s lock. The next wait
  // brings it to about 1.1 s, when the same tap is accepted.
  seconds(0.3f);
  EXPECT_EQ(state(), eGAME_STATE::PauseState) << "taps in the first 0.7 s are ignored";
  seconds(0.6f);
  ASSERT_TRUE(tap("pause_Close"));
  seconds(0.3f);
  EXPECT_EQ(state(), eGAME_STATE::PlayState);
  EXPECT_FALSE(shown("PausePage"));
  // The page's objects are reused, so closing has to put them back where the entrance starts.
  // Otherwise the second opening would begin from the finished layout.
  EXPECT_EQ(e().findIncludingInactive("PauseTitle")->transform().localPosition().y, 1.2f) << "title back above";
  EXPECT_EQ(e().findIncludingInactive("pause_Home")->transform().localScale(), eng::Vec3(-0.17f, -0.11f, 0));
  key(eng::Key::Escape);
  seconds(1.0f);
  // For these buttons scale 0 is the full-size end of the entrance, and the negative scale checked
  // above is its shrunken start.
  EXPECT_EQ(e().find("pause_Home")->transform().localScale(), eng::Vec3(0)) << "buttons grow back";
  EXPECT_NEAR(e().find("PauseTitle")->transform().localPosition().y, 0.87f, 1e-3);
}

TEST_F(Pages, TimeUpShowsTheScoresAndTheFallBackgroundOnlyInFreeRoamVillage) {
  const struct { const char* mode; const char* scene; bool levelFail; } cases[] = {
      {"timetrial", "Village_Theme", false}, {"freeroam", "Village_ThemeFreeMode", true}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("TotalScoreInGame", 4321);
    startPlay(c.mode);
    ASSERT_EQ(e().sceneName(), c.scene);
    // The cart is worth 10 points, so the page must show 10 for the session and 4321 + 10 = 4331
    // in total.
    gm()->getScoringValueBasedOnObjHit(eOBJECT_TYPE::CART);
    gm()->mGameState = eGAME_STATE::GameOverState;
    gm()->OnTimeUp();
    seconds(1.1f);
    ASSERT_TRUE(shown("TimeOut"));
    EXPECT_EQ(e().find("TU_Score")->getComponent<eng::ui::ScreenText>()->text, "10");
    EXPECT_EQ(e().find("TU_TotalScore")->getComponent<eng::ui::ScreenText>()->text, "4331");
    auto* bg = e().find("TimeUpBG")->getComponent<eng::ui::ScreenImage>();
    EXPECT_EQ(bg->texture && bg->texture->name() == "LEVELFAIL", c.levelFail) << c.scene;
    // Twitter, Messenger and WhatsApp are not buttons; Retry is.
    ASSERT_TRUE(tap("Messanger"));
    EXPECT_EQ(e().sceneName(), c.scene);
    ASSERT_TRUE(tap("TU_Retry"));
    seconds(0.3f);
    EXPECT_EQ(e().sceneName(), "LoadingScene");
    EXPECT_TRUE(GoatMenuHandler::isRetryPress);
    // The flag is static and outlives the scene. Left set, it would make the next menu open on the
    // theme page.
    GoatMenuHandler::isRetryPress = false;
  }
}

TEST_F(Pages, PauseBackgroundFadesIn) {
  startPlay();
  seconds(1.0f);
  key(eng::Key::Escape);
  seconds(1.2f);
  auto* bg = e().find("PauseBG")->getComponent<eng::ui::ScreenImage>();
  EXPECT_EQ(bg->colour.a, 1.0f);
  EXPECT_TRUE(bg->isActiveAndEnabled());
  // Full alpha alone doesn't prove that the background can be seen, so its width on screen is
  // checked too.
  EXPECT_GT(bg->screenRect().width, 1000);
}

