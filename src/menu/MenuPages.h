// The menu scene's page components: each animates its page in (when its object is shown) and out,
// handles the back key, and calls the menu controller back when its exit has finished. The taps on
// their buttons are the controller's (GoatMenuHandler).
#pragma once

#include <span>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/tween/Tween.h"

/// The menu page: title, play and settings (the more-games button stays put).
class MenuButtonsHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<MenuButtonsHandler>> elements();
  /// Seconds before the title of the first appearance in a run, which comes in beside the camera's
  /// opening flight; every other entry starts at kQuickDelay.
  static constexpr float kFirstAppearanceDelay = 1.0f;
  static constexpr float kQuickDelay = 0.1f;

  eng::ObjectRef mg_Title, mg_PlayButton, mg_SettingsButton;
  /// The title's goat head (its animator is switched on and off with the page).
  eng::ObjectRef mg_TitleHead;
  float f_delay = 1;  ///< running delay of the staggered tweens

  void AnimateButtons();
  void removeTweenAndResetWithNew();
  void AnimateButtonAndDisable();
  void AnimationCompleteCallBack();
  void EnableHeadAnimation();
  void disableHeadAnimator();
  void disableTouch();
  /// The slow first appearance is still coming in (an intro skip starts it over, quickly).
  bool firstAppearanceUnderWay() const { return slowEntry_; }

  void awake() override;
  void onEnable() override;

  static constexpr std::tuple inspected{
      eng::field("f_delay", &MenuButtonsHandler::f_delay),
      eng::field("firstAppearanceUnderWay", &MenuButtonsHandler::firstAppearanceUnderWay)};

 private:
  bool firstAppearance_ = false;  ///< "ISGameStart" read 0 when the page was made
  bool slowEntry_ = false;
  eng::tween::TweenId entry_[3] = {};  ///< the last entry's title, Play and settings tweens
};

/// Where the settings page's buttons stand along the panel's foot (screen fractions of the
/// reference screen, their left edges).
inline constexpr float kCloseX = 0.1828f, kSoundX = 0.3188f, kMoreGamesX = 0.4859f, kPromoX = 0.6688f;

/// The settings page: panel, close, sound toggle, more games, promo and the player's options.
class SettingsPageHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<SettingsPageHandler>> elements();
  eng::ObjectRef mg_Base, mg_BackButton, mg_MoreGames, mg_PromoCode, mg_SoundButton;
  /// The options rows and the achievements list (they ride with the panel).
  eng::ObjectRef mg_Options;
  float delay = 0;

  void EntryAnimation();
  void ExitAnimation();
  void OnExitAnimationComplete();
  void disableTouch();

  void onEnable() override;
  void update() override;

  static constexpr std::tuple inspected{eng::field("delay", &SettingsPageHandler::delay)};
};

class ThemeSelectionHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<ThemeSelectionHandler>> elements();
  eng::ObjectRef mg_VillageThemeBtn, mg_CityThemeBtn, mg_ThemeBackBtn, mg_BG, mg_Title, mg_AvailablePoints,
      mg_CityIndicator;
  float unlockLimit = 10000;
  float delay = 1;

  void EntryAnimation();
  void ExitAnimation();
  void disableTouch();
  void OnExitAnimationComplete();

  void onEnable() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;
};

class ModeSelectionHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<ModeSelectionHandler>> elements();
  eng::ObjectRef mg_FreeRoamBtn, mg_TimeTrialBtn, mg_CloseBtn, mg_BG, mg_Title, mg_FreeModeLock;
  float delay = 1;

  void EntryAnimation();
  void ExitAnimation();
  void disableTouch();
  void OnExitAnimationComplete();

  void onEnable() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;

 private:
  bool locked() const;
};

class GoatSelectionHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<GoatSelectionHandler>> elements();
  eng::ObjectRef mg_NextButton, mg_PrevButton, mg_BackButton, mg_GoatName, mg_GoatTitle;
  eng::ObjectRef mg_Badge;            ///< the points badge, shown while the goat on display is locked
  eng::ObjectRef mg_Text;             ///< the badge's text
  eng::ObjectRef mg_AvailablePoints;  ///< the points bank
  int Goat2 = 10000, Goat3 = 20000, Goat4 = 30000, Goat5 = 40000;
  float delay = 0.25f;

  void EntryAnimation();
  void EntryAnimationComplete();
  void disableTouch();
  void ExitAnimation();
  void ExitAnimationComplete();
  void EnableStoreBuyButton(int goat);

  void onEnable() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;
};

/// The text of a screen text on `o` ("" when there is none).
void setScreenText(const eng::ObjectRef& o, const std::string& text);
