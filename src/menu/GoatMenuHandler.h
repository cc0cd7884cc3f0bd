// The menu scene's controller: first-run defaults, every tap on the menu's buttons (hit-tested in a
// fixed order), the routing between the menu, settings, theme, mode and goat pages, the free-roam
// unlock, the intro skip, and the start of a session in the chosen theme, mode and goat.
#pragma once

#include <array>
#include <span>
#include <string>

#include "menu/MenuPage.h"
#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "platform/core/Message.h"
#include "platform/render/Texture.h"
#include "session/GlobalVariables.h"
#include "ui/ButtonScalingAnimation.h"

class MenuButtonsHandler;
class SettingsPageHandler;
class ThemeSelectionHandler;
class ModeSelectionHandler;
class GoatSelectionHandler;

class GoatMenuHandler : public eng::Component, public eng::Receiver<ButtonClickAnimationCompleteMessage> {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<GoatMenuHandler>> elements();
  /// Set by Retry in a gameplay scene: the menu then opens at theme selection.
  static inline bool isRetryPress = false;

  eCURRENTPAGE mCurrentPage = eCURRENTPAGE::None;
  std::array<eng::TexturePtr, 5> mArr_GoatNameTexture{};
  /// The goats' names, for a name ribbon whose label is a text (set with the ribbon's texture).
  std::array<std::string, 5> mArr_GoatNames{};
  eng::ObjectRef mg_MenuPagePos;

  // Buttons, by page.
  eng::ObjectRef mg_PlayButton, mg_SettingsButton, mg_MoreGamesButton;
  eng::ObjectRef mg_GoatName, mg_NextGoat, mg_PrevGoat, mg_GoatBack;
  eng::ObjectRef mg_VillageTheme, mg_CityTheme, mg_ThemeBack;
  eng::ObjectRef mg_FreeRoam, mg_TimeTrial, mg_ModeClose;
  eng::ObjectRef mg_SettingsClose, mg_SettingsMoreGames, mg_Promo;

  // Page objects.
  eng::ObjectRef mg_MenuButtons, mg_GoatSelection, mg_ThemeSelection, mg_ModeSelection, mg_Settings;
  /// The rating request, shown after every third session until the player has rated the game.
  eng::ObjectRef mg_RateUsPopUp;
  static inline int kSessionsBetweenRatingRequests = 3;
  /// Stored count of sessions that came back to the menu.
  static inline const char* kSessionsPlayedKey = "hc.menu.sessionsPlayed";
  /// Set when the menu starts a session; the next menu counts it.
  static inline bool sessionStarted = false;

  bool isPopUpEnable = false;
  bool isGoatSelectionEnable = false;
  bool IsStartAnimation = true;
  int FreeModePurchased = 0;
  std::string _sbuttonClicked;
  int mi_SelectedGoatID = 1;

  static GoatMenuHandler* Instance();

  void GoatMenuScene();
  void ButtonClickAnimationComplete();
  void MenuPageCloseCallBack();
  void moveToMenuPage();
  void ModeSelectionCloseCallBack();
  void moveToThemeSelectionPage();
  void moveToModeSelectionPage();
  void moveToGoatSelectionPage();
  void MoveToSettingsPage();

  void SetDefaultPlayerPref();
  void GetPlayerPref();
  void InputHandler(eng::Vec2 position);
  void SetSelectedGoatId(int goat);
  void OnThemeSelection(int theme);
  void OnModeSelection(int mode);
  void ChangeScene();
  void RequestToPurchased(int points);
  void MoreGames();
  void stopTweenForMenu();
  void disableStartAnimation();
  /// Counts a session that came back to the menu and shows the rating request when one is due.
  void countSessionAndMaybeAskForRating();

  /// Turns the camera by `rotation` (degrees) towards `page`.
  void turnCamera(eng::Vec3 rotation, eCURRENTPAGE page);

  MenuButtonsHandler* menuButtons() const;
  SettingsPageHandler* settingsPage() const;
  ThemeSelectionHandler* themePage() const;
  ModeSelectionHandler* modePage() const;
  GoatSelectionHandler* goatPage() const;

  void start() override;
  void update() override;
  void receive(const ButtonClickAnimationCompleteMessage&) override { ButtonClickAnimationComplete(); }
  void inspect(eng::DumpWriter& out) const override;

  static constexpr std::tuple inspected{
      eng::field("isRetryPress", &GoatMenuHandler::isRetryPress),
      eng::field("mi_SelectedGoatID", &GoatMenuHandler::mi_SelectedGoatID),
      eng::field("_sbuttonClicked", &GoatMenuHandler::_sbuttonClicked),
      eng::field("isPopUpEnable", &GoatMenuHandler::isPopUpEnable),
      eng::field("isGoatSelectionEnable", &GoatMenuHandler::isGoatSelectionEnable),
      eng::field("IsStartAniamtion", &GoatMenuHandler::IsStartAnimation),
      eng::field("FreeModePurchased", &GoatMenuHandler::FreeModePurchased),
      eng::field("g_bIsAnimationAvaliable", &GlobalVariables::g_bIsAnimationAvailable)};

 private:
  void accept(const eng::ObjectRef& button, const std::string& tag);
  bool hit(const eng::ObjectRef& button, eng::Vec2 position) const;
  void clickSound() const;
  static void showPage(const eng::ObjectRef& page);
};
