// The scoring rules: the score table, states that earn nothing, task and achievement counting.
#include <set>

#include "camera_input/SmoothFollowCamera.h"
#include "characters/CarAIMovementController.h"
#include "goals/TaskHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/ScreenText.h"
#include "session/GameOptions.h"
#include "session/HitFeedback.h"
#include "support/GameFixture.h"
#include "ui/ScorePopup.h"
#include "ui/SoundHandler.h"
#include "world/eOBJECT_TYPE.h"

namespace {

// Plays real sessions and checks what a hit does to the session score, the stored bank, the task
// slots and the achievement counters, and what the player sees and hears of it. Most hits are
// calls to the gameplay manager; one test drives the car into traffic instead. A session has to
// reach PlayState first, because points are earned only there, so startPlay marks the tutorial as
// done and closes the task page. Counters are read back through PlayerPrefs and slots through
// TaskHandler.
class Scoring : public GameFixture {
 protected:
  void startPlay(const std::string& mode = "timetrial") {
    PlayerPrefs::SetInt("tutorialIndex", 1);
    play("village", mode);
    // Time trial opens on the task page, where Escape acts as OK. Free roam starts in PlayState,
    // where Escape would pause the session, hence the check.
    if (state() == eGAME_STATE::TaskState) key(eng::Key::Escape);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(state(), eGAME_STATE::PlayState);
  }
  int cur(int n) { return PlayerPrefs::GetInt(PrefKeys::achievementCurrent(n)); }
  // Scores the hit as a side effect and returns its text, such as "+20".
  std::string hit(eOBJECT_TYPE t) { return gm()->getScoringValueBasedOnObjHit(t); }
};

}  // namespace

TEST_F(Scoring, EveryRowOfTheTable) {
  startPlay();
  TaskHandler* task = TaskHandler::Instance();
  // Make every slot need many hits, so no row ends the session.
  for (auto* v : {&task->mFirst, &task->mSecond, &task->mThird, &task->mFourth}) v->assign(9, 1000);
  using T = eOBJECT_TYPE;
  // A slot of -1 or an achievement of 0 means that the row makes no check there. WOODEN_BOX_1, for
  // example, expects 5 points and one step on achievement 5.
  const struct {
    T type;
    int points;
    int slot;
    int achievement;
  } rows[] = {
      {T::WOODENBOX, 5, -1, 0},
      {T::APPLE_FRUIT_BOX, 5, -1, 0},
      {T::WATERMELON_BOX, 10, -1, 0},
      {T::MANGO_BOX, 5, -1, 0},
      {T::CART, 10, 1, 0},
      {T::CART_WHEEL, 15, -1, 0},
      {T::BANANA_TREE, 10, 2, 6},
      {T::FENCE, 10, -1, 0},
      {T::GRAPES, 10, -1, 0},
      {T::PUMPKIN, 5, -1, 0},
      {T::CABBAGE, 5, -1, 0},
      {T::SUNFLOWER, 5, 3, 0},
      {T::REDFLOWER, 20, -1, 0},
      {T::WOOD, 10, -1, 0},
      {T::POT, 10, -1, 0},
      {T::FRUIT_SHOP, 20, 0, 4},
      {T::BARREL, 5, -1, 0},
      {T::WOODEN_BUCKET, 5, -1, 0},
      {T::WOODEN_BOX_1, 5, -1, 5},
      {T::WOODEN_BOX_2, 5, -1, 5},
      {T::WOODEN_BOX_3, 5, -1, 5},
      {T::CITY_MAILBOX, 15, -1, 0},
      {T::CITY_STREETSIGN_1, 5, -1, 10},
      {T::CITY_STREETSIGN_14, 5, -1, 10},
      {T::CITY_GARBAGECOLLECTOR, 10, -1, 0},
      {T::CITY_PAPERBOX, 5, -1, 0},
      {T::CITY_DUSTBIN, 10, -1, 0},
      {T::CITY_GARBAGEBAG, 5, -1, 0},
      {T::CITY_PATHBLOCKER, 5, -1, 0},
      {T::CITY_WOODENCARTE, 10, -1, 0},
      {T::CITY_BARRICADE, 5, 1, 0},
      {T::CITY_FIREHYDRANT, 5, -1, 0},
      {T::CITY_STREETLAMP, 5, 3, 0},
      {T::CITY_BICYCLE, 20, 0, 0},
      {T::CITY_TRAFFICLIGHT, 10, 2, 7},
      {T::NONE, 0, -1, 0},
  };
  for (const auto& r : rows) {
    // The totals pile up from row to row, so each check compares with values read just before the
    // hit.
    const int before = gm()->m_iCurrentScore, bank = gm()->m_iTotalScore;
    const int slotBefore = r.slot >= 0 ? task->count(r.slot) : 0;
    const int achBefore = r.achievement ? cur(r.achievement) : 0;
    // A kind without points still returns a text: NONE gives "+0".
    EXPECT_EQ(hit(r.type), "+" + std::to_string(r.points)) << objectTypeName(r.type);
    EXPECT_EQ(gm()->m_iCurrentScore, before + r.points) << objectTypeName(r.type);
    EXPECT_EQ(gm()->m_iTotalScore, bank + r.points);
    // Both totals must be in the store right after the hit, not just when the session ends.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreInGame"), gm()->m_iTotalScore);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentScoreForLevel"), gm()->m_iCurrentScore);
    if (r.slot >= 0) {
      EXPECT_EQ(task->count(r.slot), slotBefore + 1) << objectTypeName(r.type);
    }
    if (r.achievement) {
      EXPECT_EQ(cur(r.achievement), achBefore + 1) << objectTypeName(r.type);
    }
    EXPECT_EQ(cur(1), gm()->m_iCurrentScore) << "achievements 1 and 2 follow the session score";
    EXPECT_EQ(cur(2), gm()->m_iCurrentScore);
  }
}

