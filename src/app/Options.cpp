/*
 * Turns the argument list into an Options value in one pass from left to right, or stops at the
 * first bad argument with a message. Two small helpers convert whole strings to numbers, and two
 * lambdas fetch a flag's value and move the index past it. Each branch checks its own range, while
 * a rule between flags waits until the loop is over. The help text is kept by hand beside the
 * parser, so a new flag has to be added to both.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// Takes the whole string as a base 10 number or refuses it: "12a" fails because strtol stops at
// the a, and a value too large for long fails through errno. `out` changes only on success.
bool toLong(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

// Does not look at errno: an overflow comes back infinite and isfinite refuses it, as it does
// "inf" and "nan". A number too small for float comes out as zero or close to it and is left to
// the caller's range check.
bool toFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

// Every element is read as a flag, so the program's own name must not be in `args`. An empty list
// gives the defaults. When a flag is repeated the last one wins, except --set-pref, which collects
// them all.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, and the loop's own ++i then steps past it: for "--frames 5" at index
    // 0, i becomes 1 here and 2 for the next round. `a` was bound earlier and still names the flag
    // in messages. The value is taken whatever it looks like, even if it begins with "--".
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    // A path or a name: an empty one names nothing (and would quietly mean "the default").
    auto named = [&](const char* what) -> const std::string* {
      const std::string* v = value(what);
      if (v && v->empty()) {
        error = a + " needs " + what + ", not an empty value";
        return nullptr;
      }
      return v;
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad flag later in the line is still refused.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      // Shares one field with --windowed, so the later of the two decides.
      o.fullscreen = true;
    } else if (a == "--windowed") {
      o.fullscreen = false;
    } else if (a == "--frames") {
      const std::string* v = value("a number of frames");
      if (!v) return std::nullopt;
      // Zero is allowed and runs no frames. The default -1, meaning no limit, cannot be typed. A
      // refused number may already be in o.frames, but `o` is dropped with the return.
      if (!toLong(*v, o.frames) || o.frames < 0) {
        error = "--frames wants a whole number >= 0, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      const std::string* v = value("seconds");
      if (!v) return std::nullopt;
      float dt;
      // toFloat must run first, since it sets dt only on success. 1 is accepted and 0 is not.
      if (!toFloat(*v, dt) || dt <= 0 || dt > 1) {
        error = "--dt wants seconds in (0, 1], not \"" + *v + "\"";
        return std::nullopt;
      }
      o.dt = dt;
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (!v) return std::nullopt;
      // Read as a signed long, so the largest seed is LONG_MAX even though the field is unsigned.
      long s;
      if (!toLong(*v, s) || s < 0) {
        error = "--seed wants a whole number >= 0, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned long long>(s);
    } else if (a == "--prefs") {
      const std::string* v = named("a file");
      if (!v) return std::nullopt;
      o.prefsFile = *v;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--log") {
      const std::string* v = named("a file");
      if (!v) return std::nullopt;
      o.logFile = *v;
    } else if (a == "--input") {
      const std::string* v = named("a script file");
      if (!v) return std::nullopt;
      o.inputScript = *v;
    } else if (a == "--set-pref") {
      const std::string* v = value("KEY=VALUE");
      if (!v) return std::nullopt;
      const size_t eq = v->find('=');
      long val;
      // The first '=' splits the text: "Coins=12" gives key "Coins" and value 12, while "A=B=3"
      // fails because "B=3" is not a number. eq == 0 means an empty key. The range is tested on
      // the long, before the cast to int could change the value.
      if (eq == std::string::npos || eq == 0 || !toLong(v->substr(eq + 1), val) || val < INT32_MIN || val > INT32_MAX) {
        error = "--set-pref wants KEY=VALUE with a 32-bit whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.setPrefs.emplace_back(v->substr(0, eq), static_cast<int>(val));
    } else if (a == "--dump") {
      const std::string* v = named("a file");
      if (!v) return std::nullopt;
      o.dumpFile = *v;
    } else if (a == "--screen") {
      const std::string* v = value("WxH");
      if (!v) return std::nullopt;
      const size_t x = v->find('x');
      long w, h;
      // "800x600" splits at index 3 into 800 and 600. "x600" fails on its empty width and
      // "800x600x2" on "600x2". The conversions must stay ahead of the range tests, which would
      // otherwise read w and h unset.
      if (x == std::string::npos || !toLong(v->substr(0, x), w) || !toLong(v->substr(x + 1), h) || w < 16 || h < 16 ||
          w > 16384 || h > 16384) {
        error = "--screen wants WIDTHxHEIGHT (16 to 16384 each), not \"" + *v + "\"";
        return std::nullopt;
      }
      o.screenWidth = static_cast<int>(w);
      o.screenHeight = static_cast<int>(h);
    } else if (a == "--screenshot") {
      const std::string* v = named("a PNG file");
      if (!v) return std::nullopt;
      o.screenshotFile = *v;
    } else if (a == "--screenshot-frame") {
      const std::string* v = value("a frame number");
      if (!v) return std::nullopt;
      // Frames count from 1 here, because run() compares the number after counting the frame just
      // drawn.
      if (!toLong(*v, o.screenshotFrame) || o.screenshotFrame < 1) {
        error = "--screenshot-frame wants a frame number >= 1, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      const std::string* v = named("a scene name");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--play") {
      // Three words must follow: at index 0 the list needs at least four entries. Only their
      // number is checked here; run() hands them to content::applyPlayFlag, which may still refuse
      // them.
      if (i + 3 >= args.size()) {
        error = "--play needs THEME MODE GOAT, for example --play village timetrial 1";
        return std::nullopt;
      }
      o.play = {args[i + 1], args[i + 2], args[i + 3]};
      i += 3;
    } else if (a == "--font") {
      const std::string* v = named("a font file or family");
      if (!v) return std::nullopt;
      o.font = *v;
    } else {
      error = "unknown flag \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  // Tested after the loop because the two flags may come in either order.
  if (!o.screenshotFile.empty() && o.headless) {
    error = "--screenshot needs a window; leave out --headless";
    return std::nullopt;
  }
  return o;
}

// A raw string, printed as it stands; a closing parenthesis followed by a double quote would end
// it early. The defaults and limits quoted in it are copies of values set elsewhere, such as
// 1280x800 in Options and the 64 MB script limit in the runner, so change both together.
std::string helpText() {
  return R"(horncrash: a goat loose in a village and a city.

Usage: horncrash [flags]

Window and run:
  --help                 this text
  --version              print the version
  --fullscreen           start fullscreen (F11 toggles)
  --windowed             start in a window (default)
  --screen WxH           window size, and the screen size reported headless (default 1280x800)
  --headless             no window, no GL, no audio device
  --frames N             stop after N frames
  --dt SECONDS           fixed frame time (default: real time in a window, 1/60 headless)
  --seed N               seed of the random source (default 1 headless, time-based in a window)
  --play THEME MODE GOAT start a session directly: THEME village|city, MODE timetrial|freeroam,
                         GOAT 1..5 (goes through the loading scene like the menu does)
  --scene NAME           start in the named scene instead of the loading scene
  --font FILE|FAMILY     font for texts (default: DejaVu Sans through fontconfig)

State:
  --prefs FILE           preference store file (default: the per-user preference path in a
                         window, memory only headless)
  --set-pref KEY=VALUE   write a preference before the first frame (repeatable; a key the game
                         does not use is warned about)
  --log FILE             also write the engine log to FILE

Progress (banked points, unlocked goats and themes, tasks, achievements, options) is stored in
  $XDG_DATA_HOME/horncrash/horncrash/prefs.sqlite (usually ~/.local/share/horncrash/horncrash/).
  To start over, quit the game and delete that file; --prefs FILE plays on a store of its own.
  One game at a time saves to a store: a second one started on it plays on a copy, unsaved.
  --verbose              print the engine's diagnostic lines too (warnings always print)

Testing:
  --input SCRIPT         timed input (at most 64 MB), one event a line: "at FRAME EVENT", FRAME
                         counting frames already run (at 0 is before the first). Events:
                           touch-down X Y [FINGER]   touch-move X Y [FINGER]   touch-up [FINGER]
                           key-down KEY              key-up KEY     (escape, up, down, left,
                                                     right, w, a, s, d, space, enter, f11, ...)
                           axis NAME VALUE           button-down NAME          button-up NAME
                           tap NAME                  (press and release on the named screen element)
                           quit
                         X, Y are pixels from the bottom-left; '#' starts a comment.
  --dump FILE            at exit, write the scene, time, preferences, log and every object with
                         its components' fields as JSON
  --screenshot FILE      write a PNG of a frame (window mode)
  --screenshot-frame N   the frame to capture (default: the last)

Exit status: 0 after a normal run, 2 for bad flags or a bad input script, 1 when start-up fails.
)";
}

}  // namespace app
