// The system behind the tween service (Tween.h): owns the running tweens and advances them after
// the per-frame hooks, timed calls and routines, on scaled time (real time for unscaled ones).
// Completions run once all tweens of the frame have advanced, so a completion may start, stop or
// replace tweens freely.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/System.h"
#include "platform/tween/Tween.h"

namespace eng {

class AlphaTarget;
class Engine;

class TweenSystem : public System {
 public:
  enum class Kind : uint8_t { MoveTo, MoveBy, Path, ScaleTo, RotateBy, Shake, Fade };

  explicit TweenSystem(Engine& engine);

  int order() const override { return SystemOrder::kTweens; }
  void afterUpdate(float dt) override;

  /// One new tween of `kind` towards `value` (a point, offset, scale, turns, amplitude; alpha in x).
  tween::TweenId add(GameObject& object, Kind kind, Vec3 value, tween::Options options, std::string_view pathName = {},
                     tween::PathOptions path = {});
  void stop(const GameObject& object);
  void stop(tween::TweenId id);
  void setPaused(const GameObject& object, bool paused);
  bool isTweening(const GameObject& object) const;
  bool isRunning(tween::TweenId id) const;
  /// Tweens waiting or running.
  size_t count() const;

 private:
  enum class Property : uint8_t { Position, Scale, Rotation, Shake, Alpha };
  struct Faded {
    HandleId component;
    AlphaTarget* target;
    float from;
  };
  struct Tween {
    tween::TweenId id = 0;
    ObjectRef object;
    Kind kind = Kind::MoveTo;
    Property property = Property::Position;
    Vec3 value{0};
    float time = 1, delay = 0;
    tween::Ease ease = tween::Ease::easeOutExpo;
    tween::Loop loop = tween::Loop::None;
    bool local = false;
    bool unscaled = false;
    std::function<void()> onComplete;
    ObjectRef completeOwner;
    bool hasOwner = false;
    std::string pathName;
    tween::PathOptions path;

    int64_t createdFrame = 0;
    double elapsed = 0;  // seconds since creation, delay included
    bool begun = false, paused = false, dead = false;
    Vec3 from{0}, to{0};
    int64_t cycle = 0;  // loops: the cycle last applied
    float applied = 0;  // eased progress already applied (incremental rotation)
    Quat shakeOffset{1, 0, 0, 0};
    std::vector<Vec3> points;    // path: the curve's points
    std::vector<float> lengths;  // path: cumulative chord length at each point
    std::vector<Faded> faded;
  };
  struct Completion {
    std::function<void()> call;
    ObjectRef owner;
    bool hasOwner;
  };

  void begin(Tween& t, GameObject& o);
  void apply(Tween& t, GameObject& o, float progress, bool atEnd);
  void beginPath(Tween& t, GameObject& o);
  Vec3 pathPoint(const Tween& t, float s, Vec3* tangent) const;
  static Property propertyOf(Kind k);

  Engine& engine_;
  std::vector<Tween> tweens_;
  std::vector<Tween> incoming_;  // made while tweens_ is being walked
  std::vector<Completion> completions_;
  bool updating_ = false;
  tween::TweenId nextId_ = 1;
  std::mt19937 shakeRandom_{12345};  // its own source, so shakes never shift the game's draws
};

}  // namespace eng
