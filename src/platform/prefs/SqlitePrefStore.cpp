#include "platform/prefs/SqlitePrefStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t, std::less<>>;

// Another running instance of the game may hold the file for a moment. Commits run at the end of
// a frame, so they wait less than the open does; a busy commit just fails and is retried.
constexpr int kOpenBusyMs = 1000;
constexpr int kCommitBusyMs = 100;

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

// Only these mean the file itself is bad. Anything else (busy, out of memory, I/O hiccup) says
// nothing about the file, and moving a good file aside would lose the player's settings.
Load classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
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

void closeDb(sqlite3*& db) {
  sqlite3_close(db);
  db = nullptr;
}

int openDb(const std::string& path, sqlite3*& db, std::string& why) {
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "out of memory";
    closeDb(db);
    return rc;
  }
  sqlite3_busy_timeout(db, kOpenBusyMs);
  // Until the file has passed its checks, closing must not checkpoint: that would rewrite a file
  // we may be about to set aside, or delete the write-ahead log that goes with it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return rc;
}

// Checks the file and reads every value into `out`. A database without any table is a new store.
LoadResult readAll(sqlite3* db, Values& out) {
  auto failed = [&](int rc) { return LoadResult{classify(rc), sqlite3_errmsg(db)}; };
  auto damaged = [](std::string why) { return LoadResult{Load::Damaged, std::move(why)}; };
  int rc;

  {
    Stmt q;
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q.s, nullptr)) != SQLITE_OK)
      return failed(rc);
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
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &q.s, nullptr)) != SQLITE_OK)
      return failed(rc);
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

void logMemoryOnly(const std::string& why) {
  warn("prefs: " + why + "; preferences are kept in memory for this run only");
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
  const bool existed = fs::exists(status);
  if (existed && !fs::is_regular_file(status)) {
    logMemoryOnly(path + " is not a regular file");
    return store;
  }

  sqlite3* db = nullptr;
  std::string why;
  int rc = openDb(path, db, why);
  // A file that exists but cannot be opened is unreadable; a missing one that cannot be created
  // points at the directory, and there is nothing to set aside.
  LoadResult result = rc == SQLITE_OK ? readAll(db, store->values_)
                                      : LoadResult{existed ? classify(rc) : Load::Unavailable, why};

  if (result.load == Load::Damaged) {
    closeDb(db);
    store->values_.clear();
    warn("prefs: " + path + " is damaged or unreadable (" + result.why + ")");
    const std::string aside = setAside(path, why);
    if (aside.empty()) {
      logMemoryOnly("cannot move " + path + " aside: " + why);
      return store;
    }
    warn("prefs: moved the damaged file to " + aside + "; starting with empty preferences");
    rc = openDb(path, db, why);
    result = rc == SQLITE_OK ? readAll(db, store->values_) : LoadResult{Load::Unavailable, why};
    // A brand-new file that fails too says something is wrong beyond the file: do not loop.
    if (result.load == Load::Damaged) result.load = Load::Unavailable;
  }

  if (result.load != Load::Ok) {
    closeDb(db);
    store->values_.clear();
    logMemoryOnly("cannot use " + path + ": " + result.why);
    return store;
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    closeDb(db);
    logMemoryOnly(path + " is read-only");  // keeps the values it read
    return store;
  }
  if (!store->attach(db, why)) {
    closeDb(db);
    logMemoryOnly("cannot write " + path + ": " + why);
  }
  return store;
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

  if (!exec("PRAGMA synchronous=FULL") ||
      !exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"))
    return false;

  auto prepare = [&](const char* sql, sqlite3_stmt*& s) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
  };
  if (!prepare("BEGIN IMMEDIATE", begin_) || !prepare("DELETE FROM prefs", clear_) ||
      !prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2)", insert_) || !prepare("COMMIT", commit_) ||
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
  for (sqlite3_stmt** s : {&begin_, &clear_, &insert_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

SqlitePrefStore::~SqlitePrefStore() {
  finalizeStatements();
  sqlite3_close(db_);
}

bool SqlitePrefStore::persist(const std::map<std::string, int32_t, std::less<>>& values) {
  if (!db_) {
    if (!failing_) warn("prefs: changes are not saved, " + path_ + " is not in use");
    failing_ = true;
    return false;
  }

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

  bool ok = run(begin_) && run(clear_);
  for (auto it = values.begin(); ok && it != values.end(); ++it) {
    const std::string& key = it->first;
    ok = check(sqlite3_bind_text(insert_, 1, key.data(), int(key.size()), SQLITE_STATIC), SQLITE_OK) &&
         check(sqlite3_bind_int(insert_, 2, it->second), SQLITE_OK) && run(insert_);
  }
  sqlite3_clear_bindings(insert_);
  ok = ok && run(commit_);

  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    if (!failing_) warn("prefs: could not save to " + path_ + ": " + error);
    failing_ = true;
    return false;
  }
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
