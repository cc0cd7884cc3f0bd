/*
 * Each frame update() turns the distance between the car and the look-at point into pause and
 * resume calls on the car's PathMover. _isAnimating and _isPause carry the state between frames,
 * so a call is made on a change of state rather than every frame. OnCarhit() sets _isCollision,
 * which ends these decisions; nothing here clears it.
 */
#include "characters/CarAIMovementController.h"

#include "platform/core/Engine.h"
#include "platform/core/Inspector.h"
#include "platform/physics/PathMover.h"
#include "platform/tween/Tween.h"
#include "session/GameplayManager.h"

namespace {

// Without a GameplayManager the answer is false, so no hold begins or ends.
bool playerOnFoot() {
  GameplayManager* gm = GameplayManager::Instance();
  return gm && gm->mGameContoller == eGAME_CONTROLLER::Character;
}

}  // namespace

void CarAIMovementController::start() {
  if (!_lookAtTransform) _lookAtTransform = engine().find("CamLookAt");
}

void CarAIMovementController::update() {
  if (_isCollision) return;
  eng::GameObject* look = _lookAtTransform.get();
  if (!look) return;
  const float d = glm::distance(transform().position(), look->transform().position());
  dis = d;
  // Every comparison is strict: exactly 10 neither holds nor releases, exactly 50 neither
  // freezes nor wakes.
  if (_isAnimating) {
    // Whether the goat is on foot matters only near a hold or a release: asked only then.
    if (d < kHoldDistance && !_isPause && playerOnFoot()) {
      _isPause = true;
      PauseMovement();
    }
    if (dis > kHoldDistance && _isPause && playerOnFoot()) {
      _isPause = false;
      resumeMovement();
    }
    // Comes after the release: a held car suddenly 60 units away may be resumed above, but still
    // ends the frame paused.
    if (dis > kFreezeDistance) {
      PauseMovement();
      _isAnimating = false;
    }
  } else if (d < kFreezeDistance) {
    // Clearing the hold lets the next frame decide afresh: a car woken at 8 units runs for one
    // frame before it can be held.
    _isPause = false;
    resumeMovement();
    _isAnimating = true;
  }
}

void CarAIMovementController::PauseMovement() {
  if (auto* mover = getComponent<eng::PathMover>()) mover->pause();
  eng::tween::setPaused(gameObject(), true);
}

void CarAIMovementController::resumeMovement() {
  if (auto* mover = getComponent<eng::PathMover>()) mover->resume();
}

// Restarts the route instead of continuing it, and leaves _isCollision as it is.
void CarAIMovementController::EnableMovement() {
  if (auto* mover = getComponent<eng::PathMover>()) mover->startFromBeginning();
  eng::tween::setPaused(gameObject(), false);
}

void CarAIMovementController::DisableMovement() {
  if (auto* mover = getComponent<eng::PathMover>()) mover->stop();
  eng::tween::stop(gameObject());
}

void CarAIMovementController::OnCarhit() {
  _isCollision = true;
  if (GameplayManager* gm = GameplayManager::Instance()) gm->ScoringForCarAndHumanHit(true);
  DisableMovement();
}

void CarAIMovementController::inspect(eng::Inspector& out) const {
  out.field("_isCollision", _isCollision);
  out.field("dis", dis);
  out.field("_isAnimating", _isAnimating);
  out.field("_isPause", _isPause);
  out.field("_lookAtTransform", _lookAtTransform);
}
