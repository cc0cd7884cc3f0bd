/*
 * Checks that a store of named 32-bit integers keeps its values in an SQLite file and copes with
 * damaged files, unusable paths and sudden death of the process. Each test works in its own
 * temporary directory, and most follow the path of open, setInt, commit and a second open, because
 * a fresh store can show only what reached the disk. Damaged databases are built by hand, and the
 * directory is then searched for the copies that open moved aside. The crash test forks a writer
 * and learns through shared memory which commit last succeeded.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t, std::less<>>;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a content
// mismatch.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing content. The temporary stream closes at the end of the statement, so the bytes
// are in the file before a store opens it.
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A database made by hand, in the default rollback-journal mode so it is one self-contained file.
void makeDb(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Repeatable junk: the same seed gives the same bytes, so a test can rebuild the expected content
// instead of keeping it. Different seeds differ in every byte. The first byte is the seed itself,
// so the letters used here cannot begin a valid SQLite header.
std::string garbage(char seed) {
  std::string bytes(4096, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(seed + i * 31 + (i >> 3));
  return bytes;
}

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path base = fs::temp_directory_path() / "sqliteprefs-XXXXXX";
    std::string tmpl = base.string();
    // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer, and the
    // path is copied to dir_ only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // With an error code the cleanup does not throw on a file system error; a leftover directory
    // does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A fresh directory per case of a table, with the store's path in it.
  std::string caseDir(const std::string& name) {
    const fs::path d = fs::path(dir_) / name;
    fs::create_directories(d);
    return d.string();
  }

  // The files a damaged store was moved to (not their sidecars).
  static std::vector<std::string> asideFiles(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (name.rfind("prefs.sqlite.damaged-", 0) != 0) continue;
      const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (!sidecar) found.push_back(e.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string dir_;
};

TEST_F(SqlitePrefStoreTest, ValuesSurviveReopen) {
  const std::string path = dir_ + "/prefs.sqlite";
  // The quote and the semicolons would break SQL built from strings.
  const Values values = {{"zero", 0},
                         {"one", 1},
                         {"minus", -1},
                         {"min", std::numeric_limits<int32_t>::min()},
                         {"max", std::numeric_limits<int32_t>::max()},
                         {"it's'; DROP TABLE prefs; --", 7},
                         {"", 42},
                         {"ünïcode", -123456}};
  {
    // The inner scope destroys this store before the next one opens, so the later values must come
    // from the file.
    auto s = SqlitePrefStore::open(path);
    ASSERT_TRUE(s->durable());
    EXPECT_EQ(s->path(), path);
    EXPECT_TRUE(s->all().empty());
    for (const auto& [k, v] : values) s->setInt(k, v);
    ASSERT_TRUE(s->commit());
  }
  {
    auto s = SqlitePrefStore::open(path);
    EXPECT_EQ(s->all(), values);
    EXPECT_EQ(s->getInt("absent"), 0);
    EXPECT_FALSE(s->hasKey("absent"));
    s->deleteKey("one");
    s->setInt("max", 5);
    ASSERT_TRUE(s->commit());
  }
  auto s = SqlitePrefStore::open(path);
  EXPECT_FALSE(s->hasKey("one"));
  EXPECT_EQ(s->getInt("one"), 0);
  EXPECT_EQ(s->getInt("max"), 5);
  // Deleting "one" removes a row while setting "max" again replaces one: 8 values become 7.
  EXPECT_EQ(s->all().size(), values.size() - 1);
  EXPECT_TRUE(asideFiles(dir_).empty());
}

TEST_F(SqlitePrefStoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  const char* ourTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
  // The recursive query inserts 500 rows, enough to spread the table over several pages, so that
  // one page can be damaged away from the file header.
  const std::string withRows = std::string(ourTable) +
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                               "INSERT INTO prefs SELECT 'key' || i, i FROM n;";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"garbage", [](const std::string& p) { writeBytes(p, garbage('x')); }},
      {"other_database", [](const std::string& p) { makeDb(p, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
      {"wrong_columns",
       [](const std::string& p) { makeDb(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"); }},
      {"out_of_range",
       [&](const std::string& p) {
         // The value is 2^32, which SQLite stores without complaint but which would become 0 if
         // cut down to 32 bits.
         makeDb(p, (ourTable + std::string("INSERT INTO prefs VALUES('big', 4294967296);")).c_str());
       }},
      {"not_an_integer",
       [&](const std::string& p) {
         // SQLite accepts text in an INTEGER column when it cannot be converted, so the schema
         // alone does not rule this row out.
         makeDb(p, (ourTable + std::string("INSERT INTO prefs VALUES('x', 'abc');")).c_str());
       }},
      {"corrupt_page",
       [&](const std::string& p) {
         makeDb(p, withRows.c_str());
         std::string bytes = readBytes(p);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites 64 bytes from offset 8192, the start of the third page when pages are 4096
         // bytes. The header on the first page stays valid, so the damage shows only when the
         // later page is read.
         std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 2 * 4096 + 64, '\xff');
         writeBytes(p, bytes);
       }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = caseDir(c.name);
    const std::string path = dir + "/prefs.sqlite";
    c.make(path);
    // Must be read before open, which moves the file away and puts a new one at the same path.
    const std::string original = readBytes(path);

    testing::internal::CaptureStderr();
    auto s = SqlitePrefStore::open(path);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(path), std::string::npos) << logged;

    ASSERT_TRUE(s->durable());
    EXPECT_EQ(s->path(), path);
    EXPECT_TRUE(s->all().empty());
    const auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original);

    s->setInt("k", 3);
    ASSERT_TRUE(s->commit());
    // Closes the store before reopening. The second open must accept the fresh file as healthy, so
    // the count of moved files stays at one.
    s.reset();
    s = SqlitePrefStore::open(path);
    EXPECT_EQ(s->getInt("k"), 3);
    EXPECT_EQ(asideFiles(dir).size(), 1u);
  }
}

TEST_F(SqlitePrefStoreTest, SecondDamagedFileDoesNotReplaceTheFirst) {
  const std::string path = dir_ + "/prefs.sqlite";
  writeBytes(path, garbage('a'));
  // The returned store is a temporary, gone by the end of the statement, so the next write meets
  // no open store.
  SqlitePrefStore::open(path);
  writeBytes(path, garbage('b'));
  SqlitePrefStore::open(path);

  std::vector<std::string> contents;
  for (const auto& f : asideFiles(dir_)) contents.push_back(readBytes(f));
  // Sorting both lists makes the comparison independent of how the moved files are named.
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected = {garbage('a'), garbage('b')};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(contents, expected);
}

// The log beside a damaged file may hold its newest content; a fresh database must not inherit
// it, and it must not be lost.
TEST_F(SqlitePrefStoreTest, WriteAheadLogMovesWithTheDamagedFile) {
  const std::string path = dir_ + "/prefs.sqlite";
  writeBytes(path, garbage('m'));
  writeBytes(path + "-wal", garbage('w'));

  auto s = SqlitePrefStore::open(path);
  ASSERT_TRUE(s->durable());
  const auto aside = asideFiles(dir_);
  ASSERT_EQ(aside.size(), 1u);
  // SQLite finds a log by adding "-wal" to the database name, so the log has to take the new name
  // plus that suffix to stay with its file.
  EXPECT_EQ(readBytes(aside[0] + "-wal"), garbage('w'));
  s->setInt("k", 1);
  EXPECT_TRUE(s->commit());
}

TEST_F(SqlitePrefStoreTest, UnusableLocationKeepsValuesInMemory) {
  struct Case {
    const char* name;
    std::string path;
  };
  fs::create_directory(dir_ + "/prefs.sqlite");
  const std::vector<Case> cases = {
      {"missing_directory", dir_ + "/no/such/dir/prefs.sqlite"},
      {"path_is_a_directory", dir_ + "/prefs.sqlite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    auto s = SqlitePrefStore::open(c.path);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->durable());
    s->setInt("k", 9);
    EXPECT_EQ(s->getInt("k"), 9);

    // Each commit must report failure, but open and both commits together may log just one line.
    EXPECT_FALSE(s->commit());
    EXPECT_FALSE(s->commit());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_EQ(s->getInt("k"), 9);
  }
  EXPECT_TRUE(fs::is_directory(dir_ + "/prefs.sqlite"));
  EXPECT_TRUE(asideFiles(dir_).empty());
}

TEST_F(SqlitePrefStoreTest, DefaultPathIsInSdlPreferenceDirectory) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv. Later the pointer serves
  // only to tell an unset variable from an empty one.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  const std::string path = SqlitePrefStore::defaultPath("TestOrg", "TestApp");
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(path, dir_ + "/TestOrg/TestApp/prefs.sqlite");
  // The missing_directory case expects open to fail without its parent directory, so success here
  // means defaultPath has created it.
  EXPECT_TRUE(SqlitePrefStore::open(path)->durable());
}

// A child commits "a" = i, "b" = -i in a tight loop and is killed with SIGKILL at an arbitrary
// moment. The store must then open cleanly, hold the last commit the child saw succeed (or the
// one in flight), and never half of one. Later rounds go on writing over the recovered file.
TEST_F(SqlitePrefStoreTest, KilledWriterLeavesLastCommit) {
  const std::string path = dir_ + "/prefs.sqlite";
  // Shared anonymous memory stays common to both processes after fork; an ordinary variable would
  // be copied, and the parent would never see the child's progress.
  void* mem = mmap(nullptr, sizeof(std::atomic<int32_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* lastCommitted = new (mem) std::atomic<int32_t>(0);
  // An atomic that relied on a lock inside one process would not work between two.
  static_assert(std::atomic<int32_t>::is_always_lock_free);

  int32_t start = 1;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    lastCommitted->store(0);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    // The child leaves only through _exit or the kill, so it never runs the fixture's cleanup and
    // cannot delete the directory under the parent. Codes 2 and 3 tell a failed open from a failed
    // commit.
    if (pid == 0) {
      auto s = SqlitePrefStore::open(path);
      if (!s->durable()) _exit(2);
      for (int32_t i = start;; ++i) {
        s->setInt("a", i);
        s->setInt("b", -i);
        if (!s->commit()) _exit(3);
        // Stored after the commit, so the number is never ahead of the file. A kill between the
        // two lines leaves the file one ahead.
        lastCommitted->store(i);
      }
    }

    // Kill only once the child has committed, so every round tests recovery of real writes.
    int status = 0;
    bool exited = false;
    // Waits up to about 10 s for a first commit. WNOHANG lets it notice a child that quit early;
    // that child is then already reaped, so the flag prevents a kill or second wait on its pid.
    for (int waited = 0; lastCommitted->load() < start && waited < 10000; ++waited) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!exited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      kill(pid, SIGKILL);
      // Waiting until the child is gone ensures that its file locks are released before the store
      // is reopened.
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;

    const int32_t last = lastCommitted->load();
    ASSERT_GE(last, start);
    auto s = SqlitePrefStore::open(path);
    ASSERT_TRUE(s->durable());
    EXPECT_TRUE(asideFiles(dir_).empty());
    const int32_t a = s->getInt("a");
    // If the last number seen was 57, the file may hold 57 or 58, the latter when the kill came
    // before the counter was updated. "b" must match whichever it is.
    EXPECT_GE(a, last);
    EXPECT_LE(a, last + 1);
    EXPECT_EQ(s->getInt("b"), -a);
    EXPECT_EQ(s->all().size(), 2u);
    // Starting above the recovered value keeps the next round's writes distinct from those already
    // in the file.
    start = a + 1;
  }
  munmap(mem, sizeof(std::atomic<int32_t>));
}

}  // namespace
}  // namespace eng
