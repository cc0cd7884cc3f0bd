// Handle slots: objects and components are reached through an index and a serial, so a stale
// handle never resolves.
#include "platform/core/Engine.h"

namespace eng {

namespace {
uint32_t gNextSerial = 1;  // process-wide, so a stale handle never matches a later object
}  // namespace

HandleId Engine::allocSlot(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, void* ptr) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  const uint32_t serial = gNextSerial++;
  slots[index] = {ptr, serial};
  return {index, serial};
}

bool Engine::isAlive(const GameObject* o) const {
  // Never dereference: the pointer may be to an object already freed.
  if (!o) return false;
  for (const Slot& s : objectSlots_)
    if (s.ptr == o) return true;
  return false;
}

}  // namespace eng
