/*
 * Forwards reads and writes to the store of the current engine, and builds the numbered
 * achievement keys. With no engine running, reads give 0 or false and writes are dropped.
 */
#include "session/PlayerPrefs.h"

#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"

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

namespace PrefKeys {
namespace {
// Builds a key on first use and returns a reference to the stored string. References into an
// unordered_map survive later insertions, so callers may hold them. The map is keyed by number
// alone, so each prefix needs its own.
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
