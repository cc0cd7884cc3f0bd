/*
 * Drives the menu from tap to session start. InputHandler finds the tapped button, and accept
 * stores its tag in _sbuttonClicked and starts the click animation. When that ends,
 * ButtonClickAnimationComplete reads the tag, turns the camera and starts the current page's exit.
 * The page-close callbacks read the same tag again to pick the next page, so it must stay
 * unchanged until that page is up. Theme and mode are kept in GlobalVariables, where ChangeScene
 * reads them to pick the scene; PlayerPrefs keeps unlocks, points and the session count.
 * InputHandler drops taps while g_bIsAnimationAvailable is true.
 */
#include "menu/GoatMenuHandler.h"

#include "menu/LoadingPage.h"
#include "menu/MenuPageCameraScript.h"
#include "menu/MenuPages.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GameManager.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"
#include "ui/SoundHandler.h"

using eng::GameObject;
using eng::ObjectRef;
using GV = GlobalVariables;

GoatMenuHandler* GoatMenuHandler::Instance() { return eng::lazyInstance<GoatMenuHandler>(); }

namespace {
// Yields null both for an unset object and for an object without the component, so callers test
// the result and a scene may leave a page out.
template <class T>
T* pageOf(const ObjectRef& o) {
  GameObject* g = o.get();
  return g ? g->getComponent<T>() : nullptr;
}
}  // namespace

MenuButtonsHandler* GoatMenuHandler::menuButtons() const { return pageOf<MenuButtonsHandler>(mg_MenuButtons); }
SettingsPageHandler* GoatMenuHandler::settingsPage() const { return pageOf<SettingsPageHandler>(mg_Settings); }
ThemeSelectionHandler* GoatMenuHandler::themePage() const { return pageOf<ThemeSelectionHandler>(mg_ThemeSelection); }
ModeSelectionHandler* GoatMenuHandler::modePage() const { return pageOf<ModeSelectionHandler>(mg_ModeSelection); }
GoatSelectionHandler* GoatMenuHandler::goatPage() const { return pageOf<GoatSelectionHandler>(mg_GoatSelection); }

void GoatMenuHandler::start() {
  GameManager* gm = GameManager::Instance();
  // While the loading page still covers the scene the menu does not open here;
  // LoadingPage::RequestToLoad calls GoatMenuScene when the page closes, so the opening does not
  // play unseen behind it.
  if (!gm || !gm->isLoadingPageEnable) GoatMenuScene();
  if (LoadingPage* page = LoadingPage::Instance()) page->DisableDirectionLight();
}

// Opens the menu, either from start or from the closing loading page. Preferences come first
// because update and InputHandler depend on FreeModePurchased.
void GoatMenuHandler::GoatMenuScene() {
  SetDefaultPlayerPref();
  // Without a camera script no movement is requested, so the flag is lowered here; left raised, it
  // would make InputHandler ignore the taps.
  if (MenuPageCameraScript* cam = MenuPageCameraScript::Instance())
    cam->RequestToCameraMovement();
  else
    GV::g_bIsAnimationAvailable = false;
  if (isRetryPress) {
    // After Retry the menu page is skipped: the camera gets the same turn as for the Play button,
    // and moveToThemeSelectionPage clears isRetryPress.
    turnCamera({0, 30, 0}, eCURRENTPAGE::Theme);
    moveToThemeSelectionPage();
  } else {
    mCurrentPage = eCURRENTPAGE::Menu;
    showPage(mg_MenuButtons);
  }
  // For these five seconds a tap in the central box can still hurry the menu's first appearance;
  // afterwards stopTweenForMenu acts only during the camera's opening flight.
  invoke("disableStartAniamtion", 5, [this] { disableStartAnimation(); });
  countSessionAndMaybeAskForRating();
}

