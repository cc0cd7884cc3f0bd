// The preference store: 32-bit integers under string keys. Writes are visible at once; a store
// that persists makes them durable in commit(), which the engine calls at the end of every frame
// in which something changed, and at quit or when the app goes to the background.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Stamp.h"

namespace eng {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  /// The stored value, or 0 when the key is absent.
  int32_t getInt(std::string_view key) const;
  void setInt(std::string_view key, int32_t value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  const std::map<std::string, int32_t, std::less<>>& all() const { return values_; }
  bool changed() const { return changed_; }
  /// A stamp (nextStamp) that changes whenever a value is added, changed or removed: no two stores,
  /// nor two states of one store, share one, so a reader may keep what it read with the stamp and
  /// read again only when the stamp differs.
  uint64_t revision() const { return revision_; }
  /// Makes the changes since the last commit durable. Returns false (after logging) on failure;
  /// the values stay in memory and the next commit tries again.
  bool commit();

 protected:
  /// Makes `values` (all of them, as they stand) durable in one transaction. The in-memory store
  /// does nothing.
  virtual bool persist(const std::map<std::string, int32_t, std::less<>>& /*values*/) { return true; }
  /// True when the store wants persist() called although nothing changed (a file to try again).
  virtual bool wantsCommit() const { return false; }
  /// A subclass that changes values_ itself calls this after.
  void revised();
  std::map<std::string, int32_t, std::less<>> values_;
  bool changed_ = false;

 private:
  uint64_t revision_ = nextStamp();
};

/// The store used by tests and --headless runs without --prefs: nothing reaches the disk.
class MemoryPrefStore : public PrefStore {};

}  // namespace eng