TEST_F(Scoring, CoinBoxesPayTwentyToOneNinetyInTens) {
  startPlay();
  std::set<int> seen;
  // If the draw is even, the chance that 400 tries miss one of the 18 values is about 18 ×
  // (17/18)^400, some two in a billion.
  for (int i = 0; i < 400; ++i) {
    // substr(1) drops the plus sign, so "+190" is read as 190.
    const int v = std::stoi(hit(eOBJECT_TYPE::COIN_BOX).substr(1));
    EXPECT_EQ(v % 10, 0);
    EXPECT_GE(v, 20);
    EXPECT_LE(v, 190);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 18u) << "every value from 20 to 190 turns up";
}

TEST_F(Scoring, OnlyPlayStateEarnsButCountersStillMove) {
  startPlay();
  // The ending last: an ended session is never left.
  for (eGAME_STATE s : {eGAME_STATE::PauseState, eGAME_STATE::CameraChangeState, eGAME_STATE::AchievementAnimation,
                        eGAME_STATE::GameOverState}) {
    // Goes back to PlayState each round, so each state is entered from play and not from the state
    // before it.
    gm()->enterState(eGAME_STATE::PlayState, "test");
    ASSERT_TRUE(gm()->enterState(s, "test")) << stateName(s);
    const int fruit = TaskHandler::Instance()->count(0), ach = cur(4);
    // The text still names the points, though none are added: the score stays 0 through all the
    // rounds.
    EXPECT_EQ(hit(eOBJECT_TYPE::FRUIT_SHOP), "+20");
    EXPECT_EQ(gm()->m_iCurrentScore, 0);
    // A slot stops at its target while the achievement counter has no such stop here. With a
    // target of 1, the first round takes the slot from 0 to 1 and later rounds leave it there.
    EXPECT_EQ(TaskHandler::Instance()->count(0), fruit + (fruit < TaskHandler::Instance()->target(0) ? 1 : 0));
    EXPECT_EQ(cur(4), ach + 1);
  }
}

TEST_F(Scoring, FreeRoamMovesNoCounters) {
  startPlay("freeroam");
  hit(eOBJECT_TYPE::FRUIT_SHOP);
  hit(eOBJECT_TYPE::BANANA_TREE);
  gm()->ScoringForCarAndHumanHit(true);
  EXPECT_EQ(gm()->m_iCurrentScore, 20 + 10 + 25);
  // The same hits would move these counters in a time trial: 1 follows the score, 4 the fruit
  // shop, 6 the banana tree and 8 the car.
  for (int n : {1, 4, 6, 8}) EXPECT_EQ(cur(n), 0) << n;
}

