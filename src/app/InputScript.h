// The --input script: timed input, one event a line, "at FRAME EVENT". It acts as one more input
// device: a held axis or button keeps its value until the script changes it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace eng {
class Engine;
}

namespace app {

struct ScriptEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Axis, ButtonDown, ButtonUp, Tap, Quit };
  long frame = 0;  // frames already run when it applies (0: before the first frame)
  Kind kind = Kind::Quit;
  eng::Vec2 position{0};
  int finger = 0;
  int key = 0;
  std::string name;
  float value = 0;
  int line = 0;
};

/// Parses a whole script. On the first malformed line returns nullopt with "line N: why" in `error`.
std::optional<std::vector<ScriptEvent>> parseInputScript(std::string_view text, std::string& error);

/// Feeds parsed events into an engine's input as their frames come.
class InputScriptPlayer {
 public:
  /// Finds a screen element's drawn rectangle by object name (pixels from the bottom-left).
  using Locator = std::function<std::optional<eng::Rect>(std::string_view name)>;

  InputScriptPlayer(std::vector<ScriptEvent> events, Locator locator);
  /// Applies every event due before frame `framesRun + 1`. Returns false once a quit event ran.
  bool apply(eng::Engine& engine, long framesRun);
  bool done() const { return next_ >= events_.size(); }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  Locator locate_;
};

}  // namespace app
