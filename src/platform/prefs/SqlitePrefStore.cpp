#include "platform/prefs/SqlitePrefStore.h"

#include <SDL.h>
#include <sqlite3.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t, std::less<>>;

// Another running instance of the game may hold the file for a moment. Commits run at the end of
// a frame, so they wait less than the open does; a busy commit just fails and is retried.
constexpr int kOpenBusyMs = 1000;
constexpr int kCommitBusyMs = 100;
// A file that could not be used is tried again this often (from the end of a frame, without waiting).
constexpr auto kRetryEvery = std::chrono::milliseconds(500);

// Files SQLite keeps beside the database. They hold part of its content, so they move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

enum class Load { Ok, Damaged, Unavailable };

struct LoadResult {
  Load load;
  std::string why;
};

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
};

// Only these mean the file opened and is bad. Anything else (cannot open it: permission, a
// read-only place; busy; a full disk; out of memory; an I/O hiccup) says nothing about the file,
// and moving a good file aside would lose the player's progress.
Load classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return Load::Damaged;
    default:
      return Load::Unavailable;
  }
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view textOf(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string_view(text, size_t(sqlite3_column_bytes(s, column))) : std::string_view();
}

// SQLite's message, with the system's reason when there is one ("unable to open database file"
// says nothing of permission).
std::string errorOf(sqlite3* db) {
  std::string why = sqlite3_errmsg(db);
  if (const int err = sqlite3_system_errno(db)) why += std::string(" (") + std::strerror(err) + ")";
  return why;
}

void closeDb(sqlite3*& db) {
  sqlite3_close(db);
  db = nullptr;
}

int openDb(const std::string& path, sqlite3*& db, std::string& why, int busyMs, int flags) {
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    why = db ? errorOf(db) : "out of memory";
    closeDb(db);
    return rc;
  }
  sqlite3_busy_timeout(db, busyMs);
  // Until the file has passed its checks, closing must not checkpoint: that would rewrite a file
  // we may be about to set aside, or delete the write-ahead log that goes with it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return rc;
}

// Checks the file and reads every value into `out`. A database without any table is a new store.
LoadResult readAll(sqlite3* db, Values& out) {
  auto failed = [&](int rc) { return LoadResult{classify(rc), errorOf(db)}; };
  auto damaged = [](std::string why) { return LoadResult{Load::Damaged, std::move(why)}; };
  int rc;

  {
    Stmt q;
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q.s, nullptr)) != SQLITE_OK) return failed(rc);
    if ((rc = sqlite3_step(q.s)) != SQLITE_ROW) return failed(rc);
    if (textOf(q.s, 0) != "ok") {
      std::string report(textOf(q.s, 0));
      std::replace(report.begin(), report.end(), '\n', ' ');  // one log line
      return damaged("integrity check: " + report);
    }
  }
  {
    Stmt q;
    const char* sql = "SELECT count(*), coalesce(sum(type = 'table' AND name = 'prefs'), 0) FROM sqlite_master";
    if ((rc = sqlite3_prepare_v2(db, sql, -1, &q.s, nullptr)) != SQLITE_OK) return failed(rc);
    if ((rc = sqlite3_step(q.s)) != SQLITE_ROW) return failed(rc);
    if (sqlite3_column_int(q.s, 0) == 0) return {Load::Ok, {}};
    // Some other program's database: not ours to write into.
    if (sqlite3_column_int(q.s, 1) == 0) return damaged("it has no prefs table");
  }
  {
    Stmt q;
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &q.s, nullptr)) != SQLITE_OK) return failed(rc);
    int columns = 0;
    bool key = false, value = false;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
      ++columns;
      const std::string_view name = textOf(q.s, 1), type = textOf(q.s, 2);
      const int pk = sqlite3_column_int(q.s, 5);
      key |= name == "key" && equalsNoCase(type, "TEXT") && pk == 1;
      value |= name == "value" && equalsNoCase(type, "INTEGER") && pk == 0;
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (columns != 2 || !key || !value) return damaged("the prefs table has the wrong columns");
  }
  {
    Stmt q;
    if ((rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &q.s, nullptr)) != SQLITE_OK)
      return failed(rc);
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
      if (sqlite3_column_type(q.s, 0) != SQLITE_TEXT) return damaged("a key is not text");
      std::string k(textOf(q.s, 0));
      if (sqlite3_column_type(q.s, 1) != SQLITE_INTEGER) return damaged("the value of '" + k + "' is not an integer");
      const sqlite3_int64 v = sqlite3_column_int64(q.s, 1);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return damaged("the value of '" + k + "' is out of range");
      out.emplace(std::move(k), int32_t(v));
    }
    if (rc != SQLITE_DONE) return failed(rc);
  }
  return {Load::Ok, {}};
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-_.~", c)) {
      uri += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "?immutable=1";
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool taken(const std::string& base) {
  if (exists(base)) return true;
  for (const char* sidecar : kSidecars)
    if (exists(base + sidecar)) return true;
  return false;
}

