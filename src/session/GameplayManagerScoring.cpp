// The scoring rules: what a hit is worth, its sound, task and achievement counting, the stored
// scores and the floating "+N".
#include <cmath>

#include "goals/TaskHandler.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenText.h"
#include "session/GameplayManager.h"
#include "session/HitFeedback.h"
#include "session/PlayerPrefs.h"
#include "ui/ScorePopup.h"
#include "ui/SoundHandler.h"

namespace {

enum class HitSound { None, Steel, Box, Wood, TrafficLight };

struct ScoreRow {
  int points;
  HitSound sound;
  int taskSlot;     // -1: none
  int achievement;  // 0: none
};

ScoreRow scoreRow(eOBJECT_TYPE type) {
  using T = eOBJECT_TYPE;
  using S = HitSound;
  const int t = static_cast<int>(type);
  if (t >= static_cast<int>(T::CITY_STREETSIGN_1) && t <= static_cast<int>(T::CITY_STREETSIGN_14))
    return {5, S::Steel, -1, 10};
  switch (type) {
    case T::WOODENBOX: return {5, S::Box, -1, 0};
    case T::APPLE_FRUIT_BOX: return {5, S::Steel, -1, 0};
    case T::WATERMELON_BOX: return {10, S::Steel, -1, 0};
    case T::MANGO_BOX: return {5, S::Steel, -1, 0};
    case T::CART: return {10, S::Wood, 1, 0};
    case T::CART_WHEEL: return {15, S::Wood, -1, 0};
    case T::BANANA_TREE: return {10, S::Wood, 2, 6};
    case T::FENCE: return {10, S::TrafficLight, -1, 0};
    case T::GRAPES: return {10, S::Steel, -1, 0};
    case T::PUMPKIN: return {5, S::Steel, -1, 0};
    case T::CABBAGE: return {5, S::Steel, -1, 0};
    case T::SUNFLOWER: return {5, S::Steel, 3, 0};
    case T::REDFLOWER: return {20, S::Steel, -1, 0};
    case T::WOOD: return {10, S::Wood, -1, 0};
    case T::POT: return {10, S::Steel, -1, 0};
    case T::FRUIT_SHOP: return {20, S::Box, 0, 4};
    case T::BARREL: return {5, S::Wood, -1, 0};
    case T::WOODEN_BUCKET: return {5, S::TrafficLight, -1, 0};
    case T::WOODEN_BOX_1:
    case T::WOODEN_BOX_2:
    case T::WOODEN_BOX_3: return {5, S::TrafficLight, -1, 5};
    case T::COIN_BOX: return {10, S::Box, -1, 0};
    case T::CITY_MAILBOX: return {15, S::Box, -1, 0};
    case T::CITY_GARBBAGECOLLECTOR: return {10, S::Box, -1, 0};
    case T::CITY_PAPERBOX: return {5, S::Box, -1, 0};
    case T::CITY_DUSTBIN: return {10, S::Box, -1, 0};
    case T::CITY_GARBBAGEBAG: return {5, S::Wood, -1, 0};
    case T::CITY_PATHBLOCKER: return {5, S::Box, -1, 0};
    case T::CITY_WOODENCARTE: return {10, S::Wood, -1, 0};
    case T::CITY_BARRICADE: return {5, S::Wood, 1, 0};
    case T::CITY_FIREHYDRANT: return {5, S::Box, -1, 0};
    case T::CITY_STREETLAMP: return {5, S::Steel, 3, 0};
    case T::CITY_BICYCLE: return {20, S::Steel, 0, 0};
    case T::CITY_TRAFFICLIGHT: return {10, S::TrafficLight, 2, 7};
    default: return {0, S::None, -1, 0};
  }
}

void playHitSound(HitSound s) {
  SoundHandler* h = SoundHandler::Instance();
  if (!h) return;
  switch (s) {
    case HitSound::Steel: h->PlayHitSteel(); break;
    case HitSound::Box: h->PlayHitBox(); break;
    case HitSound::Wood: h->PlayHitWood(); break;
    case HitSound::TrafficLight: h->PlayHitTRafficLight(); break;
    case HitSound::None: break;
  }
}

bool locked(int achievement) { return PlayerPrefs::GetInt(PrefKeys::achievementBool(achievement)) == 0; }

void advanceAchievement(int achievement) {
  const std::string key = PrefKeys::achievementCurrent(achievement);
  PlayerPrefs::SetInt(key, saturatingAdd(PlayerPrefs::GetInt(key), 1));
}

}  // namespace

