/*
 * Runs the delay as a coroutine, so frames continue until the scene is loaded.
 */
#include "menu/AutoLoadMenuScene.h"

#include "platform/core/Engine.h"

void AutoLoadMenuScene::start() { startRoutine(LoadMenuScene(12)); }

eng::Routine AutoLoadMenuScene::LoadMenuScene(float seconds) {
  co_await eng::wait(seconds);
  engine().loadScene("GoatSelectionScene");
}
