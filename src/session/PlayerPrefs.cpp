#include "session/PlayerPrefs.h"

#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "session/GlobalVariables.h"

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
const std::string& keyOf(std::unordered_map<int, std::string>& made, const std::string& prefix, int n) {
  auto it = made.find(n);
  if (it == made.end()) it = made.emplace(n, prefix + std::to_string(n)).first;
  return it->second;
}
}  // namespace
const std::string& achievementBool(int n) {
  static std::unordered_map<int, std::string> made;
  return keyOf(made, GlobalVariables::g_sAchievementBool, n);
}
const std::string& achievementCurrent(int n) {
  static std::unordered_map<int, std::string> made;
  return keyOf(made, GlobalVariables::g_sAchievementCurVal, n);
}
const std::string& achievementTarget(int n) {
  static std::unordered_map<int, std::string> made;
  return keyOf(made, GlobalVariables::g_sAchievementTarget, n);
}
}  // namespace PrefKeys