// Counts one session per start made by ChangeScene. With 2 stored, the next return makes 3, and 3
// % 3 == 0 asks for a rating; 4 and 5 pass silently, and 6 asks again unless RateUsDone is set.
void GoatMenuHandler::countSessionAndMaybeAskForRating() {
  if (!sessionStarted) return;
  // Cleared before anything else so that opening the menu again without playing does not count the
  // same session twice.
  sessionStarted = false;
  const int played = PlayerPrefs::GetInt(kSessionsPlayedKey) + 1;
  PlayerPrefs::SetInt(kSessionsPlayedKey, played);
  if (PlayerPrefs::GetInt(PrefKeys::RateUsDone) != 0 || played % kSessionsBetweenRatingRequests != 0) return;
  // Once the page in front has come in, so the request does not cover its entry.
  invoke("showRatingRequest", 2.0f, [this] {
    // The pop-up state is tested when the delay ends, not when it is set, since another pop-up may
    // have opened in those two seconds.
    if (GameObject* p = mg_RateUsPopUp.get(); p && !p->activeSelf() && !isPopUpEnable) p->setActive(true);
  });
}

void GoatMenuHandler::disableStartAnimation() { IsStartAnimation = false; }

// Fills in the first-run values once, then loads what the menu keeps in memory. IsPlayerPrefs is
// the marker: when it is nonzero the defaults are skipped.
void GoatMenuHandler::SetDefaultPlayerPref() {
  if (PlayerPrefs::GetInt(PrefKeys::IsPlayerPrefs) == 0) {
    // A value already stored (a session played straight from the command line before the menu
    // ever opened) is progress: the defaults fill in only what is missing.
    const auto byDefault = [](const char* key, int value) {
      if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
    };
    byDefault(PrefKeys::tutorialIndex, 0);
    byDefault(PrefKeys::TotalScoreInGame, 0);
    // One goat is enabled from the beginning, which is what lets goat 1 pass the check in
    // ChangeScene on a first run.
    byDefault(PrefKeys::TotalGoatEnabled, 1);
    byDefault(PrefKeys::FreeModePurchased, 0);
    PlayerPrefs::SetInt(PrefKeys::IsPlayerPrefs, 1);
  }
  GetPlayerPref();
}

void GoatMenuHandler::GetPlayerPref() {
  FreeModePurchased = PlayerPrefs::GetInt(PrefKeys::FreeModePurchased);
  // Goat selection starts locked: InputHandler does not call ChangeScene from a tap until this
  // flag is true.
  isGoatSelectionEnable = false;
}

void GoatMenuHandler::update() {
  const eng::Input& in = engine().input();
  // Touch takes precedence over the mouse, and only the Began phase of the first touch counts, so
  // holding or dragging a finger does not repeat the tap.
  if (in.touchCount() > 0) {
    const eng::Touch& first = in.touch(0);
    if (first.phase == eng::TouchPhase::Began) InputHandler(first.position);
  } else if (in.mouseButtonDown(0)) {
    InputHandler(in.mousePosition());
  }
  if (GameObject* fr = mg_FreeRoam.get())
    if (auto* img = fr->getComponent<eng::ui::ScreenImage>())
      img->colour = {0.5f, 0.5f, 0.5f, FreeModePurchased != 0 ? 0.8f : 0.3f};
}

// A button counts only when it is active in the hierarchy and its image is enabled. This lets
// InputHandler keep the buttons of different pages in one table, as those on hidden pages cannot
// match.
bool GoatMenuHandler::hit(const ObjectRef& button, eng::Vec2 position) const {
  GameObject* b = button.get();
  if (!b || !b->activeInHierarchy()) return false;
  auto* img = b->getComponent<eng::ui::ScreenImage>();
  return img && img->isActiveAndEnabled() && img->screenRect().contains(position);
}

void GoatMenuHandler::clickSound() const {
  if (SoundHandler* s = SoundHandler::Instance()) s->PlayButtonClick();
}

// Records the tag and plays the click animation on the button, adding the animation component on
// first use. Routing waits for ButtonClickAnimationCompleteMessage, which receive passes to
// ButtonClickAnimationComplete.
void GoatMenuHandler::accept(const ObjectRef& button, const std::string& tag) {
  _sbuttonClicked = tag;
  GameObject* b = button.get();
  if (!b) return;
  auto* pop = b->getComponent<ButtonScalingAnimation>();
  if (!pop) pop = &b->addComponent<ButtonScalingAnimation>();
  pop->OnButtonClick(gameObject());
}

