#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Dump.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace app {

namespace {

constexpr const char* kOrg = "horncrash";
constexpr const char* kApp = "horncrash";

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

int run(const std::vector<std::string>& args) {
  std::string error;
  std::optional<Options> parsed = parseOptions(args, error);
  if (!parsed) {
    std::fprintf(stderr, "horncrash: %s\n", error.c_str());
    return 2;
  }
  const Options& opt = *parsed;
  if (opt.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("horncrash %s\n", HC_VERSION);
    return 0;
  }

  // The input script is checked before anything starts.
  std::vector<ScriptEvent> script;
  if (!opt.inputScript.empty()) {
    std::string text;
    if (!readFile(opt.inputScript, text)) {
      std::fprintf(stderr, "horncrash: cannot read input script %s\n", opt.inputScript.c_str());
      return 2;
    }
    auto events = parseInputScript(text, error);
    if (!events) {
      std::fprintf(stderr, "horncrash: input script %s: %s\n", opt.inputScript.c_str(), error.c_str());
      return 2;
    }
    script = std::move(*events);
  }

  eng::EngineConfig cfg;
  cfg.screenWidth = opt.screenWidth;
  cfg.screenHeight = opt.screenHeight;
  cfg.seed = opt.seed ? *opt.seed
                      : (opt.headless ? 1
                                      : static_cast<uint64_t>(
                                            std::chrono::steady_clock::now().time_since_epoch().count()));
  eng::Engine engine(cfg);
  if (!opt.logFile.empty() && !engine.log().openFile(opt.logFile)) return 1;

  // Preferences: the given file, the per-user file in a window, memory only headless.
  std::string prefsPath = opt.prefsFile;
  if (prefsPath.empty() && !opt.headless) prefsPath = eng::SqlitePrefStore::defaultPath(kOrg, kApp);
  if (!prefsPath.empty()) engine.setPrefs(eng::SqlitePrefStore::open(prefsPath));
  for (const auto& [key, value] : opt.setPrefs) engine.prefs().setInt(key, value);

  if (!opt.headless) {
    std::fprintf(stderr, "horncrash: this build has no window yet; run with --headless\n");
    return 1;
  }

  content::registerContent(engine);
  const std::string first = opt.scene.empty() ? content::firstScene() : opt.scene;
  if (!engine.hasScene(first)) {
    std::fprintf(stderr, "horncrash: no scene named \"%s\"\n", first.c_str());
    return 1;
  }
  engine.loadSceneNow(first);

  InputScriptPlayer player(std::move(script), nullptr);
  const float dt = opt.dt.value_or(1.0f / 60.0f);
  long framesRun = 0;
  while (opt.frames < 0 || framesRun < opt.frames) {
    if (!player.apply(engine, framesRun)) break;
    engine.tick(dt);
    ++framesRun;
    if (engine.quitRequested()) break;
  }
  engine.applicationQuit();

  int status = 0;
  if (!opt.dumpFile.empty() && !writeDump(engine, opt.dumpFile)) {
    std::fprintf(stderr, "horncrash: cannot write dump %s\n", opt.dumpFile.c_str());
    status = 1;
  }
  return status;
}

}  // namespace app
