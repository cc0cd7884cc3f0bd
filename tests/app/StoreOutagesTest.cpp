// The player's store when the file is out of reach for a while, as the game runs it (the store
// with the game's merge rule): another game on it, a file this user may not read, a read-only
// place, a lock at start-up, a full disk (a tmpfs of 128 KB: the store's files take some 70). Each case starts from a
// file that holds a bank of 1215 and a finished tutorial, lets a game earn 215, and checks what the file holds
// afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"
#include "session/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Values = eng::SqlitePrefStore::Values;
using Store = std::unique_ptr<eng::SqlitePrefStore>;

constexpr const char* kBank = PrefKeys::TotalScoreInGame;
const Values kHeld = {{kBank, 1215}, {PrefKeys::tutorialIndex, 1}};

Store openStore(const std::string& path) {
  Store s = eng::SqlitePrefStore::open(path);
  s->setMerge(&PlayerPrefs::Merge);
  return s;
}

// As a scoring event does: the bank as the store has it, plus the points.
void earn(eng::PrefStore& s, int points) { s.setInt(kBank, saturatingAdd(s.getInt(kBank), points)); }

// Commits until one reaches the file; the store tries an unusable file again twice a second.
bool commitWithin(eng::PrefStore& s, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!s.commit()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's rows, read with SQLite alone (read-only, so nothing is changed by looking).
Values rows(const std::string& path) {
  Values out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &q, nullptr) == SQLITE_OK)
      while (sqlite3_step(q) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = sqlite3_column_int(q, 1);
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return out;
}

void exec(sqlite3* db, const char* sql) {
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// A store file as a player has it: written by the game, closed.
void makeStore(const std::string& path) {
  Store s = openStore(path);
  for (const auto& [k, v] : kHeld) s->setInt(k, v);
  ASSERT_TRUE(s->commit());
}

// Runs `body` in a child process (as `nobody` when the tests run as root, who may read anything)
// and returns its exit status; the body returns 0 for what it expected.
int inChild(bool asNobody, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A small tmpfs of its own, when this process may mount one.
struct Tmpfs {
  std::string dir;
  bool mounted = false;
  Tmpfs(const std::string& at, const char* size) : dir(at) {
    fs::create_directories(dir);
    mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, size) == 0;
  }
  bool readOnly(bool ro) {
    return mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | (ro ? MS_RDONLY : 0), nullptr) == 0;
  }
  ~Tmpfs() {
    if (mounted) umount2(dir.c_str(), MNT_DETACH);
  }
};

class StoreOutages : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/hc-outage-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::vector<std::string> asideFiles(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(e.path());
    return found;
  }
  std::string dir_;
};