// Handles one tap: the button table first, then the open areas of the menu and goat pages. The
// position is in screen pixels, the same space as screenRect.
void GoatMenuHandler::InputHandler(eng::Vec2 p) {
  if (GV::g_bIsAnimationAvailable || isPopUpEnable) return;
  auto advert = [](const char* placement) { eng::AdvertService::showInterstitial(placement); };
  struct Row {
    const ObjectRef* button;
    const char* placement;
    const std::string* tag;
  };
  // The order matters where buttons overlap, since the first row hit takes the tap. A null
  // placement shows no interstitial, and a null tag starts no page change.
  const Row rows[] = {
      {&mg_PlayButton, "menu", &GV::g_sMenu_PlayButton},
      {&mg_SettingsButton, nullptr, &GV::g_sMenu_SettingsButton},
      {&mg_MoreGamesButton, nullptr, nullptr},
      {&mg_PrevGoat, nullptr, &GV::g_sPrevGoatButton},
      {&mg_NextGoat, nullptr, &GV::g_sNextGoatButton},
      {&mg_GoatBack, "busselection", &GV::g_sGoatSelectionBackBtn},
      {&mg_VillageTheme, "levelselection", &GV::g_sVillageThemeButton},
      {&mg_CityTheme, "levelselection", &GV::g_sCityThemeButton},
      {&mg_ThemeBack, "levelselection", &GV::g_sTheme_BackButton},
      {&mg_FreeRoam, "levelselection", &GV::g_sFreeRoamButton},
      {&mg_TimeTrial, "levelselection", &GV::g_sTimeTrialButton},
      {&mg_ModeClose, nullptr, &GV::g_sModeCloseButton},
      {&mg_SettingsClose, nullptr, &GV::g_sSettingsCloseButton},
      {&mg_SettingsMoreGames, nullptr, nullptr},
      {&mg_Promo, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    if (!hit(*r.button, p)) continue;
    // A locked free roam is diverted to the purchase before the interstitial and the normal
    // accept; RequestToPurchased calls accept itself once the points suffice.
    if (r.button == &mg_FreeRoam && FreeModePurchased == 0) {
      clickSound();
      RequestToPurchased(2500);
      return;
    }
    if (r.placement) advert(r.placement);
    clickSound();
    if (r.button == &mg_MoreGamesButton || r.button == &mg_SettingsMoreGames)
      MoreGames();
    else if (r.tag)
      accept(*r.button, *r.tag);
    return;
  }
  const int W = engine().screenWidth(), H = engine().screenHeight();
  const float x = p.x, y = p.y;
  if (mCurrentPage == eCURRENTPAGE::Menu) {
    // Reached only when no button was hit, so the whole menu background answers with a click
    // sound.
    clickSound();
    // While the opening flight runs a tap anywhere cuts it short; the central box also restarts a
    // first appearance still coming in, for the first seconds of the menu.
    const MenuPageCameraScript* cam = MenuPageCameraScript::Instance();
    const bool flying = cam && cam->isOpeningFlight();
    // NOLINTNEXTLINE(bugprone-integer-division): the lower bounds are whole-pixel quotients
    if (flying || (x > W / 8 && x < W / 1.25f && y > H / 8 && y < H / 1.25f)) stopTweenForMenu();
  } else if (mCurrentPage == eCURRENTPAGE::GoatSelection && !isPopUpEnable && isGoatSelectionEnable) {
    clickSound();
    // NOLINTNEXTLINE(bugprone-integer-division): the lower bounds are whole-pixel quotients
    if (x > W / 5 && x < W / 1.5f && y > H / 6 && y < H / 1.25f) ChangeScene();
  }
}

void GoatMenuHandler::turnCamera(eng::Vec3 rotation, eCURRENTPAGE page) {
  if (MenuPageCameraScript* cam = MenuPageCameraScript::Instance()) cam->rotateCameraBasedOnButtonClick(rotation, page);
}

// Second stage of a button press, run when the click animation has finished. For a page change it
// only turns the camera and starts the old page's exit; the next page is shown later by the close
// callbacks. The tag must therefore not be cleared here.
void GoatMenuHandler::ButtonClickAnimationComplete() {
  const std::string& t = _sbuttonClicked;
  if (t == GV::g_sMenu_PlayButton) {
    turnCamera({0, 30, 0}, eCURRENTPAGE::Theme);
    if (auto* m = menuButtons()) m->AnimateButtonAndDisable();
  } else if (t == GV::g_sMenu_SettingsButton) {
    turnCamera({0, 30, 0}, eCURRENTPAGE::Settings);
    if (auto* m = menuButtons()) m->AnimateButtonAndDisable();
  } else if (t == GV::g_sNextGoatButton) {
    // No range check is needed at this point, because SetSelectedGoatId clamps the number.
    SetSelectedGoatId(mi_SelectedGoatID + 1);
  } else if (t == GV::g_sPrevGoatButton) {
    SetSelectedGoatId(mi_SelectedGoatID - 1);
  } else if (t == GV::g_sGoatSelectionBackBtn) {
    turnCamera({0, -30, 0}, eCURRENTPAGE::Theme);
    if (auto* g = goatPage()) g->ExitAnimation();
  } else if (t == GV::g_sVillageThemeButton) {
    OnThemeSelection(static_cast<int>(eGAME_THEME::VILLAGE));
  } else if (t == GV::g_sCityThemeButton) {
    // The city needs the stored theme count to reach g_iTotalThemes. Otherwise the return comes
    // before the camera turn and the exit, so the theme page stays as it is.
    if (PlayerPrefs::GetInt(PrefKeys::TotalThemeEnabled) < GV::g_iTotalThemes) {
      eng::log("City Theme Not enabled");
      return;
    }
    OnThemeSelection(static_cast<int>(eGAME_THEME::CITY));
  } else if (t == GV::g_sTheme_BackButton) {
    turnCamera({0, -30, 0}, eCURRENTPAGE::Menu);
    if (auto* th = themePage()) th->ExitAnimation();
  } else if (t == GV::g_sFreeRoamButton) {
    OnModeSelection(static_cast<int>(eGAMEPLAY_MODE::FREE_ROAM));
  } else if (t == GV::g_sTimeTrialButton) {
    OnModeSelection(static_cast<int>(eGAMEPLAY_MODE::TIMETRIAL));
  } else if (t == GV::g_sModeCloseButton) {
    turnCamera({0, -30, 0}, eCURRENTPAGE::Theme);
    if (auto* m = modePage()) m->ExitAnimation();
  } else if (t == GV::g_sSettingsCloseButton) {
    turnCamera({0, -30, 0}, eCURRENTPAGE::Menu);
    if (auto* s = settingsPage()) s->ExitAnimation();
  }
}

// Stores the theme before the exit begins. The theme page's exit serves this choice as well as its
// Back button, and moveToMenuPage tells the two apart by the tag.
void GoatMenuHandler::OnThemeSelection(int theme) {
  GV::mGameTheme = static_cast<eGAME_THEME>(theme);
  turnCamera({0, 30, 0}, eCURRENTPAGE::Mode);
  if (auto* th = themePage()) th->ExitAnimation();
}

void GoatMenuHandler::OnModeSelection(int mode) {
  turnCamera({0, -30, 0}, eCURRENTPAGE::GoatSelection);
  GV::mGamePlayMode = static_cast<eGAMEPLAY_MODE>(mode);
  if (auto* m = modePage()) m->ExitAnimation();
}

// Chooses what follows the menu buttons. The retry flag is accepted alongside the Play tag because
// a menu opened by Retry has had no Play tap to set one.
void GoatMenuHandler::MenuPageCloseCallBack() {
  if (_sbuttonClicked == GV::g_sMenu_PlayButton || isRetryPress)
    moveToThemeSelectionPage();
  else if (_sbuttonClicked == GV::g_sMenu_SettingsButton)
    MoveToSettingsPage();
  else
    eng::log("wrong Selection");
}

// Despite its name this leads to two places: Back from themes or closing settings returns to the
// menu, while a chosen theme goes on to mode selection. With another tag nothing changes.
void GoatMenuHandler::moveToMenuPage() {
  const std::string& t = _sbuttonClicked;
  if (t == GV::g_sTheme_BackButton || t == GV::g_sSettingsCloseButton) {
    mCurrentPage = eCURRENTPAGE::Menu;
    showPage(mg_MenuButtons);
  } else if (t == GV::g_sVillageThemeButton || t == GV::g_sCityThemeButton) {
    moveToModeSelectionPage();
  }
}

// Only the close button leads back to themes; a tag from either mode button falls through to goat
// selection.
void GoatMenuHandler::ModeSelectionCloseCallBack() {
  if (_sbuttonClicked == GV::g_sModeCloseButton)
    moveToThemeSelectionPage();
  else
    moveToGoatSelectionPage();
}

void GoatMenuHandler::showPage(const ObjectRef& page) {
  if (GameObject* p = page.get()) {
    if (p->activeSelf()) p->setActive(false);  // shown again: its entry plays again
    p->setActive(true);
  }
}

void GoatMenuHandler::moveToThemeSelectionPage() {
  // The flag is static and would outlive this scene, so it is consumed here; otherwise each later
  // menu would also open at theme selection.
  isRetryPress = false;
  showPage(mg_ThemeSelection);
  mCurrentPage = eCURRENTPAGE::Theme;
}

void GoatMenuHandler::moveToModeSelectionPage() {
  showPage(mg_ModeSelection);
  mCurrentPage = eCURRENTPAGE::Mode;
}

void GoatMenuHandler::moveToGoatSelectionPage() {
  // Set before the call so that SetSelectedGoatId sees no change of goat and asks for no camera
  // move from the goat viewed last time.
  mi_SelectedGoatID = 1;
  SetSelectedGoatId(1);
  mCurrentPage = eCURRENTPAGE::GoatSelection;
  showPage(mg_GoatSelection);
}

void GoatMenuHandler::MoveToSettingsPage() {
  showPage(mg_Settings);
  mCurrentPage = eCURRENTPAGE::Settings;
}

// Makes a goat current and updates the camera, buy button, arrows and name. Numbers run from 1 and
// are clamped: a request for 0 becomes 1. The name arrays are read at goat - 1 and have five
// entries, so g_iTotalGoatCharacters must lie between 1 and 5.
void GoatMenuHandler::SetSelectedGoatId(int goat) {
  goat = std::clamp(goat, 1, GV::g_iTotalGoatCharacters);
  // Raised before the camera starts so that taps are dropped during the move. It is lowered again
  // at once when there is no camera script to perform one.
  GV::g_bIsAnimationAvailable = true;
  if (goat != mi_SelectedGoatID) {
    if (MenuPageCameraScript* cam = MenuPageCameraScript::Instance())
      cam->moveCameraOnGoatChange(mi_SelectedGoatID, goat);
    else
      GV::g_bIsAnimationAvailable = false;
  }
  // Stored only after the camera call, which needs the old number as well as the new one.
  mi_SelectedGoatID = goat;
  if (auto* g = goatPage()) g->EnableStoreBuyButton(goat);
  // The arrows disappear at the ends: goat 1 has no previous one and the last has no next.
  if (GameObject* prev = mg_PrevGoat.get()) prev->setActive(goat != 1);
  if (GameObject* next = mg_NextGoat.get()) next->setActive(goat != GV::g_iTotalGoatCharacters);
  if (GameObject* name = mg_GoatName.get()) {
    if (auto* img = name->getComponent<eng::ui::ScreenImage>())
      if (mArr_GoatNameTexture[static_cast<size_t>(goat - 1)])
        img->texture = mArr_GoatNameTexture[static_cast<size_t>(goat - 1)];
    if (auto* label = name->getComponentInChildren<eng::ui::ScreenText>(true))
      if (!mArr_GoatNames[static_cast<size_t>(goat - 1)].empty())
        label->text = mArr_GoatNames[static_cast<size_t>(goat - 1)];
  }
}

// Buys free roam with points. Below the price nothing changes; with 3000 points and a price of
// 2500 the mode unlocks and 500 remain.
void GoatMenuHandler::RequestToPurchased(int points) {
  if (PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame) < points) return;
  clickSound();
  // Continues as if the unlocked button had been tapped, so the purchase leads straight into free
  // roam once the click animation ends.
  accept(mg_FreeRoam, GV::g_sFreeRoamButton);
  if (auto* m = modePage())
    if (GameObject* lock = m->mg_FreeModeLock.get()) lock->setActive(false);
  PlayerPrefs::SetInt(PrefKeys::TotalScoreInGame, PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame) - points);
  // The member and the stored value change together: InputHandler and the tint read the member,
  // while the next menu reloads it from PlayerPrefs.
  FreeModePurchased = 1;
  PlayerPrefs::SetInt(PrefKeys::FreeModePurchased, 1);
}

