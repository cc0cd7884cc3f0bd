#include <emscripten.h>

#include <cstring>
#include <string>

#include "app/Target.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/ui/UiSystem.h"

// The browser's side of the runner. The page (web/shell.js) mounts the store's folder on IndexedDB
// and reads it back before main() runs; every commit here asks it to write the folder back. The
// hooks at the end let the page, and its tests, see what the game shows.

namespace app::target {

namespace {

constexpr const char* kStoreFolder = "/horncrash/";  // IndexedDB-backed, mounted by the page
eng::Engine* gEngine = nullptr;

std::function<bool()> gFrame;
std::function<void()> gDone;

void browserFrame() {
  if (gFrame && gFrame()) return;
  emscripten_cancel_main_loop();
  gFrame = nullptr;
  if (auto done = std::move(gDone)) done();
  EM_ASM({
    if (Module.hcEnded) Module.hcEnded();
  });
}

}  // namespace

void runFrames(std::function<bool()> frame, std::function<void()> done) {
  gFrame = std::move(frame);
  gDone = std::move(done);
  // One frame per display refresh; returns at once and the page keeps the game alive.
  emscripten_set_main_loop(&browserFrame, 0, 0);
}

std::string defaultPrefsPath(const std::string&, const std::string&) {
  return std::string(kStoreFolder) + "prefs.sqlite";
}

void storeOpened(eng::SqlitePrefStore& store) {
  if (store.path().rfind(kStoreFolder, 0) != 0) return;  // a --prefs file elsewhere stays where it is
  store.setOnCommit([] {
    EM_ASM({
      if (Module.hcStoreCommitted) Module.hcStoreCommitted();
    });
  });
  EM_ASM({
    if (Module.hcStoreCommitted) Module.hcStoreCommitted();
  });  // a new store exists from now on
}

// Beside the store, so the art reaches IndexedDB with it and a later visit reads it instead of
// painting it again. A store elsewhere (a --prefs file on the page's memory) keeps none: nothing
// there outlives the page.
std::string artCacheFolder(const std::string& prefsPath) {
  if (prefsPath.rfind(kStoreFolder, 0) != 0) return {};
  return std::string(kStoreFolder, std::strlen(kStoreFolder) - 1);
}

// The file is written rarely (when art not kept before was made: the first start, a first
// session) and whole; the page's write-back stores only files that changed.
void artCacheWritten() {
  EM_ASM({
    if (Module.hcStoreCommitted) Module.hcStoreCommitted();
  });
}

std::string defaultFont() { return "/fonts/DejaVuSans.ttf"; }  // packaged with the site

void attach(eng::Engine* engine, Window*) { gEngine = engine; }

}  // namespace app::target

// Read-only hooks for the page: the scene shown, the frames run, a stored value, where a named
// element is drawn.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* hc_scene() {
  return app::target::gEngine ? app::target::gEngine->sceneName().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE double hc_frame() {
  return app::target::gEngine ? static_cast<double>(app::target::gEngine->time().frameCount) : 0;
}

EMSCRIPTEN_KEEPALIVE int hc_pref(const char* key) {
  return app::target::gEngine && key ? app::target::gEngine->prefs().getInt(key) : 0;
}

/// Writes x, y, width, height in drawable pixels from the bottom-left; 0 when nothing of that name
/// was drawn in the last frame.
EMSCRIPTEN_KEEPALIVE int hc_drawn_rect(const char* name, float* out) {
  if (!app::target::gEngine || !name || !out) return 0;
  auto* ui = app::target::gEngine->system<eng::ui::UiSystem>();
  if (!ui) return 0;
  const auto rect = ui->findDrawnRect(name);
  if (!rect) return 0;
  out[0] = rect->x, out[1] = rect->y, out[2] = rect->width, out[3] = rect->height;
  return 1;
}
}
