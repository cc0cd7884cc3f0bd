/*
 * Turns script text into events sorted by frame, then replays them into the engine's input.
 * Parsing is strict and settles finger, key and range questions up front, so the player applies
 * events without checking them again. Element names are the exception: they are looked up when a
 * tap comes due. The player keeps one cursor into the sorted list, and its caller passes the
 * number of frames already run before each tick.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace app {

namespace {

// Must stay outside 0 to 9, the range a script may name.
constexpr int kTapFinger = 10;  // taps use a finger of their own, so they never end a held touch

// Splits on any whitespace, so tabs, repeated spaces and the carriage return of a CRLF line ending
// all vanish.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Accepts the string only if all of it is a finite number, and leaves `out` alone otherwise. For
// "1.5x" strtof stops at the x, so *end is not the terminator. "inf" and "nan" do parse and are
// refused by isfinite.
bool number(const std::string& s, float& out) {
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(s.c_str(), &end);
  // An empty string would pass the *end test and count as 0, hence the test for it.
  if (s.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Base 10 throughout: "010" is 10, and "0x10" is refused at the x. A value too large for long sets
// errno.
bool whole(const std::string& s, long& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno != 0) return false;
  out = v;
  return true;
}

}  // namespace

std::optional<std::vector<ScriptEvent>> parseInputScript(std::string_view text, std::string& error) {
  std::vector<ScriptEvent> events;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  size_t pos = 0;
  // The last line moves pos to size + 1, which ends the loop. For "a\nb" (size 3) pos goes 0, 2,
  // 4. A final newline adds one empty line, which is skipped.
  while (pos <= text.size()) {
    const size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // The cut is made wherever '#' stands, so a name cannot contain one.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    };
    if (w[0] != "at" || w.size() < 3) return fail("expected \"at FRAME EVENT ...\"");
    ScriptEvent e;
    e.line = lineNo;
    if (!whole(w[1], e.frame) || e.frame < 0) return fail("frame \"" + w[1] + "\" is not a whole number >= 0");
    const std::string& ev = w[2];
    // Counts the words after the event's name. arg(i) does no bounds check, so each branch tests
    // argc before using it.
    const size_t argc = w.size() - 3;
    auto arg = [&](size_t i) -> const std::string& { return w[3 + i]; };
    auto fingerArg = [&](size_t i) -> bool {
      // A finger left out is fine and keeps the default 0.
      if (argc <= i) return true;
      long f;
      if (!whole(arg(i), f) || f < 0 || f > 9) return false;
      e.finger = static_cast<int>(f);
      return true;
    };
    if (ev == "touch-down" || ev == "touch-move") {
      e.kind = ev == "touch-down" ? ScriptEvent::Kind::TouchDown : ScriptEvent::Kind::TouchMove;
      if (argc < 2 || argc > 3) return fail(ev + " wants X Y [FINGER]");
      if (!number(arg(0), e.position.x) || !number(arg(1), e.position.y)) return fail(ev + ": X and Y must be numbers");
      if (!fingerArg(2)) return fail(ev + ": FINGER must be 0 to 9");
    } else if (ev == "touch-up") {
      e.kind = ScriptEvent::Kind::TouchUp;
      if (argc > 1) return fail("touch-up wants [FINGER]");
      if (!fingerArg(0)) return fail("touch-up: FINGER must be 0 to 9");
    } else if (ev == "key-down" || ev == "key-up") {
      e.kind = ev == "key-down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
      if (argc != 1) return fail(ev + " wants KEY");
      const eng::Key k = eng::keyFromName(arg(0));
      // Key::Count is the answer for a name that matches no key.
      if (k == eng::Key::Count) return fail("unknown key \"" + arg(0) + "\"");
      e.key = static_cast<int>(k);
    } else if (ev == "axis") {
      e.kind = ScriptEvent::Kind::Axis;
      if (argc != 2) return fail("axis wants NAME VALUE");
      e.name = arg(0);
      if (!number(arg(1), e.value) || e.value < -1 || e.value > 1) return fail("axis VALUE must be a number in -1..1");
    } else if (ev == "button-down" || ev == "button-up") {
      e.kind = ev == "button-down" ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
      // Button names are a single word, unlike tap names, since a second word fails this count.
      if (argc != 1) return fail(ev + " wants NAME");
      e.name = arg(0);
    } else if (ev == "tap") {
      e.kind = ScriptEvent::Kind::Tap;
      if (argc < 1) return fail("tap wants NAME");
      // Element names may hold spaces ("Jump Button").
      e.name = arg(0);
      // Rejoined with single spaces, so a name with two spaces in a row cannot be matched.
      for (size_t i = 1; i < argc; ++i) e.name += " " + arg(i);
    } else if (ev == "quit") {
      e.kind = ScriptEvent::Kind::Quit;
      if (argc != 0) return fail("quit takes nothing");
    } else {
      return fail("unknown event \"" + ev + "\"");
    }
    events.push_back(std::move(e));
  }
  // The player stops at the first event that is not yet due, so frames must ascend. The stable
  // sort keeps file order within a frame, so a touch-down written before its touch-up stays before
  // it.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return events;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events, Locator locator)
    : events_(std::move(events)), locate_(std::move(locator)) {}

bool InputScriptPlayer::apply(eng::Engine& engine, long framesRun) {
  eng::Input& in = engine.input();
  bool keepGoing = true;
  // Applies each event once, including any whose frame has already passed. With events at 0, 0 and
  // 5, a call with 0 applies two, calls with 1 to 4 do nothing, and a call with 5 applies the
  // last.
  while (next_ < events_.size() && events_[next_].frame <= framesRun) {
    const ScriptEvent& e = events_[next_++];
    using K = ScriptEvent::Kind;
    switch (e.kind) {
      case K::TouchDown:
        in.touchDown(e.finger, e.position);
        break;
      case K::TouchMove:
        in.touchMove(e.finger, e.position);
        break;
      case K::TouchUp:
        in.touchUp(e.finger);
        break;
      case K::KeyDown:
        in.key(static_cast<eng::Key>(e.key), true);
        break;
      case K::KeyUp:
        in.key(static_cast<eng::Key>(e.key), false);
        break;
      case K::Axis:
        in.virtualAxis(e.name).set("script", e.value);
        break;
      case K::ButtonDown:
        in.virtualButton(e.name).set("script", true);
        break;
      case K::ButtonUp:
        in.virtualButton(e.name).set("script", false);
        break;
      case K::Tap: {
        // Looked up now and not while parsing, because the element's place is known only once it
        // is drawn. An empty locator counts as not found.
        std::optional<eng::Rect> r = locate_ ? locate_(e.name) : std::nullopt;
        if (!r) {
          // A tap that finds nothing is logged and skipped; the run goes on.
          engine.log().warn("input script line " + std::to_string(e.line) + ": no screen element named \"" + e.name +
                            "\" to tap");
          break;
        }
        // Press and release both go in before the same tick.
        in.touchDown(kTapFinger, r->center());
        in.touchUp(kTapFinger);
        break;
      }
      case K::Quit:
        // The loop does not stop here, so later events due by this frame are still applied.
        keepGoing = false;
        break;
    }
  }
  return keepGoing;
}

}  // namespace app
