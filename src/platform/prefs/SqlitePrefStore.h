// The preference store on disk: one SQLite file, table prefs(key, value). A commit writes the keys
// that changed since the last one (and deletes the removed ones) in one transaction. Only a file
// that opens and fails SQLite's checks is moved aside as damaged (never deleted); a file that
// cannot be read or written now (permission, a read-only place, a lock, a full disk) is left as it
// is, the values live in memory meanwhile, and the store tries again while the game runs. One
// running game holds a store: a second one plays on a copy and never writes.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefStore : public PrefStore {
 public:
  using Values = std::map<std::string, int32_t, std::less<>>;
  /// Joins a key that this game changed while the file was out of reach with the file's value once
  /// it is read: `base` is what the file held as far as this game knew (none when it was never
  /// read), `mine` this game's value, `theirs` the file's. Without one, this game's value wins.
  using Merge = std::function<int32_t(std::string_view key, std::optional<int32_t> base, int32_t mine, int32_t theirs)>;

  /// Opens or creates the store at `path`. Never returns null: failures are logged and leave a
  /// store that keeps its values in memory (see durable()) and tries the file again later.
  static std::unique_ptr<SqlitePrefStore> open(const std::string& path);
  /// "prefs.sqlite" in SDL's per-user preference directory, or "" when SDL cannot give one.
  static std::string defaultPath(const std::string& org, const std::string& app);

  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  const std::string& path() const { return path_; }
  /// False while commits cannot reach the disk; the values then live in memory until they can.
  bool durable() const { return db_ != nullptr; }
  /// True when another running game held the store at open: this one plays on a copy of what the
  /// file held then, and nothing it does is saved.
  bool copy() const { return copy_; }
  void setMerge(Merge merge) { merge_ = std::move(merge); }
  /// Called after every commit that reached the file (a browser copies the file on to lasting
  /// storage from here).
  void setOnCommit(std::function<void()> f) { onCommit_ = std::move(f); }

 protected:
  bool persist(const Values& values) override;
  bool wantsCommit() const override;

 private:
  explicit SqlitePrefStore(std::string path) : path_(std::move(path)) {}
  enum class GameLock { Held, Taken, Unavailable };
  GameLock lockGame(std::string& why);
  /// Reads the file (moving it aside when damaged), joins it with the values in memory and takes
  /// it for writing. False, after logging once per outage, when the file cannot be used now.
  bool reach(int busyMs);
  void joinWith(const Values& theirs);
  /// Takes `db` (a checked, writable file) for commits. On failure `why` says why; the caller
  /// still owns and closes `db`.
  bool attach(sqlite3* db, std::string& why);
  bool write();
  void trouble(const std::string& why);
  void finalizeStatements();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Values stored_;       // what the file holds, as far as this store knows
  bool known_ = false;  // stored_ was read from the file (else the file was never read)
  bool copy_ = false;
  bool gaveUp_ = false;  // the path can never be a store (a directory, a device)
  int lockFd_ = -1;
  std::chrono::steady_clock::time_point nextTry_{};
  // A failing disk would otherwise log once per frame; log when failing starts and when it ends.
  bool failing_ = false;
  Merge merge_;
  std::function<void()> onCommit_;
};

}  // namespace eng
