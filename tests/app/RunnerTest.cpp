// The runner end to end, through the real binary: exit status, dumps, preferences, bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The status is the exit code, or -1 when the process could not be started or did not exit
// normally. The checks below expect 0 or 2, so -1 fails them.
struct Result {
  int status;
  std::string output;
};

// The arguments go through the shell, so quotes in them work as on a command line and '' becomes
// an empty argument. Standard error is merged into the output, which lets one string be searched
// for results and warnings alike.
Result runGame(const std::string& args) {
  const std::string cmd = std::string(HC_GAME_BINARY) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // pclose waits for the process and returns its raw wait status. The exit code may be taken from
  // that only after a normal exit, not after a signal.
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A missing file reads as an empty string, so a search in it fails as an ordinary expectation.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test gets a fresh directory for its stores, dumps and scripts, so nothing saved by one test
// can reach another.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a string literal.
    char tmpl[] = "/tmp/hc-runner-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  // An empty name gives the directory itself with a trailing slash, which the bad-input table uses
  // as a script path.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

}  // namespace

TEST_F(Runner, HeadlessRunWritesAValidDump) {
  const Result r = runGame("--headless --frames 600 --set-pref Answer=42 --dump " + path("out.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string dump = slurp(path("out.json"));
  EXPECT_NE(dump.find("\"frame\":600"), std::string::npos);
  EXPECT_NE(dump.find("\"Answer\":42"), std::string::npos);
  EXPECT_NE(dump.find("\"IsPlayerPrefs\":1"), std::string::npos) << "the menu wrote the first-run defaults";
  EXPECT_NE(dump.find("\"objects\":["), std::string::npos);
  // The document must parse: python is on every machine the tests run on.
  const int parsed =
      std::system(("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + path("out.json")).c_str());
  // json.load raises on malformed text, which makes python exit with a non-zero status.
  EXPECT_EQ(parsed, 0);
}

TEST_F(Runner, BadFlagsAndScriptsFailBeforeTheFirstFrame) {
  { std::ofstream(path("bad.txt")) << "at 0 key-down w\nat 3 wiggle\n"; }
  const struct {
    std::string args;
    const char* message;
  } cases[] = {
      {"--frobnicate", "unknown flag"},
      {"--frames", "--frames needs"},
      {"--frames -2", "--frames wants"},
      {"--dt 0", "--dt wants"},
      {"--screen 12", "--screen wants"},
      {"--set-pref Key", "--set-pref wants"},
      {"--headless --screenshot x.png", "needs a window"},
      {"--headless --input " + path("bad.txt") + " --dump " + path("never.json"), "line 2: unknown event"},
      {"--headless --input " + path("missing.txt"), "cannot read input script"},
      {"--headless --input " + path("") + " --dump " + path("never.json"), "is a directory"},
      // A device or a pipe is read no further than a script can be.
      {"--headless --input /dev/zero --dump " + path("never.json"), "larger than 64 MB"},
      {"--headless --prefs '' --dump " + path("never.json"), "--prefs needs a file, not an empty value"},
      {"--headless --scene ''", "--scene needs a scene name, not an empty value"},
      {"--headless --dump ''", "--dump needs a file, not an empty value"},
  };
  for (const auto& c : cases) {
    const Result r = runGame(c.args);
    // Status 2 marks a refused command line or script, as opposed to -1 for a crash.
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
  // Several rows name the same dump file, so this one look after the loop covers them all.
  EXPECT_FALSE(std::ifstream(path("never.json")).good()) << "no frame ran, nothing was dumped";
}

TEST_F(Runner, PreferencesPersistAcrossRuns) {
  // A key the game does not know draws a warning only: the run still succeeds and the value is
  // still stored.
  const Result set = runGame("--headless --frames 1 --prefs " + path("p.sqlite") + " --set-pref Coins=7");
  ASSERT_EQ(set.status, 0);
  EXPECT_NE(set.output.find("the game has no key \"Coins\""), std::string::npos) << set.output;
  // This run sets no preference, so the 7 in its dump can only come from the store file.
  const Result r = runGame("--headless --frames 1 --prefs " + path("p.sqlite") + " --dump " + path("d.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(slurp(path("d.json")).find("\"Coins\":7"), std::string::npos);
}

TEST_F(Runner, TheInterfaceArtIsKeptBesideTheStoreAndADamagedCopyIsMadeAgain) {
  // The cache is looked for as ui-art.cache in the directory of the store, so the three starts
  // share it through the same --prefs path.
  const std::string start = "--headless --frames 30 --prefs " + path("p.sqlite");
  ASSERT_EQ(runGame(start).status, 0);
  const std::string kept = slurp(path("ui-art.cache"));
  // Without a minimum size, a cache that was never written would read as empty each time and the
  // comparisons below would pass.
  ASSERT_GT(kept.size(), 1000u) << "the first start keeps what it painted";
  ASSERT_EQ(runGame(start).status, 0);
  EXPECT_EQ(slurp(path("ui-art.cache")), kept) << "a later start reads it all and makes nothing new";
  // The stream is a temporary, closed at the end of this statement, so the five bytes are on disk
  // before the next start.
  std::ofstream(path("ui-art.cache"), std::ios::trunc) << "HCART";  // cut short
  const Result r = runGame(start);
  ASSERT_EQ(r.status, 0) << r.output;
  // Equal bytes also require the painting to give the same result every time.
  EXPECT_EQ(slurp(path("ui-art.cache")), kept) << "painted again and kept whole";
}

TEST_F(Runner, DirectStartReachesTheTaskPageThroughTheLoadingScene) {
  // Tasks count from 1 on the command line and from 0 in the preferences, which is why the check
  // below wants taskIndex 0 for task 1.
  const Result r = runGame("--play village timetrial 1 --headless --frames 900 --dump " + path("play.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  // A failed assert makes python exit non-zero, and the text after its comma lands in the test
  // output as the reason.
  const std::string check = R"(
import json, sys
d = json.load(open(sys.argv[1]))
assert d["scene"] == "Village_Theme", d["scene"]
objs = {o["name"]: o for o in d["objects"]}
assert "LoadingPage" not in objs, "the loading page is gone"
gm = objs["GameplayManager"]["components"]["GameplayManager"]
assert gm["mGameState"] == 9, gm
assert objs["TaskPopUp"]["active"] and not objs["InGameUI"]["active"]
assert objs["GameManager"]["persistent"]
assert d["prefs"]["taskIndex"] == 0 and d["prefs"]["VillageTheme"] == 1
)";
  std::ofstream(path("check.py")) << check;
  EXPECT_EQ(std::system(("python3 " + path("check.py") + " " + path("play.json")).c_str()), 0);
  // "marathon" stands in the place of the mode, so the run is refused with the same status as a
  // bad flag.
  const Result bad = runGame("--play village marathon 1 --headless --frames 1");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("MODE is timetrial or freeroam"), std::string::npos);
}

TEST_F(Runner, ScriptedSessionScoresAndStoresTheBank) {
  // OK on the task page, a quarter turn right on the joystick axis, then a walk into the fruit
  // stall beside the start.
  std::ofstream(path("stall.txt")) << "at 640 key-down escape\nat 642 key-up escape\n"
                                      "at 660 axis Horizontal 0.5\nat 795 axis Horizontal 0\n"
                                      "at 800 axis Vertical 0.3\nat 1100 axis Vertical 0\n";
  // The bank starts at 1000 and the walk scores 20, so 1020 is expected both in the stored
  // preference and in the manager's total. The 1200 frames leave 100 after the script's last event
  // at 1100.
  const Result r = runGame(
      "--play village timetrial 1 --set-pref tutorialIndex=1 --set-pref TotalScoreInGame=1000 "
      "--headless --frames 1200 --input " +
      path("stall.txt") + " --dump " + path("stall.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  // Components of all objects are merged into one map by component name. A later one replaces an
  // earlier one of the same name, so only components that occur once can be read reliably this
  // way.
  const std::string check = R"(
import json, sys
d = json.load(open(sys.argv[1]))
c = {k: v for o in d["objects"] for k, v in o["components"].items()}
gm, task = c["GameplayManager"], c["TaskHandler"]
assert gm["mGameState"] == 3, gm["mGameState"]
assert gm["m_iCurrentScore"] == 20, gm["m_iCurrentScore"]
assert task["mtFrist"] == 1 and task["TASK"][0] == "1", task
assert d["prefs"]["TotalScoreInGame"] == 1020 == gm["m_iTotalScore"], d["prefs"]
assert d["prefs"]["CurrentScoreForLevel"] == 20
)";
  std::ofstream(path("stall.py")) << check;
  EXPECT_EQ(std::system(("python3 " + path("stall.py") + " " + path("stall.json")).c_str()), 0);
}

TEST_F(Runner, HelpAndVersion) {
  const Result help = runGame("--help");
  EXPECT_EQ(help.status, 0);
  // Looks for each flag's name in the help text, not for its description; a renamed flag must be
  // changed here too.
  for (const char* flag :
       {"--headless", "--frames", "--dt", "--seed", "--prefs", "--log", "--input", "--set-pref", "--dump", "--screen",
        "--screenshot", "--fullscreen", "--windowed", "--version", "--verbose"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  const Result v = runGame("--version");
  EXPECT_EQ(v.status, 0);
  // The version line must begin with the program's name and a space; what follows is left open.
  EXPECT_EQ(v.output.rfind("horncrash ", 0), 0u);
}

TEST_F(Runner, TheTerminalGetsWarningsAndTheLogGetsEverything) {
  // A session with hits logs the engine's diagnostic lines; none of them reach the terminal unless
  // asked for, while the log file and the dump keep them all. A damaged store is a warning a person
  // must see.
  std::ofstream(path("walk.txt")) << "at 640 key-down escape\nat 642 key-up escape\n"
                                     "at 660 axis Horizontal 0.5\nat 795 axis Horizontal 0\n"
                                     "at 800 axis Vertical 0.3\nat 1100 axis Vertical 0\n";
  // Both runs below share these arguments, the log path included, so what differs on the terminal
  // comes from --verbose.
  const std::string args = "--play village timetrial 1 --set-pref tutorialIndex=1 --headless --frames 1150 --input " +
                           path("walk.txt") + " --log " + path("log.txt");
  const Result quiet = runGame(args + " --dump " + path("quiet.json"));
  ASSERT_EQ(quiet.status, 0) << quiet.output;
  // Standard error is part of the output, so this also catches stray lines written there.
  EXPECT_EQ(quiet.output, "") << "a normal run prints nothing but warnings";
  // Read before the verbose run, which is given the same log path.
  const std::string log = slurp(path("log.txt"));
  EXPECT_NE(log.find(" COL >>"), std::string::npos) << log;
  EXPECT_NE(slurp(path("quiet.json")).find(" COL >>"), std::string::npos);

  const Result verbose = runGame(args + " --verbose");
  ASSERT_EQ(verbose.status, 0);
  EXPECT_NE(verbose.output.find(" COL >>"), std::string::npos);

  // Plain text where a database is expected: the run must warn and carry on to a normal exit, not
  // refuse to start.
  std::ofstream(path("broken.db")) << "this is not a database";
  const Result damaged = runGame("--headless --frames 5 --prefs " + path("broken.db"));
  EXPECT_EQ(damaged.status, 0);
  EXPECT_NE(damaged.output.find("prefs: "), std::string::npos) << damaged.output;
}