// Renames the file and its sidecars to <path>.damaged-<time>[-n]. Returns the new name, or ""
// with `why` set.
std::string setAside(const std::string& path, std::string& why) {
  const std::string base = path + ".damaged-" + timestamp();
  std::string aside = base;
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  for (const char* sidecar : kSidecars) {
    if (!exists(path + sidecar)) continue;
    fs::rename(path + sidecar, aside + sidecar, ec);
    // A fresh database would take over (or delete) a log left at the old name.
    if (ec) {
      why = "moved it to " + aside + " but not its " + sidecar + " file: " + ec.message();
      return {};
    }
  }
  return aside;
}

}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::string& path) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path));
  // The values are read in below: the store takes a new stamp once they are in, however open ends.
  struct Revise {
    SqlitePrefStore& store;
    ~Revise() { store.revised(); }
  } revise{*store};
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    store->gaveUp_ = store->failing_ = true;
    warn("prefs: " + path + " is not a regular file; preferences are kept in memory for this run only");
    return store;
  }

  std::string why;
  if (store->lockGame(why) == GameLock::Taken) {
    // As a second browser tab does: play on what the file holds now, and never write it.
    store->copy_ = true;
    sqlite3* db = nullptr;
    if (openDb(path, db, why, kOpenBusyMs, SQLITE_OPEN_READONLY) == SQLITE_OK) {
      Values read;
      if (readAll(db, read).load == Load::Ok) store->values_ = std::move(read);
    }
    closeDb(db);
    store->failing_ = true;  // this line says it all: commits stay quiet
    warn("prefs: another game is running on " + path + "; this one plays on a copy and its progress is not saved");
    return store;
  }
  store->reach(kOpenBusyMs);
  return store;
}

