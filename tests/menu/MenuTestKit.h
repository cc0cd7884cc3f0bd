// The menu scene for tests: loaded straight (as a run with --scene would), with helpers that wait
// for the pages to settle and walk through them by the buttons' names.
#pragma once

#include <string>

#include "menu/GoatMenuHandler.h"
#include "menu/MenuPageCameraScript.h"
#include "menu/MenuPages.h"
#include "platform/services/Services.h"
#include "platform/ui/ScreenImage.h"
#include "support/GameFixture.h"

class MenuFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GoatMenuHandler::sessionStarted = false;
    eng::AdvertService::clearRequests();
  }
  /// Writes stored values, then loads the menu scene and lets it start.
  void openMenu(std::initializer_list<std::pair<const char*, int>> prefs = {}) {
    for (const auto& [k, v] : prefs) PlayerPrefs::SetInt(k, v);
    e().loadSceneNow("GoatSelectionScene");
    tick();
  }
  GoatMenuHandler* menu() { return GoatMenuHandler::Instance(); }
  MenuPageCameraScript* camera() { return MenuPageCameraScript::Instance(); }
  eCURRENTPAGE page() { return menu() ? menu()->mCurrentPage : eCURRENTPAGE::None; }
  /// Waits until taps are accepted again.
  bool settle(int maxFrames = 900) {
    return until([] { return !GlobalVariables::g_bIsAnimationAvailable; }, maxFrames);
  }
  /// Settles, taps the named button and waits until the menu shows `next` and is still again.
  bool go(const std::string& button, eCURRENTPAGE next) {
    if (!settle() || !tap(button)) return false;
    seconds(0.2f);  // the press feedback, after which the button acts
    return until([&] { return page() == next; }, 900) && settle();
  }
  /// A press and release at a point (pixels from the bottom-left).
  void press(eng::Vec2 at) {
    e().input().touchDown(5, at);
    e().input().touchUp(5);
    tick(2);
  }
  eng::Vec2 screenCentre() { return {e().screenWidth() * 0.5f, e().screenHeight() * 0.5f}; }
  bool requested(const std::string& what) {
    for (const auto& r : eng::AdvertService::requests())
      if (r == what) return true;
    return false;
  }
  float alphaOf(const std::string& name);
  /// From the menu page to the goat page in a theme and a mode.
  bool walkToGoats(const std::string& theme, const std::string& mode) {
    return go(GlobalVariables::g_sMenu_PlayButton, eCURRENTPAGE::Theme) && go(theme, eCURRENTPAGE::Mode) &&
           go(mode, eCURRENTPAGE::GoatSelection) && until([&] { return menu()->isGoatSelectionEnable; });
  }
};

inline float MenuFixture::alphaOf(const std::string& name) {
  eng::GameObject* o = e().findIncludingInactive(name);
  auto* img = o ? o->getComponent<eng::ui::ScreenImage>() : nullptr;
  return img ? img->colour.a : -1;
}
