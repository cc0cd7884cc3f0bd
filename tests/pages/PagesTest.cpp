// The in-game pages: pause entrance lock and exit, the world standing still under the pause page,
// the time-up page's texts and background.
#include <map>

#include "characters/CarAIMovementController.h"
#include "characters/CharacterAnimator.h"
#include "characters/CharacterController.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GameTimerHandler.h"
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
  EXPECT_TRUE(GlobalVariables::g_bIsAnimationAvailable);
  ASSERT_TRUE(tap("pause_Close"));
  seconds(0.3f);
  EXPECT_EQ(state(), eGAME_STATE::PauseState) << "taps in the first 0.7 s are ignored";
  seconds(0.6f);
  ASSERT_TRUE(tap("pause_Close"));
  seconds(0.3f);
  EXPECT_EQ(state(), eGAME_STATE::PlayState);
  EXPECT_FALSE(shown("PausePage"));
  EXPECT_EQ(e().findIncludingInactive("PauseTitle")->transform().localPosition().y, 2.2f)
      << "title back above, out of sight";
  EXPECT_EQ(e().findIncludingInactive("pause_Home")->transform().localScale(), eng::Vec3(-0.17f, -0.11f, 0));
  key(eng::Key::Escape);
  seconds(1.0f);
  EXPECT_EQ(e().find("pause_Home")->transform().localScale(), eng::Vec3(0)) << "buttons grow back";
  EXPECT_NEAR(e().find("PauseTitle")->transform().localPosition().y, 0.87f, 1e-3);
}

