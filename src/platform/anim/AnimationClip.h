// Node-animation clips: keyframes of the local position, rotation and scale of an object's
// descendants (found by name or "Body/Head" path), plus events that send a named message to the
// animated object's components. Clips are built by code and shared between players.
//
//   auto walk = AnimationClip::make("Walk", {.length = 0.5f});
//   walk->eulers("Body/LegFL", {{0, {-25, 0, 0}}, {0.25f, {25, 0, 0}}, {0.5f, {-25, 0, 0}}})
//        .swing("Body/LegFR", {.amplitude = {25, 0, 0}, .phase = 0.5f})
//        .event(0.5f, "OnStep");
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Message.h"

namespace eng {

/// What a clip does past its end.
enum class WrapMode {
  Once,          ///< plays to the end, then the clip stops (its last pose stays)
  Loop,          ///< starts again from the beginning
  PingPong,      ///< plays forwards, then backwards, and so on
  ClampForever,  ///< holds the last pose and keeps playing
};

enum class Interp { Linear, Step };

template <class T>
struct Keyframe {
  float time = 0;  ///< seconds from the start of the clip
  T value{};
};

/// The keys of one animated object, by its path below the animated object ("" is the object itself;
/// a bare name is also looked up anywhere below it). A channel without keys is left alone.
struct Track {
  std::string path;
  std::vector<Keyframe<Vec3>> position = {};
  std::vector<Keyframe<Quat>> rotation = {};  ///< interpolated by slerp (shortest way)
  std::vector<Keyframe<Vec3>> scale = {};
  Interp positionInterp = Interp::Linear;
  Interp rotationInterp = Interp::Linear;
  Interp scaleInterp = Interp::Linear;
};

/// At `time` the players send the message registered as `function` to the animated object.
struct AnimationEvent {
  float time = 0;
  std::string function;
  mutable const messages::Sender* sender = nullptr;  ///< looked up on first use
};

struct ClipDef {
  float length = 0;  ///< seconds; 0: the time of the last key or event
  WrapMode wrap = WrapMode::Loop;
};

/// A sinusoidal swing of a joint about its rest rotation, written as rotation keys.
struct SwingDef {
  Vec3 amplitude{0};  ///< Euler degrees at the peak of the swing
  Vec3 center{0};     ///< Euler degrees the swing is about (the joint's rest rotation)
  float period = 0;   ///< seconds; 0: the clip's length
  float phase = 0;    ///< fraction of a period this joint is ahead (0.5: opposite leg)
  int keysPerPeriod = 8;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name, ClipDef def = {});
  static std::shared_ptr<AnimationClip> make(std::string name, ClipDef def = {});

  const std::string& name() const { return name_; }
  /// Seconds; never negative.
  float length() const { return length_ > 0 ? length_ : keyedLength(); }
  void setLength(float seconds) { length_ = seconds; }
  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode w) { wrap_ = w; }

  const std::vector<Track>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }
  const Track* findTrack(std::string_view path) const;
  /// The track of `path`, added when missing.
  Track& track(std::string_view path);

  // Keys are kept in time order; a key at the time of an existing one replaces it.
  AnimationClip& position(std::string_view path, float time, Vec3 p);
  AnimationClip& rotation(std::string_view path, float time, Quat q);
  AnimationClip& euler(std::string_view path, float time, Vec3 degrees);
  AnimationClip& scale(std::string_view path, float time, Vec3 s);
  AnimationClip& positions(std::string_view path, std::initializer_list<Keyframe<Vec3>> keys);
  AnimationClip& rotations(std::string_view path, std::initializer_list<Keyframe<Quat>> keys);
  /// Rotation keys given as Euler degrees (applied Z, X, then Y); neighbours less than 180° apart.
  AnimationClip& eulers(std::string_view path, std::initializer_list<Keyframe<Vec3>> degrees);
  AnimationClip& scales(std::string_view path, std::initializer_list<Keyframe<Vec3>> keys,
                        Interp interp = Interp::Linear);
  AnimationClip& swing(std::string_view path, const SwingDef& def);
  /// Events are kept in time order.
  AnimationClip& event(float time, std::string function);
  /// Samples a track's channels at local time `t`; returns which channels it has (bits 1 pos, 2 rot, 4 scale).
  static int sample(const Track& track, float t, Vec3& pos, Quat& rot, Vec3& scale);

 private:
  /// The time of the last key or event.
  float keyedLength() const;

  std::string name_;
  float length_ = 0;
  WrapMode wrap_ = WrapMode::Loop;
  std::vector<Track> tracks_;
  std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace eng