// Starts a session with the chosen theme, mode and goat. The target scene's name must be set
// before LoadingScene loads, because LoadingPage reads it from there.
void GoatMenuHandler::ChangeScene() {
  // The city has one scene for both modes, so the mode decides only between the two village
  // scenes.
  if (GV::mGameTheme == eGAME_THEME::CITY)
    GV::g_sSceneToBeLoaded = "City_Theme";
  else if (GV::mGamePlayMode == eGAMEPLAY_MODE::TIMETRIAL)
    GV::g_sSceneToBeLoaded = "Village_Theme";
  else
    GV::g_sSceneToBeLoaded = "Village_ThemeFreeMode";
  const int enabled = PlayerPrefs::GetInt(PrefKeys::TotalGoatEnabled);
  eng::log(std::to_string(mi_SelectedGoatID) + ">>>>>" + std::to_string(enabled));
  // Goats unlock in number order: with 2 enabled, goats 1 and 2 start a session, while goat 3
  // leaves the player on the goat page.
  if (enabled >= mi_SelectedGoatID) {
    GV::g_iCurrentGoatSelected = mi_SelectedGoatID;
    sessionStarted = true;
    engine().loadScene("LoadingScene");
  }
}

void GoatMenuHandler::MoreGames() {
  eng::AdvertService::openMoreGames();
  eng::log("More Games Click");
}

