// What the rest of the game asks of the running session and reports to it: the state, who the
// player steers, the vehicles, the hits and knock-downs that score, the endings, and the page
// buttons' actions. The gameplay scene's controller answers; outside a gameplay scene every query
// answers as for no session and every report does nothing. The world, the characters, the goals,
// the pages and the cameras include this, not the controller's own header.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "session/eGAME_STATE.h"
#include "world/eOBJECT_TYPE.h"

namespace eng {
class GameObject;
}

namespace Session {

/// A gameplay scene's session is running (its controller exists).
bool inGameplay();
/// The session state (InitialState outside a gameplay scene).
inline eGAME_STATE state() { return currentGameState(); }
/// Who the player steers (Character outside a gameplay scene).
inline eGAME_CONTROLLER controller() { return currentGameController(); }
/// The tutorial has been completed once (stored "tutorialIndex"); true outside a gameplay scene.
bool tutorialComplete();
/// The player may board a vehicle now: in play, on foot, no boarding under way.
bool mayBoard();
/// The scene's car or bike (null for Character, or when the scene has none).
eng::GameObject* vehicle(eGAME_CONTROLLER which);
/// Seconds left on the time-trial countdown, as last copied in play.
float secondsLeft();

/// A smashable object's first hit at `at`: its points, sound, task and achievement counting, "+N".
void reportHit(eOBJECT_TYPE kind, eng::Vec3 at);
enum class KnockDown { Car, Human, Goat };
/// A traffic car, a person or a rival goat knocked down by the player; with `at`, its "+N" shows there.
void reportKnockDown(KnockDown what, std::optional<eng::Vec3> at = std::nullopt);
/// Ends the session as lost (GameOverState) or won (GameWinState) for `why` (logged). The first
/// ending wins: false when the session had already ended (or there is none).
bool end(eGAME_STATE ending, const char* why);

/// A page button's or back key's action by click tag ("RetryButton", "GamePlayHome", ...), as the
/// end of its press animation runs it.
void press(const std::string& tag);

// The task panel and the task page drive the tutorial and the start of play.
/// The task page's OK: play begins.
void startPlayFromTask();
/// Shows tutorial step `step` (nothing once the tutorial is complete).
void showTutorialStep(int step);
/// The tutorial's hint image.
eng::GameObject* tutorialHint();
/// The live progress text of task slot 0-3.
eng::GameObject* taskProgressText(int slot);

}  // namespace Session
