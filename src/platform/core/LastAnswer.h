// The answer of a pure function for the last input it was asked about, compared bit for bit (so
// signed zeros and NaNs are told apart, and a NaN is asked again): it can never be stale. Code
// that asks the same question every frame of something at rest (a heading, a turn) keeps one.
#pragma once

#include <cstring>

namespace eng {

template <class In, class Out>
class LastAnswer {
 public:
  template <class F>
  Out get(const In& in, F&& f) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bits on purpose, see above
    if (!valid_ || std::memcmp(&in, &in_, sizeof(In)) != 0) {
      in_ = in;
      out_ = f(in);
      valid_ = true;
    }
    return out_;
  }

 private:
  In in_{};
  Out out_{};
  bool valid_ = false;
};

}  // namespace eng
