// The stored preferences as the game uses them: integers under string keys on the running engine's
// store. Absent keys read 0. Key names are listed once, in PrefKeys; code names a key by its
// PrefKeys entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;
  static int GetInt(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);

  /// True for a key the game reads or writes (the table below, the achievement keys 1..10 and
  /// the options' keys).
  static bool IsGameKey(std::string_view key);
  /// Joins a key that this run changed while the store's file could not be read with the file's
  /// value once it can (`base`: the file's value when last read, none when never read). The bank
  /// and the achievement counters add what was earned here to the file's; the session score, the
  /// sound switch, the start-up markers and the options keep this run's; flags, unlocks, task
  /// progress and targets keep the higher, so nothing earned goes backwards.
  static int Merge(std::string_view key, std::optional<int> base, int mine, int theirs);
};

/// a + b held within int's range: stored scores and counters stop at the ends instead of wrapping.
constexpr int saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int>(sum);
}

namespace PrefKeys {
inline constexpr const char* IsPlayerPrefs = "IsPlayerPrefs";
inline constexpr const char* TotalScoreInGame = "TotalScoreInGame";
inline constexpr const char* CurrentScoreForLevel = "CurrentScoreForLevel";
inline constexpr const char* TotalGoatEnabled = "TotalGoatEnabled";
inline constexpr const char* TotalThemeEnabled = "TotalThemeEnabled";
inline constexpr const char* FreeModePurchased = "FreeModePurchased";
inline constexpr const char* tutorialIndex = "tutorialIndex";
inline constexpr const char* taskIndex = "taskIndex";
inline constexpr const char* IsRandomTask = "IsRandomTask";
inline constexpr const char* LevelDone = "LevelDone";
inline constexpr const char* SetGameDataFirstTime = "SetGameDataFirstTime - Achievemnts";
inline constexpr const char* ISSound = "ISSound";
inline constexpr const char* ISGameStart = "ISGameStart";
inline constexpr const char* ISGameStart_Camera = "ISGameStart_Camera";
inline constexpr const char* RateUsDone = "RateUsDone";
inline constexpr const char* VillageTheme = "VillageTheme";
inline constexpr const char* CityTheme = "CityTheme";
// Prefixes of the per-achievement keys (the achievement's number follows).
inline constexpr const char* AchievementBoolVariables = "AchievementBoolVariables";
inline constexpr const char* AchievementCurrntVal = "AchievementCurrntVal";
inline constexpr const char* AchievementTargetVal = "AchievementTargetVal";

// Made once and kept: the play check reads these every frame.
/// "AchievementBoolVariables"N: 1 once achievement N (1..10) is unlocked.
const std::string& achievementBool(int n);
/// "AchievementCurrntVal"N: progress of achievement N.
const std::string& achievementCurrent(int n);
/// "AchievementTargetVal"N: target of achievement N.
const std::string& achievementTarget(int n);
}  // namespace PrefKeys
