// Scoring: applies the scoring rules (session/ScoringRules.h) to a hit or a knock-down: its sound,
// task and achievement counting, the stored scores and the floating "+N".
#include <cmath>

#include "goals/TaskHandler.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenText.h"
#include "session/GameplayManager.h"
#include "session/HitFeedback.h"
#include "session/PlayerPrefs.h"
#include "session/ScoringRules.h"
#include "ui/ScorePopup.h"
#include "ui/SoundHandler.h"

namespace {

using ScoringRules::HitSound;
using ScoringRules::scoreRow;
using ScoringRules::ScoreRow;

void playHitSound(HitSound s) {
  SoundHandler* h = SoundHandler::Instance();
  if (!h) return;
  switch (s) {
    case HitSound::Steel:
      h->PlayHitSteel();
      break;
    case HitSound::Box:
      h->PlayHitBox();
      break;
    case HitSound::Wood:
      h->PlayHitWood();
      break;
    case HitSound::TrafficLight:
      h->PlayHitTrafficLight();
      break;
    case HitSound::None:
      break;
  }
}

// A stored flag of 0 means not yet unlocked. Callers check this first, so progress stops changing
// once the achievement is won.
bool locked(int achievement) { return PlayerPrefs::GetInt(PrefKeys::achievementBool(achievement)) == 0; }

void advanceAchievement(int achievement) {
  const std::string key = PrefKeys::achievementCurrent(achievement);
  PlayerPrefs::SetInt(key, saturatingAdd(PlayerPrefs::GetInt(key), 1));
}

}  // namespace

int GameplayManager::pointsFor(eOBJECT_TYPE type) { return ScoringRules::pointsFor(type); }

// Writes both members as they stand, so m_iTotalScore must be brought up to date beforehand, as
// addPoints does.
void GameplayManager::storeScores() {
  PlayerPrefs::SetInt(PrefKeys::TotalScoreInGame, m_iTotalScore);
  PlayerPrefs::SetInt(PrefKeys::CurrentScoreForLevel, m_iCurrentScore);
}

// With a level score of 40 and a stored total of 1000, a value of 15 gives 55 and 1015. Both sums
// saturate instead of overflowing.
void GameplayManager::addPoints(int value) {
  m_iCurrentScore = saturatingAdd(m_iCurrentScore, value);
  // From the store, not the copy read at the start: the store may have read its file since (it was
  // locked or out of reach then) and joined what the file held with what was earned here.
  m_iTotalScore = saturatingAdd(PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame), value);
  storeScores();
}

// Achievements 1 and 2 follow the level score: their progress is overwritten, not counted up. Call
// it after addPoints, or it stores the score from before the hit.
void GameplayManager::updateScoreAchievements() {
  for (int n : {1, 2})
    if (locked(n)) PlayerPrefs::SetInt(PrefKeys::achievementCurrent(n), m_iCurrentScore);
}

// More than a getter: each call plays the sound, advances the task and the achievement and adds
// the points, so call it exactly once per hit. The "+N" text is returned even when the state earns
// no points.
std::string GameplayManager::getScoringValueBasedOnObjHit(eOBJECT_TYPE type) {
  const ScoreRow row = scoreRow(type);
  playHitSound(row.sound);

  if (isTimeTrial() && row.taskSlot >= 0) {
    TaskHandler* t = TaskHandler::Instance();
    // Only a task still marked "0" is counted. The size check guards against a slot beyond the
    // loaded tasks; a negative slot, meaning no task, was ruled out above.
    if (t && row.taskSlot < static_cast<int>(t->TASK.size()) && t->TASK[row.taskSlot] == "0") {
      const int count = ++t->countRef(row.taskSlot);
      SetToTaskHandler(row.taskSlot, count, t->target(row.taskSlot));
    }
  }

  float value = static_cast<float>(row.points);
  // The drawn value replaces the row's points for both text and score, while the smash strength in
  // onObjectCollided still uses the row's.
  if (type == eOBJECT_TYPE::COIN_BOX)
    value = static_cast<float>(ScoringRules::coinBoxPoints(engine().random().range(2, 20)));

  if (isTimeTrial() && row.achievement > 0 && locked(row.achievement)) advanceAchievement(row.achievement);

  const int points = static_cast<int>(std::trunc(value));
  std::string text = "+" + std::to_string(points);
  if (ScoringRules::earnsPoints(mGameState)) addPoints(points);
  if (isTimeTrial()) updateScoreAchievements();
  return text;
}

void GameplayManager::onObjectCollided(eOBJECT_TYPE type, eng::Vec3 pos) {
  HitFeedback::smash(engine(), pos, HitFeedback::strengthOfPoints(scoreRow(type).points));
  // Without the text prototype the hit ends here with the smash alone, since scoring happens
  // further down.
  if (!_3DScoringText) return;
  eng::GameObject& score = engine().instantiate(*_3DScoringText);
  score.setName("Score");
  score.transform().setPosition(pos);
  if (eng::Camera* cam = eng::Camera::main()) score.transform().lookAt(cam->transform().position());
  const std::string text = getScoringValueBasedOnObjHit(type);
  if (auto* p = score.getComponent<ScorePopup>()) p->setText(text);
  namespace tw = eng::tween;
  tw::moveBy(score, {0, 1, 0}, {.time = 1, .ease = tw::Ease::linear});
  // The fade ends two seconds later, when the text or this manager may be gone, so the callback
  // holds refs and checks them instead of raw pointers. The text rises for the first second only.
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

// The position matters only to the floating text: without one the shake, the achievement and the
// points still follow. Points are added before the score achievements are updated, so those see
// the new score.
void GameplayManager::scoreKnockDown(Session::KnockDown what, std::optional<eng::Vec3> at) {
  const ScoringRules::KnockDownRow row = ScoringRules::knockDownRow(what);
  HitFeedback::shake(engine(), HitFeedback::strengthOfPoints(row.points));
  if (at && _3DScoringText) ScorePopup::spawn(engine(), *_3DScoringText, *at, "+" + std::to_string(row.points));
  if (isTimeTrial() && locked(row.achievement)) advanceAchievement(row.achievement);
  if (ScoringRules::earnsPoints(mGameState)) addPoints(row.points);
  if (isTimeTrial()) updateScoreAchievements();
}

void GameplayManager::ScoringForCarAndHumanHit(bool isCar, std::optional<eng::Vec3> at) {
  scoreKnockDown(isCar ? Session::KnockDown::Car : Session::KnockDown::Human, at);
}

void GameplayManager::ScoringForGoatCollision() { scoreKnockDown(Session::KnockDown::Goat); }