int GameplayManager::pointsFor(eOBJECT_TYPE type) {
  return type == eOBJECT_TYPE::COIN_BOX ? -1 : scoreRow(type).points;
}

void GameplayManager::storeScores() {
  PlayerPrefs::SetInt(PrefKeys::TotalScoreInGame, m_iTotalScore);
  PlayerPrefs::SetInt(PrefKeys::CurrentScoreForLevel, m_iCurrentScore);
}

void GameplayManager::addPoints(int value) {
  m_iCurrentScore = saturatingAdd(m_iCurrentScore, value);
  m_iTotalScore = saturatingAdd(m_iTotalScore, value);
  storeScores();
}

void GameplayManager::updateScoreAchievements() {
  for (int n : {1, 2})
    if (locked(n)) PlayerPrefs::SetInt(PrefKeys::achievementCurrent(n), m_iCurrentScore);
}

std::string GameplayManager::getScoringValueBasedOnObjHit(eOBJECT_TYPE type) {
  const ScoreRow row = scoreRow(type);
  playHitSound(row.sound);

  if (isTimeTrial() && row.taskSlot >= 0) {
    TaskHandler* t = TaskHandler::Instance();
    if (t && row.taskSlot < static_cast<int>(t->TASK.size()) && t->TASK[row.taskSlot] == "0") {
      const int count = ++t->countRef(row.taskSlot);
      SetToTaskHandler(row.taskSlot, count, t->target(row.taskSlot));
    }
  }

  float value = static_cast<float>(row.points);
  if (type == eOBJECT_TYPE::COIN_BOX) value = static_cast<float>(engine().random().range(2, 20) * 10);

  if (isTimeTrial() && row.achievement > 0 && locked(row.achievement)) advanceAchievement(row.achievement);

  const int points = static_cast<int>(std::trunc(value));
  std::string text = "+" + std::to_string(points);
  if (mGameState == eGAME_STATE::PlayState) addPoints(points);
  if (isTimeTrial()) updateScoreAchievements();
  return text;
}

void GameplayManager::onObjectCollided(eOBJECT_TYPE type, eng::Vec3 pos) {
  HitFeedback::smash(engine(), pos, HitFeedback::strengthOfPoints(scoreRow(type).points));
  if (!_3DScoringText) return;
  eng::GameObject& score = engine().instantiate(*_3DScoringText);
  score.setName("Score");
  score.transform().setPosition(pos);
  if (eng::Camera* cam = eng::Camera::main()) score.transform().lookAt(cam->transform().position());
  const std::string text = getScoringValueBasedOnObjHit(type);
  if (auto* p = score.getComponent<ScorePopup>()) p->setText(text);
  namespace tw = eng::tween;
  tw::moveBy(score, {0, 1, 0}, {.time = 1, .ease = tw::Ease::linear});
  eng::ObjectRef scoreRef = score;
  eng::Ref<GameplayManager> self(this);
  tw::fadeTo(score, 0, {.time = 2, .ease = tw::Ease::linear, .onComplete = [self, scoreRef] {
                          if (GameplayManager* g = self.get()) g->destroyScoreObj(scoreRef);
                        }});
  if (eng::GameObject* d = GameScoreDisplay.get())
    if (auto* t = d->getComponent<eng::ui::ScreenText>()) t->text = std::to_string(m_iCurrentScore);
}

void GameplayManager::destroyScoreObj(eng::ObjectRef obj) {
  if (eng::GameObject* o = obj.get()) engine().destroy(*o);
}

void GameplayManager::ScoringForCarAndHumanHit(bool isCar, std::optional<eng::Vec3> at) {
  const int value = isCar ? 25 : 20;
  const int achievement = isCar ? 8 : 9;
  HitFeedback::shake(engine(), HitFeedback::strengthOfPoints(value));
  if (at && _3DScoringText) ScorePopup::spawn(engine(), *_3DScoringText, *at, "+" + std::to_string(value));
  if (isTimeTrial() && locked(achievement)) advanceAchievement(achievement);
  if (mGameState == eGAME_STATE::PlayState) addPoints(value);
  if (isTimeTrial()) updateScoreAchievements();
}

void GameplayManager::ScoringForGoatCollsion() {
  HitFeedback::shake(engine(), HitFeedback::strengthOfPoints(20));
  if (isTimeTrial() && locked(9)) advanceAchievement(9);
  if (mGameState == eGAME_STATE::PlayState) addPoints(20);
  if (isTimeTrial()) updateScoreAchievements();
}
