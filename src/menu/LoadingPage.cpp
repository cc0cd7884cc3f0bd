/*
 * Fills the progress bar across a scene change and then hands over to the new scene. start
 * launches ProgressBarHandler, which waits briefly and loads the target while the page persists.
 * update eases progress, onGui turns it into the percentage in proStatus, and update closes the
 * page once that reaches 100. Closing therefore depends on onGui running with LoadingBar[0] set.
 */
#include "menu/LoadingPage.h"

#include <cmath>

#include "menu/GoatMenuHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/render/Light.h"
#include "session/GameManager.h"
#include "session/GlobalVariables.h"
#include "ui/ScaleController.h"

namespace {
eng::InstanceSlot<LoadingPage> gLoadingPage;  // process-wide: the page outlives one scene load
}

LoadingPage* LoadingPage::Instance() { return gLoadingPage.get(); }

void LoadingPage::awake() {
  if (LoadingPage* other = gLoadingPage.get(); other && other != this) {
    engine().destroy(gameObject());
    return;
  }
  engine().dontDestroyOnLoad(gameObject());
  gLoadingPage.set(this);
}

// Clears the slot only if it holds this page, so a duplicate being destroyed does not unregister
// the surviving one.
void LoadingPage::onDestroy() { gLoadingPage.clearIf(this); }

void LoadingPage::start() {
  if (gLoadingPage.get() != this) return;  // a duplicate on its way out
  if (GameManager* gm = GameManager::Instance()) gm->isLoadingPageEnable = true;
  proStatus = 0;
  endProgress = 1;
  const int r = engine().random().range(0, 3);
  startRoutine(ProgressBarHandler(r));
}

// Needs r from 0 to 2, as waitTime has three entries. The bar pauses around the load, so that
// frame does not advance it.
eng::Routine LoadingPage::ProgressBarHandler(int r) {
  isProgressBar = true;
  co_await eng::wait(waitTime[static_cast<size_t>(r)]);
  isProgressBar = false;
  ChangeScene();
  co_await eng::wait(0);  // resumes in the next frame, once the new scene is up
  isProgressBar = true;
}

void LoadingPage::update() {
  if (!isProgressBar || closing_) return;
  // The cap prevents overshoot: a two-second frame would give 1.6 and is held to 1.
  const float factor = std::min(engine().time().deltaTime * 0.8f, 1.0f);
  progress = progress + (endProgress - progress) * factor;
  if (proStatus >= 100) CloseLoadingPage();
}

void LoadingPage::onGui(eng::ui::Canvas& canvas) {
  if (!LoadingBar[0]) return;
  // Reference canvas: 1280 x 800, origin top-left, y down; the bar keeps its shape in the
  // bottom-right corner on any screen.
  ScaleController::setCornerGUIScale(canvas);
  canvas.drawTexture({925, 720, 327, 62}, LoadingBar[0]);
  // The group's width clips the full-size fill: at progress 0.5 it shows 154.5 of 309 units.
  canvas.beginGroup({933, 729, progress * 309, 37});
  if (LoadingBar[1]) canvas.drawTexture({0, 0, 309, 37}, LoadingBar[1]);
  // Easing only creeps towards 1, so rounding is what ends it: about 0.995 already reads as 100.
  canvas.endGroup();
  // Halves go to the even neighbour (the default rounding mode).
  proStatus = static_cast<int>(std::nearbyint(progress * 100.0f));
  canvas.label({1045, 698, 100, 100}, std::to_string(proStatus) + "%", fontStyle);
}

void LoadingPage::ChangeScene() { engine().loadScene(GlobalVariables::g_sSceneToBeLoaded); }

void LoadingPage::CloseLoadingPage() {
  closing_ = true;
  RequestToLoad(GlobalVariables::g_sSceneToBeLoaded);
  engine().destroy(gameObject());
}

void LoadingPage::RequestToLoad(const std::string& level) {
  if (level == "GoatSelectionScene") {
    if (GoatMenuHandler* m = GoatMenuHandler::Instance()) m->GoatMenuScene();
  } else if (level == "Village_Theme" || level == "Village_ThemeFreeMode" || level == "City_Theme") {
    if (eng::GameObject* l = listener.get()) l->sendMessage(LoadingPageClosedMessage{});
  }
  // Lowered on closing, so a menu started afterwards opens by itself.
  if (GameManager* gm = GameManager::Instance()) gm->isLoadingPageEnable = false;
}

void LoadingPage::DisableDirectionLight() {
  if (eng::GameObject* l = dLight.get())
    if (auto* light = l->getComponent<eng::Light>()) light->setEnabled(false);
}
