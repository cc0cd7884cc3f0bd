/*
 * Passes integer preferences through to the current engine's store, and holds the rules for which
 * keys belong to the game and how two values of one key are joined. With no engine running, reads
 * give 0 or false and writes are dropped. The per-achievement key strings are built on first use
 * and then kept for the life of the process.
 */
#include "session/PlayerPrefs.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "session/GameOptions.h"

int PlayerPrefs::GetInt(std::string_view key) {
  eng::Engine* e = eng::Engine::current();
  return e ? e->prefs().getInt(key) : 0;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (eng::Engine* e = eng::Engine::current()) e->prefs().setInt(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  eng::Engine* e = eng::Engine::current();
  return e && e->prefs().hasKey(key);
}

namespace {

// Merge recognises options by this prefix alone; an option key without it would fall through to
// the rule that keeps the higher value.
constexpr std::string_view kOptionPrefix = "hc.option.";

// The achievement's number (1..10) when `key` is `prefix` followed by it, else 0.
int achievementNumber(std::string_view key, std::string_view prefix) {
  // The bare prefix is refused too, which leaves at least one character for the digits[0] test
  // below.
  if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return 0;
  const std::string_view digits = key.substr(prefix.size());
  // A leading zero is refused because keys are made with std::to_string: "7" and "10" pass, "07"
  // and "0" do not.
  if (digits.size() > 2 || digits[0] == '0' ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const int n = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
  return n <= 10 ? n : 0;
}

}  // namespace

bool PlayerPrefs::IsGameKey(std::string_view key) {
  using namespace PrefKeys;
  for (const char* k : {IsPlayerPrefs, TotalScoreInGame, CurrentScoreForLevel, TotalGoatEnabled, TotalThemeEnabled,
                        FreeModePurchased, tutorialIndex, taskIndex, IsRandomTask, LevelDone, SetGameDataFirstTime,
                        ISSound, ISGameStart, ISGameStart_Camera, RateUsDone, VillageTheme, CityTheme})
    if (key == k) return true;
  for (const char* prefix : {AchievementBoolVariables, AchievementCurrntVal, AchievementTargetVal})
    if (achievementNumber(key, prefix)) return true;
  for (std::string_view k : {GameOptions::kMusicVolume, GameOptions::kEffectsVolume, GameOptions::kCameraShake,
                             GameOptions::kShowFps, GameOptions::kQuality, GameOptions::kInvertCamera})
    if (key == k) return true;
  return false;
}

int PlayerPrefs::Merge(std::string_view key, std::optional<int> base, int mine, int theirs) {
  using namespace PrefKeys;
  if (key == TotalScoreInGame || achievementNumber(key, AchievementCurrntVal)) {
    // Only this run's gain is added to the file's value: base 100, mine 130, theirs 150 gives 180.
    // With no base, all of mine counts as gain. The wider type keeps the subtraction and sum from
    // overflowing before the clamp.
    const long long earned = static_cast<long long>(mine) - base.value_or(0);
    const long long sum = theirs + earned;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
  }
  if (key == CurrentScoreForLevel || key == ISSound || key == ISGameStart || key == ISGameStart_Camera ||
      key.substr(0, kOptionPrefix.size()) == kOptionPrefix)
    return mine;
  return std::max(mine, theirs);
}

namespace PrefKeys {
namespace {
// The number alone is the map key, so each prefix needs its own map. References to unordered_map
// elements survive rehashing, so the returned string stays valid as more are added.
const std::string& keyOf(std::unordered_map<int, std::string>& made, const char* prefix, int n) {
  auto it = made.find(n);
  if (it == made.end()) it = made.emplace(n, std::string(prefix) + std::to_string(n)).first;
  return it->second;
}
}  // namespace
const std::string& achievementBool(int n) {
  static std::unordered_map<int, std::string> made;
  return keyOf(made, PrefKeys::AchievementBoolVariables, n);
}
const std::string& achievementCurrent(int n) {
  static std::unordered_map<int, std::string> made;
  return keyOf(made, PrefKeys::AchievementCurrntVal, n);
}
const std::string& achievementTarget(int n) {
  static std::unordered_map<int, std::string> made;
  return keyOf(made, PrefKeys::AchievementTargetVal, n);
}
}  // namespace PrefKeys
