// Command-line flags of the runner.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool verbose = false;            // --verbose: print the engine's diagnostic lines too
  std::optional<bool> fullscreen;  // --fullscreen / --windowed; default windowed
  long frames = -1;                // stop after N frames; -1: run until quit
  std::optional<float> dt;         // fixed frame time
  std::optional<unsigned long long> seed;
  std::string prefsFile;
  std::string logFile;
  std::string inputScript;
  std::vector<std::pair<std::string, int>> setPrefs;
  std::string dumpFile;
  int screenWidth = 1280, screenHeight = 800;
  std::string screenshotFile;
  long screenshotFrame = -1;      // -1: the last frame
  std::string scene;              // --scene NAME: start in this scene instead of the first
  std::vector<std::string> play;  // --play THEME MODE GOAT
  std::string font;               // --font FILE_OR_FAMILY
};

/// Parses argv. On a bad flag returns nullopt and puts a message in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string helpText();

}  // namespace app
