// Live render components of the process, kept by their own onEnable/onDisable so the renderer never
// walks the scene. Each entry remembers its slot, so adding and removing cost O(1).
// Subclasses of the render components that override onEnable/onDisable must call the base.
#pragma once

#include <algorithm>
#include <vector>

namespace eng::detail {

template <class T>
class Registry {
 public:
  /// `stable`: removal keeps the order of the others (cameras: "the first enabled camera").
  explicit Registry(bool stable = false) : stable_(stable) {}

  void add(T& c) {
    if (c.registryIndex_ >= 0) return;
    c.registryIndex_ = static_cast<int>(items_.size());
    items_.push_back(&c);
  }
  void remove(T& c) {
    const int i = c.registryIndex_;
    if (i < 0) return;
    c.registryIndex_ = -1;
    if (stable_) {
      items_.erase(items_.begin() + i);
      for (size_t k = i; k < items_.size(); ++k) items_[k]->registryIndex_ = static_cast<int>(k);
    } else {
      items_[i] = items_.back();
      items_.pop_back();
      if (i < static_cast<int>(items_.size())) items_[i]->registryIndex_ = i;
    }
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
  bool stable_;
};

}  // namespace eng::detail
