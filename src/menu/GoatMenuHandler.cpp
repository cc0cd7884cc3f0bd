#include "menu/GoatMenuHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/Inspector.h"
#include "platform/core/Singleton.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenImage.h"
#include "session/GlobalVariables.h"
#include "ui/SoundHandler.h"

GoatMenuHandler* GoatMenuHandler::Instance() { return eng::lazyInstance<GoatMenuHandler>(); }

void GoatMenuHandler::GoatMenuScene() {
  mCurrentPage = isRetryPress ? eCURRENTPAGE::ThemeSelection : eCURRENTPAGE::Menu;
  eng::log(std::string("menu: flow started at ") + (isRetryPress ? "theme selection" : "the menu page"));
  isRetryPress = false;
  if (eng::GameObject* play = mg_PlayButton.get()) play->setActive(true);
}

void GoatMenuHandler::update() {
  eng::GameObject* play = mg_PlayButton.get();
  if (!play || !play->activeInHierarchy()) return;
  const eng::Input& in = engine().input();
  auto* img = play->getComponent<eng::ui::ScreenImage>();
  if (!in.mouseButtonDown(0) || !img || !img->hitTest(in.mousePosition())) return;
  if (SoundHandler* s = SoundHandler::Instance()) s->PlayButtonClick();
  GlobalVariables::mGamePlayMode = eGAMEPLAY_MODE::TIMETRAIL;
  GlobalVariables::mGameTheme = eGAME_THEME::VILLAGE;
  GlobalVariables::g_sSceneToBeLoaded = "Village_Theme";
  GlobalVariables::g_bIsAnimationAvaliable = false;
  play->setActive(false);
  engine().loadScene("LoadingScene");
}

void GoatMenuHandler::inspect(eng::Inspector& out) const {
  out.field("mCurrentPage", static_cast<int>(mCurrentPage));
  out.field("isRetryPress", isRetryPress);
}
