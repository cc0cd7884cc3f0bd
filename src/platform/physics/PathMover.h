// Moves its object along a named waypoint path (WaypointPath) at a speed, facing along the path.
// Runs in the per-frame update (not physics): kinematic bodies on the object follow it.
// Disabling the component holds the object where it is; enabling it carries on.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LastAnswer.h"
#include "platform/core/Math.h"

namespace eng {

enum class PathLoop {
  Once,     ///< stops at the last point
  Loop,     ///< from the last point on to the first and round again
  PingPong  ///< back and forth
};

enum class PathFacing {
  None,  ///< rotation left alone
  Yaw,   ///< turns about the vertical only
  Full   ///< looks along the path, up and down too
};

struct PathMoverDef {
  std::string pathName{};
  float speed = 5;  ///< units per second along the path
  PathLoop loop = PathLoop::Loop;
  PathFacing facing = PathFacing::Yaw;
  bool playOnStart = true;  ///< startFromBeginning() before the first frame
};

class PathMover final : public Component {
 public:
  enum class State { Idle, Moving, Paused, Stopped, Finished };

  PathMover() = default;
  explicit PathMover(PathMoverDef def) : def_(std::move(def)) {}

  const std::string& pathName() const { return def_.pathName; }
  void setPathName(std::string name);
  float speed() const { return def_.speed; }
  void setSpeed(float unitsPerSecond) { def_.speed = unitsPerSecond; }
  PathLoop loop() const { return def_.loop; }
  void setLoop(PathLoop loop) { def_.loop = loop; }
  PathFacing facing() const { return def_.facing; }
  void setFacing(PathFacing facing) { def_.facing = facing; }

  /// Places the object on the first point and sets off towards the next (re-reads the path).
  void startFromBeginning();
  /// Ends the movement for good; only startFromBeginning() moves it again.
  void stop();
  void pause();
  /// Carries on after pause(); does nothing otherwise.
  void resume();

  State state() const { return state_; }
  bool isMoving() const { return state_ == State::Moving; }
  bool isPaused() const { return state_ == State::Paused; }
  /// The point being headed for.
  int targetPoint() const { return target_; }
  int pointCount() const { return static_cast<int>(points_.size()); }

  void start() override;
  void update() override;
  void inspect(DumpWriter& out) const override;

 private:
  bool loadPath();
  void face(Vec3 direction);
  /// The rotation that faces `direction` as the path's facing asks; false to keep the rotation.
  bool facing(Vec3 direction, Quat& out) const;
  int nextIndex(int from, int& direction);

  PathMoverDef def_;
  std::vector<Vec3> points_;
  State state_ = State::Idle;
  int target_ = 0;
  int direction_ = 1;
  int laps_ = 0;
  bool closed_ = false;
  bool warned_ = false;
  // The last heading turned to and its rotation: along a straight stretch the heading often comes
  // out the same, bit for bit, frame after frame.
  mutable LastAnswer<Vec3, Quat> turn_;
};

}  // namespace eng