TEST_F(StoreOutages, WhatTheFileHoldsAfterwards) {
  struct Case {
    const char* name;
    // Plays a game on the store at `path` (made from kHeld); returns "" or why it was skipped.
    std::function<std::string(const std::string& path)> play;
    Values onDisk;
  };
  Values earned = kHeld;
  earned[kBank] = 1215 + 215;

  const std::vector<Case> cases = {
      {"two_games",
       [](const std::string& path) -> std::string {
         Store first = openStore(path);
         EXPECT_TRUE(first->durable());
         // A second game started while the first plays: it is told it plays on a copy, and what it
         // writes never reaches the file.
         const std::string cmd = std::string(HC_GAME_BINARY) + " --headless --frames 2 --prefs " + path +
                                 " --set-pref TotalScoreInGame=99999 2>&1";
         std::string output;
         FILE* p = popen(cmd.c_str(), "r");
         char buf[4096];
         for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
         EXPECT_EQ(p ? pclose(p) : -1, 0) << output;
         EXPECT_NE(output.find("another game is running on " + path + "; this one plays on a copy"), std::string::npos)
             << output;
         earn(*first, 215);
         EXPECT_TRUE(first->commit());
         return "";
       },
       earned},
      {"written_outside_meanwhile",
       [](const std::string& path) -> std::string {
         // A commit writes the keys it changed and nothing else: a value another program wrote
         // into the file meanwhile stays.
         Store game = openStore(path);
         sqlite3* other = nullptr;
         EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
         exec(other, "INSERT INTO prefs VALUES('LevelDone', 1)");
         sqlite3_close(other);
         earn(*game, 215);
         EXPECT_TRUE(game->commit());
         return "";
       },
       [&] {
         Values v = earned;
         v["LevelDone"] = 1;
         return v;
       }()},
      {"permission_denied",
       [](const std::string& path) -> std::string {
         // The file and its folder belong to someone else, mode 600: the game plays on, says why, and
         // leaves the file alone.
         fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
         const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
         fs::permissions(fs::path(path).parent_path(), open);
         fs::permissions(fs::path(path).parent_path().parent_path(), open);
         if (geteuid() != 0) fs::permissions(path, fs::perms::none);  // the owner itself may not read it
         const int status = inChild(true, [&] {
           Store s = openStore(path);
           if (s->durable() || s->copy() || !s->all().empty()) return 1;
           earn(*s, 215);
           return s->commit() ? 2 : 0;
         });
         EXPECT_EQ(status, 0);
         fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
         return "";
       },
       kHeld},
      {"read_only_place_then_writable",
       [this](const std::string& path) -> std::string {
         Tmpfs place(dir_ + "/ro", "size=1m");
         if (!place.mounted) return "cannot mount a tmpfs here";
         const std::string inPlace = place.dir + "/prefs.sqlite";
         makeStore(inPlace);
         if (!place.readOnly(true)) return "cannot remount the tmpfs read-only";
         Store s = openStore(inPlace);
         EXPECT_FALSE(s->durable());
         EXPECT_EQ(s->all(), kHeld) << "a read-only store is read";
         earn(*s, 215);
         EXPECT_FALSE(s->commit());
         EXPECT_TRUE(asideFiles(place.dir).empty());
         EXPECT_TRUE(place.readOnly(false));
         EXPECT_TRUE(commitWithin(*s, std::chrono::seconds(3))) << "written once the place is writable";
         s.reset();
         fs::copy_file(inPlace, path, fs::copy_options::overwrite_existing);
         return "";
       },
       earned},
      {"locked_at_start_then_released",
       [](const std::string& path) -> std::string {
         // Another program holds the file (rollback journal, BEGIN EXCLUSIVE) while the game starts.
         fs::remove(path);
         sqlite3* other = nullptr;
         EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
         exec(other,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
              "INSERT INTO prefs VALUES('TotalScoreInGame', 1215), ('tutorialIndex', 1);");
         exec(other, "BEGIN EXCLUSIVE; UPDATE prefs SET value = value WHERE key = 'tutorialIndex'");
         Store s = openStore(path);
         EXPECT_FALSE(s->durable());
         EXPECT_TRUE(s->all().empty()) << "nothing could be read";
         earn(*s, 215);  // the bank as the game sees it: 215
         s->setInt(PrefKeys::CurrentScoreForLevel, 215);
         EXPECT_FALSE(s->commit());
         exec(other, "COMMIT");
         sqlite3_close(other);
         EXPECT_TRUE(commitWithin(*s, std::chrono::seconds(3)));
         EXPECT_EQ(s->getInt(kBank), 1430) << "the game sees what the file held and what it earned";
         return "";
       },
       [&] {
         Values v = earned;
         v[PrefKeys::CurrentScoreForLevel] = 215;
         return v;
       }()},
      {"full_disk_then_freed",
       [this](const std::string& path) -> std::string {
         Tmpfs disk(dir_ + "/full", "size=128k");
         if (!disk.mounted) return "cannot mount a tmpfs here";
         const std::string onDisk = disk.dir + "/prefs.sqlite";
         makeStore(onDisk);
         Store s = openStore(onDisk);
         EXPECT_TRUE(s->durable());
         {
           // Fill every block that is left.
           std::ofstream filler(disk.dir + "/filler", std::ios::binary);
           const std::string block(4096, 'x');
           while (filler.write(block.data(), block.size())) filler.flush();
         }
         for (int i = 0; i < 5; ++i) {
           earn(*s, 43);
           s->setInt("hc.option.musicVolume", 50 + i);  // more keys than one page's worth of change
           s->commit();
         }
         // 52 KB free again.
         const std::string filler = disk.dir + "/filler";
         fs::resize_file(filler, fs::file_size(filler) > 52 * 1024 ? fs::file_size(filler) - 52 * 1024 : 0);
         EXPECT_TRUE(commitWithin(*s, std::chrono::seconds(3)));
         // Many commits later the log has not eaten the freed space.
         for (int i = 0; i < 200; ++i) {
           s->setInt("hc.option.musicVolume", i % 100);
           EXPECT_TRUE(s->commit()) << "commit " << i;
           if (HasFailure()) break;
         }
         s->setInt("hc.option.musicVolume", 54);
         EXPECT_TRUE(s->commit());
         s.reset();
         fs::copy_file(onDisk, path, fs::copy_options::overwrite_existing);
         return "";
       },
       [&] {
         Values v = earned;
         v["hc.option.musicVolume"] = 54;
         return v;
       }()},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = dir_ + "/" + c.name;
    fs::create_directories(dir);
    const std::string path = dir + "/prefs.sqlite";
    makeStore(path);
    const std::string before = readBytes(path);
    const std::string skipped = c.play(path);
    if (!skipped.empty()) {
      std::printf("[  SKIPPED ] %s: %s\n", c.name, skipped.c_str());
      continue;
    }
    EXPECT_EQ(rows(path), c.onDisk);
    EXPECT_TRUE(asideFiles(dir).empty()) << "an intact store is never set aside";
    if (c.onDisk == kHeld) {
      EXPECT_EQ(readBytes(path), before) << "the file is left as it was";
    }
  }
}

}  // namespace