TEST_F(Scoring, CarAndPedestrianHitsScoreWithoutTouchingTheDisplay) {
  startPlay();
  hit(eOBJECT_TYPE::WOODENBOX);
  gm()->onObjectCollided(eOBJECT_TYPE::WOODENBOX, {0, 1, 0});
  // The flag picks the victim: true is a car, with 25 points and counter 8; false is a pedestrian,
  // with 20 points and counter 9.
  gm()->ScoringForCarAndHumanHit(true);
  gm()->ScoringForCarAndHumanHit(false);
  EXPECT_EQ(gm()->m_iCurrentScore, 5 + 5 + 25 + 20);
  EXPECT_EQ(cur(8), 1);
  EXPECT_EQ(cur(9), 1);
  auto* display = gm()->GameScoreDisplay->getComponent<eng::ui::ScreenText>();
  // The display was last written at 5 + 5 = 10; the 45 points since then are only in the score,
  // which is now 55.
  EXPECT_EQ(display->text, "10") << "the display catches up at the next object hit";
  // The floating "+5" rises and fades, then removes itself.
  eng::GameObject* pop = e().find("Score");
  ASSERT_NE(pop, nullptr);
  seconds(2.2f);
  EXPECT_EQ(e().find("Score"), nullptr);
}

// Ramming a traffic car with the player's car, driven into it for real: the strongest shake, a
// crash (two one-shots on the effects source), a burst of smoke, sparks and glass, and the "+25"
// over the car.
TEST_F(Scoring, RammingATrafficCarBurstsShakesAndSoundsLikeAHit) {
  GameOptions::setCameraShake(true);
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play("city", "timetrial");
  if (state() == eGAME_STATE::TaskState) key(eng::Key::Escape);
  gm()->HandleCharacterController(eGAME_CONTROLLER::Car);
  // Waits for both conditions, since the car must be in control and the session back in PlayState
  // before a hit can earn points.
  ASSERT_TRUE(
      until([&] { return gm()->mGameController == eGAME_CONTROLLER::Car && state() == eGAME_STATE::PlayState; }, 600));
  eng::GameObject& jeep = *gm()->mg_Car;
  CarAIMovementController* traffic = nullptr;
  auto distance = [&](const CarAIMovementController* c) {
    return glm::distance(c->transform().position(), jeep.transform().position());
  };
  for (CarAIMovementController* c : e().findComponents<CarAIMovementController>())
    if (!traffic || distance(c) < distance(traffic)) traffic = c;
  ASSERT_NE(traffic, nullptr);
  // Head-on, 9 m down its lane.
  const eng::Vec3 ahead = traffic->transform().forward();
  // The jeep is placed in front of the traffic car and turned to face it, so the two close in on
  // each other. The 0.6 raises it above the height of that car's position.
  jeep.transform().setPositionAndRotation(traffic->transform().position() + ahead * 9.0f + eng::Vec3(0, 0.6f, 0),
                                          eng::lookRotation(-ahead));
  tick(2);
  eng::AudioSource* effects = SoundHandler::Instance()->mAudioSource.get();
  ASSERT_NE(effects, nullptr);
  // The source may have played one-shots before, so the crash is measured as a gain over this
  // count.
  const int sounds = effects->oneShotCount();
  e().input().key(eng::Key::W, true);
  ASSERT_TRUE(until([&] { return traffic->_isCollision; }, 240)) << "driven into it";
  e().input().key(eng::Key::W, false);
  tick(1);
  EXPECT_TRUE(gm()->CameraObjScript->shaking());
  EXPECT_GE(effects->oneShotCount(), sounds + 2) << "a thump and bent metal";
  eng::GameObject* burst = e().find(HitFeedback::kRamBurstTemplate);
  ASSERT_NE(burst, nullptr);
  EXPECT_LT(glm::distance(burst->transform().position(), traffic->transform().position()), 4.0f) << "where they met";
  std::vector<eng::ParticleBurst*> parts;
  burst->getComponentsInChildren(parts);
  // The burst consists of several emitters under one object, so the live particles are summed; no
  // single emitter has to reach 50.
  int alive = 0;
  for (eng::ParticleBurst* b : parts) alive += b->aliveCount();
  EXPECT_GT(alive, 50);
  eng::GameObject* score = e().find("Score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->getComponent<ScorePopup>()->text(), "+25");
}

TEST_F(Scoring, TheFourthSlotWinsBeforeItsPoints) {
  startPlay();
  TaskHandler* task = TaskHandler::Instance();
  // Task 0: one fruit shop, one cart, one banana tree, two sunflowers.
  for (eOBJECT_TYPE t :
       {eOBJECT_TYPE::FRUIT_SHOP, eOBJECT_TYPE::CART, eOBJECT_TYPE::BANANA_TREE, eOBJECT_TYPE::SUNFLOWER})
    hit(t);
  // One hit fills each of the first three slots. The fourth has 1 of its 2 sunflowers, so its flag
  // stays "0".
  EXPECT_EQ(task->TASK, (std::vector<std::string>{"1", "1", "1", "0"}));
  EXPECT_EQ(PlayerPrefs::GetInt("LevelDone"), 1);
  hit(eOBJECT_TYPE::FRUIT_SHOP);
  EXPECT_EQ(task->count(0), 1) << "a done slot no longer counts";
  // Read after the earlier hits, so that the comparison covers the second sunflower alone.
  const int before = gm()->m_iCurrentScore;
  // This hit fills the last slot, and the win is set off inside the scoring call before the points
  // are added. By then the session has left PlayState, so the 5 points are dropped.
  hit(eOBJECT_TYPE::SUNFLOWER);
  EXPECT_EQ(state(), eGAME_STATE::GameWinState);
  EXPECT_EQ(gm()->m_iCurrentScore, before) << "the winning hit earns nothing";
  // Just past the 1.5 seconds that the win page takes to appear.
  seconds(1.6f);
  EXPECT_TRUE(shown("LevelComplete"));
}

// A smashed object shakes the gameplay camera and leaves a burst of dust and splinters where it
// was hit; with camera shake turned off in the options the burst still comes, the shake does not.
TEST_F(Scoring, HitShakesTheCameraUnlessTurnedOffAndBurstsDust) {
  for (const bool shakeOn : {true, false}) {
    SCOPED_TRACE(shakeOn ? "shake on" : "shake off");
    GameOptions::setCameraShake(shakeOn);
    startPlay();
    SmoothFollowCamera* cam = gm()->CameraObjScript.get();
    ASSERT_NE(cam, nullptr);
    tick(30);
    gm()->onObjectCollided(eOBJECT_TYPE::FRUIT_SHOP, {1, 1, 1});
    tick(1);
    EXPECT_EQ(cam->shaking(), shakeOn);
    // The live burst carries its template's name, so the same lookup finds it now and returns null
    // once it is gone.
    eng::GameObject* burst = e().find(HitFeedback::kBurstTemplate);
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->getComponent<eng::ParticleBurst>()->aliveCount(), 0);
    tick(30);
    EXPECT_FALSE(cam->shaking()) << "short";
    // With these, 91 frames have passed since the hit (1 + 30 + 60), by which time the burst must
    // have removed itself.
    tick(60);
    EXPECT_EQ(e().find(HitFeedback::kBurstTemplate), nullptr) << "gone once settled";
  }
}

