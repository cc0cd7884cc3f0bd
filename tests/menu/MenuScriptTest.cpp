// The menu through the runner, as a script drives it: a headless boot through the loading scene,
// taps by button name to the goat page, and the dump showing the menu's fields and the camera's
// target page.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string run(const std::string& args, int& status) {
  const std::string cmd = std::string(HC_GAME_BINARY) + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int raw = pclose(p);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(MenuScript, TapsByNameWalkFromBootToTheGoatPageAndTheDumpShowsIt) {
  char tmpl[] = "/tmp/hc-menu-script-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  {
    // Boot and the loading bar take about eight seconds; each page then needs a second or two.
    std::ofstream(dir + "/walk.txt") << "at 700 tap MenuPagePlayButton\n"
                                        "at 900 tap VillageThemeButton\n"
                                        "at 1100 tap Time_TrialButton\n"
                                        "at 1300 tap MoveToNextGoat\n";
  }
  int status = -1;
  const std::string out =
      run("--headless --frames 1600 --set-pref ISGameStart_Camera=1 --set-pref ISGameStart=1 "
          "--set-pref TotalScoreInGame=12000 --input " +
              dir + "/walk.txt --dump " + dir + "/out.json",
          status);
  ASSERT_EQ(status, 0) << out;
  const std::string dump = slurp(dir + "/out.json");
  EXPECT_NE(dump.find("\"scene\":\"GoatSelectionScene\""), std::string::npos);
  EXPECT_NE(dump.find("\"mCurrentPage\":\"GoatSelection\""), std::string::npos);
  EXPECT_NE(dump.find("\"mi_SelectedGoatID\":2"), std::string::npos);
  EXPECT_NE(dump.find("\"mNextPage\":\"GoatSelection\""), std::string::npos);
  EXPECT_NE(dump.find("\"_sbuttonClicked\":\"MoveToNextGoat\""), std::string::npos);
  EXPECT_NE(dump.find("\"TotalGoatEnabled\":2"), std::string::npos) << "12000 points unlock goat 2";
  std::system(("rm -rf " + dir).c_str());
}
