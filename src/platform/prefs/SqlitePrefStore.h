// The preference store on disk: one SQLite file, table prefs(key, value), rewritten whole in one
// transaction at every commit. A damaged file is moved aside (never deleted) and the store starts
// empty; when the disk cannot be used at all the store keeps its values in memory only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefStore : public PrefStore {
 public:
  /// Opens or creates the store at `path`. Never returns null: failures are logged and leave a
  /// store that is empty or memory-only (see durable()).
  static std::unique_ptr<SqlitePrefStore> open(const std::string& path);
  /// "prefs.sqlite" in SDL's per-user preference directory, or "" when SDL cannot give one.
  static std::string defaultPath(const std::string& org, const std::string& app);

  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  const std::string& path() const { return path_; }
  /// False when commits cannot reach the disk; the values then live for this run only.
  bool durable() const { return db_ != nullptr; }
  /// Called after every commit that reached the file (a browser copies the file on to lasting
  /// storage from here).
  void setOnCommit(std::function<void()> f) { onCommit_ = std::move(f); }

 protected:
  bool persist(const std::map<std::string, int32_t, std::less<>>& values) override;

 private:
  explicit SqlitePrefStore(std::string path) : path_(std::move(path)) {}
  /// Takes `db` (a checked, writable file) for commits. On failure `why` says why; the caller
  /// still owns and closes `db`.
  bool attach(sqlite3* db, std::string& why);
  void finalizeStatements();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  // A failing disk would otherwise log once per frame; log when failing starts and when it ends.
  bool failing_ = false;
  std::function<void()> onCommit_;
};

}  // namespace eng