SqlitePrefStore::GameLock SqlitePrefStore::lockGame(std::string& why) {
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
  // A browser's page decides which tab writes (a Web Lock), and each tab has a file system of its own.
  (void)why;
  return GameLock::Held;
#else
  if (lockFd_ < 0) {
    // A file of its own beside the store: SQLite's locks on the store itself must not be touched.
    lockFd_ = ::open((path_ + "-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // One made by another user of a shared store still locks when only read.
    if (lockFd_ < 0 && errno == EACCES) lockFd_ = ::open((path_ + "-lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd_ < 0) {
      why = "cannot make " + path_ + "-lock: " + std::strerror(errno);
      return GameLock::Unavailable;
    }
  }
  if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return GameLock::Held;
  if (errno == EWOULDBLOCK) {
    why = "another game is running on " + path_;
    return GameLock::Taken;
  }
  why = std::string("cannot lock ") + path_ + "-lock: " + std::strerror(errno);
  return GameLock::Unavailable;
#endif
}

void SqlitePrefStore::trouble(const std::string& why) {
  if (!failing_) warn("prefs: " + why + "; playing on with the preferences in memory and trying " + path_ + " again");
  failing_ = true;
}

bool SqlitePrefStore::reach(int busyMs) {
  std::string why;
  // Writing needs the game lock (taken at open, or later if its file could not be made then).
  const bool locked = lockGame(why) == GameLock::Held;
  const std::string lockWhy = why;

  std::error_code ec;
  const bool existed = fs::exists(path_, ec);
  sqlite3* db = nullptr;
  int rc = openDb(path_, db, why, busyMs, locked ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
  Values read;
  LoadResult result = rc == SQLITE_OK ? readAll(db, read) : LoadResult{Load::Unavailable, why};
  if (!existed && !locked) result = {Load::Unavailable, lockWhy};
  if (existed && !locked && result.load == Load::Unavailable) {
    // A store on a read-only mount has no index file beside it and cannot make one: read it as a
    // file nobody writes (a log left beside it by a killed game is not seen; nothing is lost, it
    // is read when the place is writable again).
    closeDb(db);
    read.clear();
    rc = openDb(immutableUri(path_), db, why, busyMs, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    const LoadResult second = rc == SQLITE_OK ? readAll(db, read) : LoadResult{Load::Unavailable, why};
    if (second.load == Load::Ok) result = second;
  }

  if (result.load == Load::Damaged && locked) {
    closeDb(db);
    warn("prefs: " + path_ + " is damaged (" + result.why + ")");
    const std::string aside = setAside(path_, why);
    if (aside.empty()) {
      warn("prefs: cannot move " + path_ + " aside: " + why + "; preferences are kept in memory for this run only");
      gaveUp_ = failing_ = true;  // a damaged file is not tried again and again
      return false;
    }
    warn("prefs: moved the damaged file to " + aside + "; starting it afresh with the preferences in memory");
    read.clear();
    rc = openDb(path_, db, why, busyMs, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    result = rc == SQLITE_OK ? readAll(db, read) : LoadResult{Load::Unavailable, why};
    // A brand-new file that fails too says something is wrong beyond the file: do not loop.
    if (result.load == Load::Damaged) result.load = Load::Unavailable;
    // What the game holds is all there is now; a fresh file gets every value.
    known_ = true;
    stored_.clear();
  } else if (result.load == Load::Damaged) {
    result.load = Load::Unavailable;  // not ours to move aside while another game may use it
  }

  if (result.load != Load::Ok) {
    closeDb(db);
    trouble("cannot read " + path_ + ": " + result.why);
    return false;
  }
  if (!known_ || read != stored_) joinWith(read);
  stored_ = std::move(read);
  known_ = true;

  if (!locked || sqlite3_db_readonly(db, "main") == 1) {
    closeDb(db);
    trouble(locked ? "cannot write " + path_ + ": it is read-only" : lockWhy);
    return false;
  }
  if (!attach(db, why)) {
    closeDb(db);
    trouble("cannot write " + path_ + ": " + why);
    return false;
  }
  if (failing_) log("prefs: " + path_ + " is in use again");
  failing_ = false;
  if (values_ != stored_) changed_ = true;  // what was earned meanwhile goes in with the next commit
  return true;
}

// Keys this game has not changed since the file was last seen take the file's value; the others
// keep this game's, joined with the file's through merge_.
void SqlitePrefStore::joinWith(const Values& theirs) {
  auto baseOf = [&](std::string_view key) -> std::optional<int32_t> {
    if (!known_) return std::nullopt;
    auto it = stored_.find(key);
    return it == stored_.end() ? std::nullopt : std::optional<int32_t>(it->second);
  };
  auto mineOf = [&](std::string_view key) -> std::optional<int32_t> {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<int32_t>(it->second);
  };
  Values joined;
  std::vector<std::string> keys;
  for (const auto& [k, v] : values_) keys.push_back(k);
  for (const auto& [k, v] : theirs) keys.push_back(k);
  if (known_)
    for (const auto& [k, v] : stored_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const std::string& k : keys) {
    const std::optional<int32_t> base = baseOf(k), mine = mineOf(k);
    auto it = theirs.find(k);
    const std::optional<int32_t> their = it == theirs.end() ? std::nullopt : std::optional<int32_t>(it->second);
    std::optional<int32_t> value;
    if (mine == base)
      value = their;  // untouched here
    else if (!mine || !their || *mine == *their)
      value = mine;
    else
      value = merge_ ? merge_(k, base, *mine, *their) : *mine;
    if (value) joined.emplace(k, *value);
  }
  if (joined != values_) {
    values_ = std::move(joined);
    revised();
  }
}

bool SqlitePrefStore::attach(sqlite3* db, std::string& why) {
  auto exec = [&](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
  };

  // Write-ahead log with synchronous=FULL. A commit appends the new pages to the log and syncs it
  // once, where a rollback journal writes and syncs a journal, then the database, then deletes the
  // journal — and we commit at the end of every frame that changed a value. A process killed
  // mid-append leaves a torn tail that the frame checksums reject on the next open, so the file
  // always reads as the last complete commit; FULL also carries that through a power cut.
  std::string mode;
  {
    Stmt q;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &q.s, nullptr) != SQLITE_OK ||
        sqlite3_step(q.s) != SQLITE_ROW) {
      why = sqlite3_errmsg(db);
      return false;
    }
    mode = std::string(textOf(q.s, 0));
  }
  // Some file systems cannot share the log's index; a rollback journal with FULL is still safe.
  if (mode != "wal") warn("prefs: " + path_ + " stays in journal mode " + mode + " (no write-ahead log)");

  // A commit is a page or two: fold the log back into the file every few commits and keep the log
  // file that small, so it never grows into the space a nearly full disk has left.
  if (!exec("PRAGMA synchronous=FULL") || !exec("PRAGMA wal_autocheckpoint=4") ||
      !exec("PRAGMA journal_size_limit=24576") ||
      !exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"))
    return false;

  auto prepare = [&](const char* sql, sqlite3_stmt*& s) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
  };
  if (!prepare("BEGIN IMMEDIATE", begin_) ||
      !prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               upsert_) ||
      !prepare("DELETE FROM prefs WHERE key = ?1", remove_) || !prepare("COMMIT", commit_) ||
      !prepare("ROLLBACK", rollback_)) {
    finalizeStatements();
    return false;
  }

  // The file is ours now: fold the log back into it when we close.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db, kCommitBusyMs);
  db_ = db;
  return true;
}

void SqlitePrefStore::finalizeStatements() {
  for (sqlite3_stmt** s : {&begin_, &upsert_, &remove_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

SqlitePrefStore::~SqlitePrefStore() {
  finalizeStatements();
  sqlite3_close(db_);
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
  if (lockFd_ >= 0) ::close(lockFd_);  // after the database: the next game may take it from here
#endif
}

bool SqlitePrefStore::wantsCommit() const {
  return !db_ && !copy_ && !gaveUp_ && std::chrono::steady_clock::now() >= nextTry_;
}

bool SqlitePrefStore::persist(const Values& /*values*/) {
  if (copy_ || gaveUp_) {
    if (!failing_) warn("prefs: changes are not saved, " + path_ + " is not in use");
    failing_ = true;
    return false;
  }
  if (!db_) {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextTry_) return false;
    nextTry_ = now + kRetryEvery;
    if (!reach(0)) return false;
  }
  return write();
}

// One transaction with the keys that differ from what the file holds: both maps are sorted, so
// one walk finds the changed, the new and the removed ones.
bool SqlitePrefStore::write() {
  if (values_ == stored_) return true;
  std::string error;
  auto check = [&](int rc, int want) {
    if (rc != want && error.empty()) error = sqlite3_errmsg(db_);
    return error.empty();
  };
  auto run = [&](sqlite3_stmt* s) {
    const bool ok = check(sqlite3_step(s), SQLITE_DONE);
    sqlite3_reset(s);
    return ok;
  };
  auto bindKey = [&](sqlite3_stmt* s, const std::string& key) {
    return check(sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC), SQLITE_OK);
  };

  bool ok = run(begin_);
  auto mine = values_.begin();
  auto file = stored_.begin();
  while (ok && (mine != values_.end() || file != stored_.end())) {
    if (file == stored_.end() || (mine != values_.end() && mine->first < file->first)) {
      ok =
          bindKey(upsert_, mine->first) && check(sqlite3_bind_int(upsert_, 2, mine->second), SQLITE_OK) && run(upsert_);
      ++mine;
    } else if (mine == values_.end() || file->first < mine->first) {
      ok = bindKey(remove_, file->first) && run(remove_);
      ++file;
    } else {
      if (mine->second != file->second)
        ok = bindKey(upsert_, mine->first) && check(sqlite3_bind_int(upsert_, 2, mine->second), SQLITE_OK) &&
             run(upsert_);
      ++mine, ++file;
    }
  }
  sqlite3_clear_bindings(upsert_);
  sqlite3_clear_bindings(remove_);
  ok = ok && run(commit_);

  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    if (!failing_) warn("prefs: could not save to " + path_ + ": " + error + "; trying again while the game runs");
    failing_ = true;
    return false;
  }
  stored_ = values_;  // reuses the nodes it has
  if (failing_) log("prefs: saving to " + path_ + " works again");
  failing_ = false;
  if (onCommit_) onCommit_();
  return true;
}

std::string SqlitePrefStore::defaultPath(const std::string& org, const std::string& app) {
  char* dir = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!dir) {
    warn(std::string("prefs: no preference directory: ") + SDL_GetError());
    return {};
  }
  std::string path = std::string(dir) + "prefs.sqlite";
  SDL_free(dir);
  return path;
}

}  // namespace eng
