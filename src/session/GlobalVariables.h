// Session settings that outlive scenes, names for some stored-preference keys (bound to the key
// table, PrefKeys), the button click tags, and the enumerations every gameplay component shares.
#pragma once

#include <string>

#include "session/PlayerPrefs.h"
#include "session/eGAME_STATE.h"

enum class eGAMEPLAY_MODE : int { FREE_ROAM = 0, TIMETRIAL = 1 };
enum class eGAME_THEME : int { VILLAGE = 0, CITY = 1 };

/// Process-wide; every field starts with the value below and survives scene loads.
class GlobalVariables {
 public:
  GlobalVariables() = delete;

  static inline eGAMEPLAY_MODE mGamePlayMode = eGAMEPLAY_MODE::TIMETRIAL;
  static inline eGAME_THEME mGameTheme = eGAME_THEME::VILLAGE;
  static inline std::string g_sSceneToBeLoaded = "GoatSelectionScene";
  static inline int g_iTotalGoatCharacters = 5;
  static inline int g_iTotalThemes = 2;
  static inline int g_iCurrentGoatSelected = 1;
  /// True while a page's entry or exit animation runs; taps are ignored meanwhile.
  static inline bool g_bIsAnimationAvailable = true;
  /// False while the goat backs up or sits in a vehicle.
  static inline bool g_bIsMoveBack = true;

  // Second names for some stored keys, bound to the key table (PrefKeys, PlayerPrefs.h); code
  // names keys through PrefKeys.
  static constexpr const char* g_sTotalPointsScored = PrefKeys::TotalScoreInGame;
  static constexpr const char* g_sCurrentScore = PrefKeys::CurrentScoreForLevel;
  static constexpr const char* g_sEnabledGoat = PrefKeys::TotalGoatEnabled;
  static constexpr const char* g_sEnabledTheme = PrefKeys::TotalThemeEnabled;
  static constexpr const char* g_sAchievementBool = PrefKeys::AchievementBoolVariables;
  static constexpr const char* g_sAchievementCurVal = PrefKeys::AchievementCurrntVal;
  static constexpr const char* g_sAchievementTarget = PrefKeys::AchievementTargetVal;

  // Button identifiers, also used as click tags.
  static inline const std::string g_sMenu_PlayButton = "MenuPagePlayButton";
  static inline const std::string g_sMenu_SettingsButton = "SettingsButton";
  static inline const std::string g_sMenu_CharacterSelectionButton = "CharacterSelectionButton";
  static inline const std::string g_sMoreGamesButton = "MoreGames";
  static inline const std::string g_sNextGoatButton = "MoveToNextGoat";
  static inline const std::string g_sPrevGoatButton = "MoveToPrevGoat";
  static inline const std::string g_sGoatSelectionBackBtn = "GoatSelectionBackBtn";
  static inline const std::string g_sVillageThemeButton = "VillageThemeButton";
  static inline const std::string g_sCityThemeButton = "CityThemeButton";
  static inline const std::string g_sTheme_BackButton = "ThemeSelectionBackButton";
  static inline const std::string g_sFreeRoamButton = "Free_RoamButton";
  static inline const std::string g_sTimeTrialButton = "Time_TrialButton";
  static inline const std::string g_sModeCloseButton = "ModeCloseButton";
  static inline const std::string g_sSettingsCloseButton = "SettingsPageClose";
  static inline const std::string g_sPauseButton = "PauseButton";
  static inline const std::string g_sPauseClose = "PauseCloseButton";
  static inline const std::string g_sRetryButton = "RetryButton";
  static inline const std::string g_sHomeButton = "GamePlayHome";
  static inline const std::string g_sFBButton = "GamePlayFB";
  static inline const std::string g_sWhatsAppBtn = "GameplayWhatsapp";
  static inline const std::string g_sTwitterBtn = "GamePlayTwitter";
  static inline const std::string g_sMessengerBtn = "MessangerBtn";
  static inline const std::string g_sgPlusBtn = "gPlusBtn";
  static inline const std::string g_sSoundButton = "SoundButton";

  /// Puts every field back to its start value (a fresh process; tests).
  static void resetToDefaults();
};