TEST_F(Scoring, BankAndCountersStopAtTheTopInsteadOfWrapping) {
  // A bank and counters a hit away from the largest int: every way of scoring holds them there.
  const int top = INT32_MAX;
  // The achievement is the counter that this way of scoring moves; pedestrian and goat share
  // number 9.
  const struct {
    const char* what;
    std::function<void(GameplayManager&)> score;
    int achievement;
  } ways[] = {
      {"object", [](GameplayManager& g) { g.getScoringValueBasedOnObjHit(eOBJECT_TYPE::FRUIT_SHOP); }, 4},
      {"car", [](GameplayManager& g) { g.ScoringForCarAndHumanHit(true); }, 8},
      {"pedestrian", [](GameplayManager& g) { g.ScoringForCarAndHumanHit(false); }, 9},
      {"goat", [](GameplayManager& g) { g.ScoringForGoatCollision(); }, 9},
  };
  startPlay();
  for (const auto& w : ways) {
    // Leaves room for 3 points while the smallest of these hits pays 20, so a plain sum would
    // overflow. The values are set anew each round because the round before left them at the top.
    PlayerPrefs::SetInt(PrefKeys::TotalScoreInGame, top - 3);  // scoring adds to the bank as stored
    gm()->m_iCurrentScore = top - 3;
    // This counter starts at the limit itself because a hit moves it by one; from top - 3 it would
    // not get there.
    PlayerPrefs::SetInt(PrefKeys::achievementCurrent(w.achievement), top);
    w.score(*gm());
    EXPECT_EQ(gm()->m_iTotalScore, top) << w.what;
    EXPECT_EQ(gm()->m_iCurrentScore, top) << w.what;
    EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreInGame"), top) << w.what;
    EXPECT_EQ(cur(w.achievement), top) << w.what;
  }
  // The lower end holds as well: the plain sum would lie 4 below the smallest int.
  EXPECT_EQ(saturatingAdd(INT32_MIN + 1, -5), INT32_MIN);
}
