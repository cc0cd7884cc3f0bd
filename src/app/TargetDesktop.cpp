#include <filesystem>

#include "app/Target.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace app::target {

// NOLINTNEXTLINE(performance-unnecessary-value-param): one signature for both targets; the web one keeps them
void runFrames(std::function<bool()> frame, std::function<void()> done) {
  while (frame()) {
  }
  done();
}

std::string defaultPrefsPath(const std::string& org, const std::string& app) {
  return eng::SqlitePrefStore::defaultPath(org, app);
}

void storeOpened(eng::SqlitePrefStore&) {}  // the file is the lasting storage

std::string artCacheFolder(const std::string& prefsPath) {
  if (prefsPath.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(prefsPath).parent_path();
  return folder.empty() ? std::string(".") : folder.string();  // a bare file name is in the working folder
}

void artCacheWritten() {}  // the file is the lasting storage

std::string defaultFont() { return {}; }  // a family through fontconfig

void attach(eng::Engine*, Window*) {}

}  // namespace app::target
