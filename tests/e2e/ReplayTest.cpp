// One script, seed and frame time give the same game in a window as headless: the dumps agree in
// everything but what only drawing decides (text measured with the real font, draw statistics,
// meshes merged for drawing, the log's lines about the window and the audio device).
#include <gtest/gtest.h>

#include <fstream>

#include "GameRun.h"

namespace {

// Rewrites a dump without the drawing-only fields, one field a line, for a readable diff.
const char* kStrip = R"(
import json, sys
def walk(v, path, out):
    if isinstance(v, dict):
        for k, x in v.items():
            if k in ("screenRect", "textSize", "drawnRect", "render", "merged"): continue
            walk(x, path + "/" + k, out)
    elif isinstance(v, list):
        for i, x in enumerate(v):
            walk(x, path + "/" + (x.get("name", "") + "#" + str(i) if isinstance(x, dict) else str(i)), out)
    else:
        out.append(path + " = " + json.dumps(v))
d = json.load(open(sys.argv[1]))
d.pop("log", None)
out = []
walk(d, "", out)
open(sys.argv[2], "w").write("\n".join(out) + "\n")
)";

}  // namespace

TEST(Replay, WindowAndHeadlessRunsOfOneScriptAgree) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (scripts/test does)";
  e2e::TempDir dir;
  ASSERT_TRUE(dir.ok());
  {
    // Walk, turn, jump and butt about the city, pause and go on, through the loading page.
    std::ofstream(dir.path("play.txt")) << "at 0 axis Vertical 1\n"
                                           "at 120 axis Horizontal 0.6\nat 160 axis Horizontal 0\n"
                                           "at 200 button-down Jump\nat 202 button-up Jump\n"
                                           "at 240 tap PauseButton\nat 280 tap pause_Close\n"
                                           "at 320 axis Horizontal -0.8\nat 360 axis Horizontal 0\n"
                                           "at 380 button-down Jump\nat 382 button-up Jump\n";
    std::ofstream(dir.path("strip.py")) << kStrip;
  }
  // The city: where its people and traffic meet the goat (the village plays through in PlayThrough).
  for (const char* theme : {"city"}) {
    const std::string common = std::string("--play ") + theme +
                               " freeroam 2 --seed 11 --dt 0.016666668 --frames 420 --screen 480x300 --input " +
                               dir.path("play.txt");
    const e2e::RunResult h =
        e2e::runGame(common + " --headless --prefs " + dir.path("h.db") + " --dump " + dir.path("h.json"));
    ASSERT_EQ(h.status, 0) << h.output;
    const e2e::RunResult w = e2e::runGame(common + " --prefs " + dir.path("w.db") + " --dump " + dir.path("w.json"));
    ASSERT_EQ(w.status, 0) << w.output;
    for (const char* side : {"h", "w"}) {
      const std::string s(side);
      ASSERT_EQ(
          std::system(
              ("python3 " + dir.path("strip.py") + " " + dir.path(s + ".json") + " " + dir.path(s + ".txt")).c_str()),
          0);
    }
    FILE* p = popen(("diff " + dir.path("h.txt") + " " + dir.path("w.txt") + " | head -40").c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    EXPECT_EQ(out, "") << theme << ": headless (<) and window (>) differ";
    std::remove(dir.path("h.db").c_str());
    std::remove(dir.path("w.db").c_str());
  }
}