// Cuts the opening short. Once the start period is over and the camera is not in its opening
// flight, it returns without effect, so later taps on the background do not disturb the menu.
void GoatMenuHandler::stopTweenForMenu() {
  MenuPageCameraScript* cam = MenuPageCameraScript::Instance();
  const bool flying = cam && cam->isOpeningFlight();
  if (!IsStartAnimation && !flying) return;
  IsStartAnimation = false;
  if (flying) {
    // The flight is stopped before the camera is placed at the menu anchor, so the two do not
    // compete for its position.
    cam->stopOpeningFlight();
    if (GameObject* anchor = mg_MenuPagePos.get()) cam->placeAt(*anchor);
  }
  // Only a first appearance still coming in starts over (quickly): an entry already in place would
  // look the same and only hold taps for its length.
  if (auto* m = menuButtons(); m && m->firstAppearanceUnderWay()) m->removeTweenAndResetWithNew();
}

void GoatMenuHandler::inspect(eng::DumpWriter& out) const {
  out.field("mCurrentPage", pageName(mCurrentPage));
  out.fields(*this, inspected);
}

std::span<const eng::Binding<GoatMenuHandler>> GoatMenuHandler::elements() {
  using H = GoatMenuHandler;
  // Pairs scene object names with members. Many names are the same GlobalVariables strings that
  // serve as click tags, so changing one affects both lookup and routing. The table is static
  // because the returned span only refers to it.
  static const eng::Binding<H> table[] = {{"MenuPos", &H::mg_MenuPagePos},
                                          {GV::g_sMenu_PlayButton, &H::mg_PlayButton},
                                          {GV::g_sMenu_SettingsButton, &H::mg_SettingsButton},
                                          {GV::g_sMoreGamesButton, &H::mg_MoreGamesButton},
                                          {"GoatName", &H::mg_GoatName},
                                          {GV::g_sNextGoatButton, &H::mg_NextGoat},
                                          {GV::g_sPrevGoatButton, &H::mg_PrevGoat},
                                          {GV::g_sGoatSelectionBackBtn, &H::mg_GoatBack},
                                          {GV::g_sVillageThemeButton, &H::mg_VillageTheme},
                                          {GV::g_sCityThemeButton, &H::mg_CityTheme},
                                          {GV::g_sTheme_BackButton, &H::mg_ThemeBack},
                                          {GV::g_sFreeRoamButton, &H::mg_FreeRoam},
                                          {GV::g_sTimeTrialButton, &H::mg_TimeTrial},
                                          {GV::g_sModeCloseButton, &H::mg_ModeClose},
                                          {GV::g_sSettingsCloseButton, &H::mg_SettingsClose},
                                          {"SettingsMoreGames", &H::mg_SettingsMoreGames},
                                          {"PromoButton", &H::mg_Promo},
                                          {"MenuButtons", &H::mg_MenuButtons},
                                          {"GoatSelection", &H::mg_GoatSelection},
                                          {"ThemeSelection", &H::mg_ThemeSelection},
                                          {"ModeSelection", &H::mg_ModeSelection},
                                          {"SettingsPage", &H::mg_Settings},
                                          {"RateUsPopUp", &H::mg_RateUsPopUp}};
  return table;
}
