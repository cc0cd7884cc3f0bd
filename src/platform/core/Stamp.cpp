/*
 * Counts up one shared atomic, so concurrent callers get different numbers.
 */
#include "platform/core/Stamp.h"

#include <atomic>

namespace eng {

uint64_t nextStamp() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace eng