TEST_F(Pages, TimeUpShowsTheScoresAndTheFallBackgroundOnlyInFreeRoamVillage) {
  const struct {
    const char* mode;
    const char* scene;
    bool levelFail;
  } cases[] = {{"timetrial", "Village_Theme", false}, {"freeroam", "Village_ThemeFreeMode", true}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("TotalScoreInGame", 4321);
    startPlay(c.mode);
    ASSERT_EQ(e().sceneName(), c.scene);
    gm()->getScoringValueBasedOnObjHit(eOBJECT_TYPE::CART);
    gm()->SetToGameOver("test");
    seconds(1.1f);
    ASSERT_TRUE(shown("TimeOut"));
    EXPECT_EQ(e().find("TU_Score")->getComponent<eng::ui::ScreenText>()->text, "10");
    EXPECT_EQ(e().find("TU_TotalScore")->getComponent<eng::ui::ScreenText>()->text, "4331");
    auto* bg = e().find("TimeUpBG")->getComponent<eng::ui::ScreenImage>();
    EXPECT_EQ(bg->texture && bg->texture->name() == "LEVELFAIL", c.levelFail) << c.scene;
    EXPECT_EQ(e().find("TimeUpBGTitle")->getComponent<eng::ui::ScreenText>()->text,
              c.levelFail ? "OOPS! YOU FELL" : "TIME UP!")
        << "the title says how the session ended";
    // Twitter, Messenger and WhatsApp are not buttons; Retry is.
    ASSERT_TRUE(tap("Messanger"));
    EXPECT_EQ(e().sceneName(), c.scene);
    ASSERT_TRUE(tap("TU_Retry"));
    seconds(0.3f);
    EXPECT_EQ(e().sceneName(), "LoadingScene");
    EXPECT_TRUE(GoatMenuHandler::isRetryPress);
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

namespace {

/// Where every live object of the world stands (screen elements left out): position and rotation.
struct Pose {
  eng::Vec3 at;
  eng::Quat turn;
  std::string name;
};
std::map<uint64_t, Pose> worldPoses(eng::Engine& e) {
  std::map<uint64_t, Pose> out;
  e.forEachObject([&](eng::GameObject& o) {
    if (!o.activeInHierarchy() || o.getComponent<eng::ui::ScreenElement>()) return;
    const eng::HandleId id = o.id();
    out[(uint64_t{id.index} << 32) | id.serial] = {o.transform().position(), o.transform().rotation(), o.name()};
  });
  return out;
}
std::vector<std::string> moved(const std::map<uint64_t, Pose>& a, const std::map<uint64_t, Pose>& b) {
  std::vector<std::string> out;
  for (const auto& [id, p] : a) {
    auto it = b.find(id);
    if (it == b.end() || it->second.at != p.at || it->second.turn != p.turn) out.push_back(p.name);
  }
  return out;
}

}  // namespace

// Paused in the city as the session was about to end twice over (the countdown at half a second,
// the goat dropping towards the harbour) with the traffic and the people under way: for seconds
// under the pause page nothing of the world moves and the session does not end, while the page
// itself animates in and takes taps. Closed, the world goes on where it stood.
TEST_F(Pages, UnderThePausePageTheWorldStandsStillAndNoEndingComes) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play("city", "timetrial");
  key(eng::Key::Escape);  // the task page's OK
  ASSERT_EQ(state(), eGAME_STATE::PlayState);
  seconds(2);
  GameTimerHandler* timer = GameTimerHandler::Instance();
  ASSERT_NE(timer, nullptr);
  timer->mf_LevelCompleteTimer = 0.5f;
  eng::GameObject& goat = CharacterController::Instance()->gameObject();
  goat.transform().setPosition({0, 3, -60});  // over the harbour
  tick();
  key(eng::Key::Escape);
  ASSERT_EQ(state(), eGAME_STATE::PauseState);
  const auto before = worldPoses(e());
  const float timeLeft = timer->mf_LevelCompleteTimer;
  const eng::Vec3 goatAt = goat.transform().position();
  std::vector<eng::Vec3> carsAt;
  for (auto* car : e().findComponents<CarAIMovementController>()) carsAt.push_back(car->transform().position());
  ASSERT_GE(carsAt.size(), 6u);
  ASSERT_GE(e().findComponents<CharacterAnimator>().size(), 4u) << "people walking";

  seconds(5);
  EXPECT_EQ(state(), eGAME_STATE::PauseState);
  EXPECT_FALSE(shown("TimeOut")) << "no ending under the page";
  EXPECT_EQ(timer->mf_LevelCompleteTimer, timeLeft);
  const auto still = moved(before, worldPoses(e()));
  EXPECT_TRUE(still.empty()) << still.size() << " objects moved, the first " << still.front();
  // The page's own entrance ran meanwhile, on real time.
  EXPECT_EQ(e().find("PauseBG")->getComponent<eng::ui::ScreenImage>()->colour.a, 1.0f);
  EXPECT_NEAR(e().find("PauseTitle")->transform().localPosition().y, 0.87f, 1e-3);
  EXPECT_EQ(e().find("pause_Home")->transform().localScale(), eng::Vec3(0));
  EXPECT_FALSE(GlobalVariables::g_bIsAnimationAvailable) << "taps taken again";

  ASSERT_TRUE(tap("pause_Close"));
  ASSERT_TRUE(until([&] { return state() != eGAME_STATE::PauseState; }, 30)) << "the close button pops and closes";
  EXPECT_FALSE(shown("PausePage"));
  seconds(0.3f);
  EXPECT_LT(goat.transform().position().y, goatAt.y - 0.1f) << "the goat falls on";
  int carsMoved = 0;
  const auto cars = e().findComponents<CarAIMovementController>();
  for (size_t i = 0; i < cars.size(); ++i)
    carsMoved += glm::distance(cars[i]->transform().position(), carsAt[i]) > 0.5f;
  EXPECT_GE(carsMoved, 3) << "the traffic drives on";
  EXPECT_LT(timer->mf_LevelCompleteTimer, timeLeft) << "the countdown runs on";
  EXPECT_TRUE(until([&] { return state() == eGAME_STATE::GameOverState; }, 120)) << "and the session ends now, in view";
}

// The session ends (here the countdown runs out) while the pause button is still popping: the
// ending keeps its page, with no pause page over it that would take the lost session back to play.
TEST_F(Pages, ASessionThatEndsDuringThePauseButtonsPopGetsNoPausePage) {
  startPlay();
  ASSERT_TRUE(tap("PauseButton"));
  ASSERT_EQ(state(), eGAME_STATE::PlayState) << "still popping";
  GameTimerHandler::Instance()->mf_LevelCompleteTimer = 0.001f;
  seconds(0.3f);
  EXPECT_EQ(state(), eGAME_STATE::GameOverState);
  EXPECT_FALSE(shown("PausePage"));
  EXPECT_EQ(e().time().timeScale, 1.0f);
  seconds(1);
  EXPECT_TRUE(shown("TimeOut"));
}

// Leaving through the pause page (Home, Retry) gives the next scenes running time back.
TEST_F(Pages, LeavingFromThePausePageLeavesTimeRunning) {
  for (const char* button : {"pause_Home", "pause_Retry"}) {
    SCOPED_TRACE(button);
    startPlay();
    key(eng::Key::Escape);
    seconds(1);
    ASSERT_EQ(e().time().timeScale, 0.0f);
    ASSERT_TRUE(tap(button));
    ASSERT_TRUE(until([&] { return e().sceneName() == "LoadingScene"; }, 60));
    EXPECT_EQ(e().time().timeScale, 1.0f);
    GoatMenuHandler::isRetryPress = false;
  }
}
