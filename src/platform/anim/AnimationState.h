// The playback state of one clip in a player: speed, time, weight and wrap mode, which game code
// reads and sets ("set the clip's speed each time it is started").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace eng {

namespace detail {
class ClipMixer;
}

/// A state's `enabled`: reads and is set as a bool. Its player looks over only the states it
/// enabled itself, so a state switched on from outside (game code setting `enabled = true`) tells
/// the player to look over all of them again.
class StateSwitch {
 public:
  StateSwitch() = default;
  StateSwitch(const StateSwitch& o) : on_(o.on_) {}  // a copy belongs to no player
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): only the value is taken, safe on itself
  StateSwitch& operator=(const StateSwitch& o) { return *this = static_cast<bool>(o); }
  StateSwitch& operator=(bool on) {
    on_ = on;
    if (on && widen_) *widen_ = true;
    return *this;
  }
  operator bool() const { return on_; }

 private:
  friend class detail::ClipMixer;
  bool on_ = false;
  bool* widen_ = nullptr;  // the player's, set while the state is one of its own
};

class AnimationState {
 public:
  float speed = 1;   ///< playback-rate multiplier; negative plays backwards
  float time = 0;    ///< seconds into the clip; Loop keeps it in [0, length), PingPong in [0, 2 length)
  float weight = 0;  ///< blend weight, 0..1; cross-fades move it linearly
  WrapMode wrapMode = WrapMode::Loop;  ///< the clip's own mode when added
  StateSwitch enabled;                 ///< advancing and contributing to the pose

  const std::string& name() const { return name_; }
  /// The clip's length in seconds, whatever the speed.
  float length() const { return clip_ ? clip_->length() : 0.0f; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
  const AnimationClipPtr& clip() const { return clip_; }
  /// Cross-fading towards 0: it no longer sends events and stops once silent.
  bool fadingOut() const { return fading_ && fadeTo_ <= 0; }

 private:
  friend class detail::ClipMixer;
  std::string name_;
  AnimationClipPtr clip_;
  std::vector<uint32_t> bindings_;  // per track of the clip: index into the mixer's bindings
  // Per track of the clip: the key segment of each channel where the last sample fell.
  struct Cursor {
    int position = 0, rotation = 0, scale = 0;
  };
  mutable std::vector<Cursor> cursors_;  // a hint kept while sampling a const state
  bool oneTrackPerBinding_ = true;       // no two tracks drive the same object
  float fadeFrom_ = 0, fadeTo_ = 0, fadeLength_ = 0, fadeElapsed_ = 0;
  bool fading_ = false;
  bool fresh_ = false;  // started since the last advance: an event at the start time fires too
};

}  // namespace eng
