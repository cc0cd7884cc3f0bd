/*
 * Edits the preferences in memory, where only a call that really alters the map sets changed_ and
 * takes a new stamp, so setting an equal value asks for no write.
 */
#include "platform/prefs/PrefStore.h"

namespace eng {

void PrefStore::revised() { revision_ = nextStamp(); }

int32_t PrefStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void PrefStore::setInt(std::string_view key, int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    // Storing 0 under a new key still counts as a change: getInt reads the same, but hasKey turns
    // true.
    values_.emplace(std::string(key), value);
    changed_ = true;
    revised();
  } else if (it->second != value) {
    it->second = value;
    changed_ = true;
    revised();
  }
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    values_.erase(it);
    changed_ = true;
    revised();
  }
}

bool PrefStore::commit() {
  if (!changed_ && !wantsCommit()) return true;
  if (!persist(values_)) return false;
  // Cleared only after persist() succeeds, since persist() may itself merge values and set the
  // flag, as SqlitePrefStore does on reaching its file.
  changed_ = false;
  return true;
}

}  // namespace eng
