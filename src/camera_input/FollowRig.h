// What the follow cameras share: the trailing step (yaw and height eased towards the target's, the
// camera set `distance` behind a pivot along that yaw, looking at the target), and finding and
// reading the scene's camera marks.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/LastAnswer.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {
class Engine;
class GameObject;
class Transform;
}  // namespace eng

namespace followrig {

/// An eased camera height within this of where it heads (metres) is taken as arrived.
constexpr float kSettled = 1e-4f;

struct Trail {
  float distance, height, heightDamping, rotationDamping;
  float yawOffset = 0;  ///< degrees added to the target's yaw (the player orbiting the camera)
};

/// Everything the trailing step's placement is worked out from (floats only, so no padding).
struct TrailInputs {
  eng::Vec3 from;
  float cameraYaw, targetYaw;
  eng::Vec3 targetAt, pivot;
  Trail rig;
  float dt;
};
static_assert(sizeof(TrailInputs) == 17 * sizeof(float), "compared bit for bit: no padding");

/// Headings (yawFromQuat) of the camera's and the target's last rotations, and the last placement.
struct TrailMemo {
  eng::LastAnswer<eng::Quat, float> cameraYaw, targetYaw;
  eng::LastAnswer<TrailInputs, eng::Vec3> place;
};

/// Damping factors above 1 a frame are clamped to 1.
void trail(eng::Transform& camera, const eng::Transform& target, eng::Vec3 pivot, const Trail& rig, float dt);
/// Where trail() puts the camera, without moving or turning it.
eng::Vec3 trailPlace(const eng::Transform& camera, const eng::Transform& target, eng::Vec3 pivot, const Trail& rig,
                     float dt);
/// The same for a camera standing at `from`, turned by `rotation`.
eng::Vec3 trailPlace(eng::Vec3 from, eng::Quat rotation, const eng::Transform& target, eng::Vec3 pivot,
                     const Trail& rig, float dt, TrailMemo& memo);

/// Finds the object by name while the reference is empty.
void resolve(eng::ObjectRef& ref, const char* name);
/// World position of a referenced object (which must be set).
eng::Vec3 pos(const eng::ObjectRef& ref);
/// Whether the player steers a vehicle rather than the goat.
bool vehicleControlled();

/// Solid scenery as the follow cameras see it: objects tagged "Static" (walls, houses, trees,
/// rocks) and "ground".
bool isSolidScenery(const eng::GameObject& object);
/// The same, or a piece of a smashable object that no hit has broken yet: what an end page's still
/// camera keeps clear of too (in play the camera may brush through what the goat is about to smash).
bool isStandingScenery(const eng::GameObject& object);

/// Keeps a follow camera out of and from behind solid scenery. A sphere swept from the look-at
/// point towards the wanted camera position finds the free distance; the camera is pulled in to it
/// at once (it never ends inside a wall for a frame) and eases back out when the way clears.
class Clearance {
 public:
  static constexpr float kRadius = 0.3f;       ///< the camera's sphere, metres
  static constexpr float kMinDistance = 0.3f;  ///< never closer to the look-at point than this
  static constexpr float kEaseOut = 2.5f;      ///< per second: share of the way back out a frame takes

  /// The camera position to use this frame instead of `wanted`.
  /// With `standing`, intact smashables hold the camera off as well (isStandingScenery).
  eng::Vec3 apply(eng::Engine& engine, eng::Vec3 lookAt, eng::Vec3 wanted, float dt, bool standing = false);
  /// The distance from the look-at point to use this frame, given the free distance along the line
  /// to the wanted position: in at once, out eased. Negative `free` means nothing is in the way.
  float step(float free, float wanted, float dt);
  /// Whether the camera was held in front of scenery on the last apply().
  bool pulledIn() const { return pulled_; }
  void reset() { current_ = -1, pulled_ = false; }

 private:
  float current_ = -1;  // distance used last frame; < 0 before the first
  bool pulled_ = false;
  eng::CastMemo cast_;  // a camera standing still casts the same sphere every frame
};

}  // namespace followrig
