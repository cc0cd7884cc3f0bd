#include "app/Runner.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/Dump.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Target.h"
#include "app/Window.h"
#include "content/Content.h"
#include "content/art/ArtCache.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"
#include "platform/services/Services.h"
#include "platform/ui/UiSystem.h"
#include "session/PlayerPrefs.h"

namespace app {

namespace {

constexpr const char* kOrg = "horncrash";
constexpr const char* kApp = "horncrash";

// The most an input script may hold: a script is a few lines a second of play, so anything near
// this is not one. A device or a pipe that never ends is read no further than this.
constexpr size_t kMaxScriptBytes = 64u << 20;

// Reads a whole file of at most kMaxScriptBytes. A directory opens as a stream on Linux but reads
// nothing, so it is refused by name; a read that fails part way is a failure too, never an empty
// script.
bool readFile(const std::string& path, std::string& out, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    why = "it is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  std::string text;
  char chunk[1 << 16];
  while (in) {
    in.read(chunk, sizeof chunk);
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
      why = "it is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      return false;
    }
  }
  if (in.bad()) {
    why = "read error";
    return false;
  }
  out = std::move(text);
  return true;
}

void contextLost(eng::Engine& engine) {
  eng::Texture::contextLost();
  if (auto* r = engine.system<eng::Renderer>()) r->contextLost();
  if (auto* u = engine.system<eng::ui::UiSystem>()) u->contextLost();
}

// One run of the game: what run() builds, kept together so that the frames can be
// driven one at a time (a browser calls back once per display refresh).
struct GameRun {
  Options opt;
  // Declared before the engine so the renderer's GL objects go while the context still exists.
  std::unique_ptr<Window> window;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<InputScriptPlayer> player;
  long framesRun = 0;
  int status = 0;

  using Clock = std::chrono::steady_clock;
  static constexpr float kNominalDt = 1.0f / 60.0f;
  static constexpr float kMinFrame = 1.0f / 120.0f;  // without vsync, do not spin faster than this
  long shotFrame = -1;
  bool shotTaken = true;
  Clock::time_point last = Clock::now();
  bool resumed = false;

  void shoot() {
    if (!eng::captureScreenshot(opt.screenshotFile, window->drawableWidth(), window->drawableHeight())) status = 1;
    shotTaken = true;
  }

  // One real-time frame; false once the run is over. The screenshot is read after drawing and
  // before presenting; by default it is the last frame (the --frames bound, else the frame drawn
  // at exit).
  bool frame() {
    if (opt.frames >= 0 && framesRun >= opt.frames) return false;
    window->pumpEvents(*engine);
    if (window->takeContextLost()) contextLost(*engine);
    if (window->quitRequested()) return false;
    if (engine->paused()) {
      // In the background: keep input flowing and feed no time; the wall-clock time spent here
      // never reaches the game, so there is no burst on resume.
      engine->tick(0);
      window->waitEvent(100);
      resumed = true;
      return true;
    }
    if (!player->apply(*engine, framesRun)) return false;
    auto now = Clock::now();
    float measured = std::chrono::duration<float>(now - last).count();
    if (!opt.dt && !window->vsync() && measured < kMinFrame) {
      std::this_thread::sleep_for(std::chrono::duration<float>(kMinFrame - measured));
      now = Clock::now();
      measured = std::chrono::duration<float>(now - last).count();
    }
    last = now;
    if (resumed) measured = kNominalDt, resumed = false;
    engine->tick(opt.dt.value_or(measured));
    if (content::art::saveKeptArt()) target::artCacheWritten();
    ++framesRun;
    if (!shotTaken && framesRun == shotFrame) shoot();
    window->present();
    return !engine->quitRequested();
  }

  void finish() {
    if (!shotTaken) {
      // The run ended before the asked frame (quit, or no --frames): draw one still frame for it.
      engine->tick(0);
      shoot();
    }
  }
};

// Everything after the last frame: quit hooks, then the dump. Returns the exit status.
int endRun(eng::Engine& engine, const Options& opt, int status) {
  engine.applicationQuit();
  if (!opt.dumpFile.empty() && !writeDump(engine, opt.dumpFile)) {
    std::fprintf(stderr, "horncrash: cannot write dump %s\n", opt.dumpFile.c_str());
    status = 1;
  }
  return status;
}

}  // namespace

