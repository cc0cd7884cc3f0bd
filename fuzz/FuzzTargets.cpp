/*
 * Feeds raw bytes to the flag parser, the script parser and the preference store, and aborts when
 * a result breaks a rule that callers rely on. Refused input is a normal outcome: the parsers must
 * then give a reason, and the checks on values run only for input that was accepted. The store
 * target goes through the disk, using a directory of its own that it clears before and after each
 * input.
 */
#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace fuzz {

namespace {

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG, and libFuzzer
// records the input as a crash.
void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

// A quiet engine, so the store's diagnostics go to its log and not to stderr.
eng::Engine& quietEngine() {
  static std::unique_ptr<eng::Engine> engine = [] {
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    return std::make_unique<eng::Engine>(cfg);
  }();
  // The engine outlives each input, so its log is emptied here or it would grow over a long run.
  engine->log().clear();
  return *engine;
}

}  // namespace

void options(const uint8_t* data, size_t size) {
  // Starts with one empty argument, so empty input parses as a single "". The bytes a, NUL, NUL, b
  // give "a", "" and "b".
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  std::string error;
  const auto parsed = app::parseOptions(args, error);
  check(parsed.has_value() || !error.empty(), "a refused command line says why");
  if (!parsed) return;
  check(parsed->frames >= -1, "frames is a count or -1");
  check(!parsed->dt || (*parsed->dt > 0 && *parsed->dt <= 1), "dt lies in (0, 1]");
  check(parsed->screenWidth >= 16 && parsed->screenHeight >= 16, "the screen has a size");
}

void inputScript(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto events = app::parseInputScript(text, error);
  if (!events) {
    check(error.rfind("line ", 0) == 0, "a refused script names its line");
    return;
  }
  for (const app::ScriptEvent& e : *events) {
    check(e.frame >= 0, "events come at frames >= 0");
    check(e.finger >= 0 && e.finger <= 9, "fingers are 0 to 9");
    check(e.kind != app::ScriptEvent::Kind::Axis || (e.value >= -1 && e.value <= 1), "axis values in -1..1");
  }
}

void prefsFile(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  eng::Engine& engine = quietEngine();
  (void)engine;
  // The process id keeps fuzzers running side by side out of each other's files.
  static const fs::path dir = fs::temp_directory_path() / ("horncrash-fuzz-prefs-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.sqlite").string();
  {
    // The scope closes the stream, so the bytes are written out before the store opens the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::map<std::string, int32_t, std::less<>> seen;
  {
    auto store = eng::SqlitePrefStore::open(path);
    check(store != nullptr, "opening never gives null");
    seen = store->all();
    store->setInt("FuzzKey", 7);
    seen["FuzzKey"] = 7;
    const bool committed = store->commit();
    check(committed || !store->durable(), "a durable store commits");
    // A store that is not durable promises nothing about a reopen, so the comparison below is
    // skipped.
    if (!store->durable()) {
      fs::remove_all(dir, ec);
      return;
    }
  }
  {
    // The first store is destroyed by now, so this one has to get its values from the file.
    auto again = eng::SqlitePrefStore::open(path);
    check(again->all() == seen, "what was committed reads back the same");
  }
  fs::remove_all(dir, ec);
}

}  // namespace fuzz
