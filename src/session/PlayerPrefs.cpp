#include "session/PlayerPrefs.h"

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
std::string achievementBool(int n) { return GlobalVariables::g_sAchievementBool + std::to_string(n); }
std::string achievementCurrent(int n) { return GlobalVariables::g_sAchievementCurVal + std::to_string(n); }
std::string achievementTarget(int n) { return GlobalVariables::g_sAchievementTarget + std::to_string(n); }
}  // namespace PrefKeys