int run(const std::vector<std::string>& args) {
  std::string error;
  std::optional<Options> parsed = parseOptions(args, error);
  if (!parsed) {
    std::fprintf(stderr, "horncrash: %s\n", error.c_str());
    return 2;
  }
  auto r = std::make_shared<GameRun>();
  r->opt = std::move(*parsed);
  const Options& opt = r->opt;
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
    std::string text, why;
    if (!readFile(opt.inputScript, text, why)) {
      std::fprintf(stderr, "horncrash: cannot read input script %s: %s\n", opt.inputScript.c_str(), why.c_str());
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
  cfg.echoLog = opt.verbose;  // the terminal is for a person: warnings always, diagnostics on request
  cfg.seed =
      opt.seed
          ? *opt.seed
          : (opt.headless ? 1 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  r->engine = std::make_unique<eng::Engine>(cfg);
  eng::Engine& engine = *r->engine;
  if (!opt.logFile.empty() && !engine.log().openFile(opt.logFile)) return 1;

  // Preferences: the given file, the per-user file in a window, memory only headless.
  std::string prefsPath = opt.prefsFile;
  if (prefsPath.empty() && !opt.headless) prefsPath = target::defaultPrefsPath(kOrg, kApp);
  if (!prefsPath.empty()) {
    auto store = eng::SqlitePrefStore::open(prefsPath);
    store->setMerge(&PlayerPrefs::Merge);
    target::storeOpened(*store);
    engine.setPrefs(std::move(store));
  }
  for (const auto& [key, value] : opt.setPrefs) {
    if (!PlayerPrefs::IsGameKey(key))
      engine.log().warn("--set-pref: the game has no key \"" + key + "\"; it is stored all the same");
    engine.prefs().setInt(key, value);
  }

  // The window (and SDL) exist only outside headless runs.
  if (!opt.headless) {
    WindowDef def;
    def.width = opt.screenWidth;
    def.height = opt.screenHeight;
    def.fullscreen = opt.fullscreen.value_or(false);
    r->window = Window::open(def, error);
    if (!r->window) {
      std::fprintf(stderr,
                   "horncrash: cannot open the game window with OpenGL ES 3.0 (%s); run with --headless "
                   "to play without graphics\n",
                   error.c_str());
      return 1;
    }
    engine.setScreenSize(r->window->drawableWidth(), r->window->drawableHeight());
    r->window->setScripted(!opt.inputScript.empty());
  }
  const std::string font = opt.font.empty() ? target::defaultFont() : opt.font;
  eng::installPlatform(engine, {.gpu = r->window != nullptr, .audioDevice = r->window != nullptr, .font = font});
  eng::UrlOpener::setHeadless(opt.headless);

  if (!opt.play.empty() && !content::applyPlayFlag(opt.play, error)) {
    std::fprintf(stderr, "horncrash: %s\n", error.c_str());
    return 2;
  }
  // Painted interface art is kept beside the store, so later starts read it (where the target allows).
  content::art::useArtCache(target::artCacheFolder(prefsPath), font);
  content::registerContent(engine);
  const std::string first = opt.scene.empty() ? content::firstScene() : opt.scene;
  if (!engine.hasScene(first)) {
    std::fprintf(stderr, "horncrash: no scene named \"%s\"\n", first.c_str());
    return 1;
  }
  engine.loadSceneNow(first);

  r->player = std::make_unique<InputScriptPlayer>(std::move(script),
                                                  [](std::string_view name) { return eng::ui::findDrawnRect(name); });
  if (!r->window) {
    const float dt = opt.dt.value_or(1.0f / 60.0f);
    while (opt.frames < 0 || r->framesRun < opt.frames) {
      if (!r->player->apply(engine, r->framesRun)) break;
      engine.tick(dt);
      if (content::art::saveKeptArt()) target::artCacheWritten();
      ++r->framesRun;
      if (engine.quitRequested()) break;
    }
    return endRun(engine, opt, r->status);
  }

  r->shotFrame = opt.screenshotFrame > 0 ? opt.screenshotFrame : opt.frames;
  r->shotTaken = opt.screenshotFile.empty();
  target::attach(r->engine.get(), r->window.get());
  // The desktop returns from here when the run is over; a browser returns at once and the run
  // lives on in the frame callbacks (the status then means nothing: a page has no exit code).
  target::runFrames([r] { return r->frame(); },
                    [r] {
                      r->finish();
                      target::attach(nullptr, nullptr);
                      r->status = endRun(*r->engine, r->opt, r->status);
                    });
  return r->status;
}

}  // namespace app
