// The session interface, answered by the running gameplay scene's controller.
#include "session/Session.h"

#include "session/GameplayManager.h"

namespace Session {

namespace {
GameplayManager* gm() { return GameplayManager::Instance(); }
}  // namespace

bool inGameplay() { return gm() != nullptr; }

// With no gameplay scene the tutorial counts as complete, so it holds nothing back there.
bool tutorialComplete() {
  const GameplayManager* g = gm();
  return !g || g->IsTutorialComplete();
}

// The changing flag is needed beside the controller test: during the 0.4 second boarding jump the
// controller still reads Character, and a second touch would start another boarding.
bool mayBoard() {
  const GameplayManager* g = gm();
  return g && g->state() == eGAME_STATE::PlayState && g->mGameController == eGAME_CONTROLLER::Character &&
         !g->_bChangingController;
}

// Any value other than Character or Car is answered with the bike.
eng::GameObject* vehicle(eGAME_CONTROLLER which) {
  const GameplayManager* g = gm();
  if (!g || which == eGAME_CONTROLLER::Character) return nullptr;
  return (which == eGAME_CONTROLLER::Car ? g->mg_Car : g->mg_Bike).get();
}

// Zero also stands for no gameplay scene; inGameplay tells the two apart.
float secondsLeft() {
  const GameplayManager* g = gm();
  return g ? g->levelCompleteTimer : 0.0f;
}

void reportHit(eOBJECT_TYPE kind, eng::Vec3 at) {
  if (GameplayManager* g = gm()) g->onObjectCollided(kind, at);
}

// The position is passed on for cars and people only; a goat's knock-down is scored without it.
void reportKnockDown(KnockDown what, std::optional<eng::Vec3> at) {
  GameplayManager* g = gm();
  if (!g) return;
  switch (what) {
    case KnockDown::Car:
      g->ScoringForCarAndHumanHit(true, at);
      break;
    case KnockDown::Human:
      g->ScoringForCarAndHumanHit(false, at);
      break;
    case KnockDown::Goat:
      g->ScoringForGoatCollision();
      break;
  }
}

// Any ending other than GameWinState is taken as game over.
bool end(eGAME_STATE ending, const char* why) {
  GameplayManager* g = gm();
  if (!g) return false;
  if (ending == eGAME_STATE::GameWinState) return g->SetToGameWin(why);
  return g->SetToGameOver(why);
}

// The click handler takes no argument, so the tag has to be stored before it is called.
void press(const std::string& tag) {
  GameplayManager* g = gm();
  if (!g) return;
  g->_sButtonClickTag = tag;
  g->ButtonClickAnimationComplete();
}

void startPlayFromTask() {
  if (GameplayManager* g = gm()) g->InGameUIEnable();
}

void showTutorialStep(int step) {
  if (GameplayManager* g = gm()) g->SetToAnimation(step);
}

eng::GameObject* tutorialHint() {
  const GameplayManager* g = gm();
  return g ? g->TutorialText.get() : nullptr;
}

// Slots 0 to 3 map to entries 4 to 7 of the text list; slot 2, for example, needs a list of at
// least seven.
eng::GameObject* taskProgressText(int slot) {
  const GameplayManager* g = gm();
  if (!g || slot < 0 || slot > 3 || 4 + slot >= static_cast<int>(g->UIGUIText.size())) return nullptr;
  return g->UIGUIText[4 + slot].get();
}

}  // namespace Session
