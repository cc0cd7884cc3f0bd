/*
 * Walks its object along a copy of a path's world points, by speed times frame time.
 * startFromBeginning() loads the points, places the object on the first and picks a target;
 * update() then spends each frame's distance leg by leg, asking nextIndex() for a new target at
 * each point reached. Only the Moving state advances, and a -1 from nextIndex() finishes the run.
 */
#include "platform/physics/PathMover.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/WaypointPath.h"

namespace eng {

// The points in use stay until startFromBeginning() loads the new path. Clearing the flag lets a
// bad new name warn once as well.
void PathMover::setPathName(std::string name) {
  def_.pathName = std::move(name);
  warned_ = false;
}

bool PathMover::loadPath() {
  WaypointPath* path = WaypointPath::find(def_.pathName);
  if (!path) {
    if (!warned_) {
      warned_ = true;
      warn("path mover on \"" + gameObject().name() + "\": no path named \"" + def_.pathName + "\"; it stays put");
    }
    points_.clear();
    return false;
  }
  // A copy: later changes to the path are not followed until the next load.
  points_ = path->worldPoints();
  closed_ = path->closed;
  if (points_.empty()) {
    if (!warned_) {
      warned_ = true;
      warn("path mover on \"" + gameObject().name() + "\": path \"" + def_.pathName + "\" has no points");
    }
    return false;
  }
  return true;
}

void PathMover::start() {
  // A run begun, paused or stopped before this hook is left as it is.
  if (def_.playOnStart && state_ == State::Idle) startFromBeginning();
}

void PathMover::startFromBeginning() {
  if (!loadPath()) {
    state_ = State::Idle;
    return;
  }
  transform().setPosition(points_[0]);
  direction_ = 1;
  target_ = 0;
  laps_ = 0;
  const int next = nextIndex(0, direction_);
  // With a single point there is nowhere to go: the object is placed on it and the run ends.
  if (next < 0) {
    state_ = State::Finished;
    return;
  }
  target_ = next;
  face(points_[target_] - points_[0]);
  state_ = State::Moving;
}

void PathMover::stop() { state_ = State::Stopped; }

void PathMover::pause() {
  if (state_ == State::Moving) state_ = State::Paused;
}

void PathMover::resume() {
  if (state_ == State::Paused) state_ = State::Moving;
}

int PathMover::nextIndex(int from, int& direction) {
  const int n = static_cast<int>(points_.size());
  if (n < 2) return -1;
  switch (def_.loop) {
    case PathLoop::Loop:
      return (from + 1) % n;
    case PathLoop::Once:
      if (from + 1 < n) return from + 1;
      // A closed path goes round once, back to its first point.
      if (closed_ && laps_ == 0) {
        laps_ = 1;
        return 0;
      }
      return -1;
    case PathLoop::PingPong:
      // Turns round at either end: with 3 points, from 2 going up, 3 is out of range, so the
      // direction flips and 1 is next.
      if (from + direction < 0 || from + direction >= n) direction = -direction;
      return from + direction;
  }
  return -1;
}

void PathMover::face(Vec3 d) {
  if (Quat q; facing(d, q)) transform().setRotation(q);
}

bool PathMover::facing(Vec3 d, Quat& out) const {
  if (def_.facing == PathFacing::None) return false;
  if (def_.facing == PathFacing::Yaw) d.y = 0;
  // Too short to normalise; in Yaw mode a vertical leg ends up here too, and the rotation is kept.
  if (glm::dot(d, d) < 1e-10f) return false;
  const Vec3 dir = glm::normalize(d);
  if (std::abs(dir.y) > 0.999f) return false;  // straight up or down: no heading to take
  out = turn_.get(dir, [](Vec3 heading) { return lookRotation(heading, kUp); });
  return true;
}

void PathMover::update() {
  if (state_ != State::Moving || points_.empty()) return;
  float remaining = def_.speed * engine().time().deltaTime;
  // Written this way round so that a NaN distance is turned away along with zero and negative
  // ones.
  if (!(remaining > 0)) return;
  Vec3 pos = transform().position();
  Vec3 heading(0);
  // Bounded: a path of coincident points must not spin forever.
  for (int guard = 0; guard < 2 * static_cast<int>(points_.size()) + 2; ++guard) {
    const Vec3 goal = points_[target_];
    const Vec3 d = goal - pos;
    const float len = glm::length(d);
    if (len > remaining) {
      pos += d / len * remaining;
      heading = d;
      break;
    }
    pos = goal;
    // What is left carries into the next leg: with 0.1 to go and the point 0.04 away, 0.06 is
    // spent beyond it.
    remaining -= len;
    if (len > 1e-6f) heading = d;
    const int next = nextIndex(target_, direction_);
    if (next < 0) {
      state_ = State::Finished;
      break;
    }
    target_ = next;
    // Landed exactly on the point: face the new leg now, not a frame later.
    if (remaining <= 0) {
      heading = points_[target_] - pos;
      break;
    }
  }
  // Moved and turned in one change of the transform.
  if (Quat q; facing(heading, q))
    transform().setPositionAndRotation(pos, q);
  else
    transform().setPosition(pos);
}

void PathMover::inspect(DumpWriter& out) const {
  // Indexed by State, so the order must match the enum.
  static const char* names[] = {"idle", "moving", "paused", "stopped", "finished"};
  out.field("pathName", def_.pathName);
  out.field("speed", def_.speed);
  out.field("state", names[static_cast<int>(state_)]);
  out.field("targetPoint", target_);
}

}  // namespace eng
