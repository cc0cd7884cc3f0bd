// The game's characters, built by code: the five player goats, the goat head of the loading page and
// the menu title, pedestrians, sheep and rival goats. Low-poly, vertex-coloured part hierarchies whose
// clips animate the parts; the people and animals carry ragdolls (bodies and joints on the parts),
// held kinematic while animated. Meshes, clips and materials are shared between copies.
// Builders create their objects with creation hooks deferred until the builder returns, so they can
// be called in a scene builder, a template builder or directly.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace content {

/// A player goat. Root "_Goat<number>": RigidBody, CharacterController (every field wired) and an
/// Animation with every clip the controller names. Children: "Body" (the body collider), "HeadTrigger"
/// (a trigger sphere before the head), "Model" (the animated parts: "Torso", "Neck", "Head", "EarL",
/// "EarR", "Horns", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"; accessories "Hat", "Specs", "Tie",
/// hidden), "Particle1"/"Particle2" (dust, inactive), "CamLookAt", "MoveBackPos", "Goat_Shadow".
/// The GoatCollisionController is not attached here.
struct GoatDef {
  int number = 1;  ///< 1 white, 2 brown, 3 black, 4 grey-spotted, 5 golden
  eng::Vec3 position{0};
  float yaw = 0;
};
eng::GameObject& buildGoat(eng::Engine& engine, const GoatDef& def);

/// The animated goat head of the loading page and the menu title. Root "GoatHead" carries the
/// eng::Animator driven by "IdelNo" (100 entrance pop, 10 leaving, 0 rest, 0..5 idle motions; the
/// idles end with the event "GoatHeadAniamtionChange"); it starts hidden (scaled to nothing) until
/// "IdelNo" is 100. The GoatHeadAnimationHandler* component is not attached here.
struct GoatHeadDef {
  eng::Vec3 position{0};
  float yaw = 180;                    ///< 180: faces a camera that looks along +Z
  float scale = 1;                    ///< about 0.5 m across at 1
  int number = 1;                     ///< coat, as GoatDef::number
  eng::GameObject* parent = nullptr;  ///< e.g. the loading page, so the head survives its loads
};
eng::GameObject& buildGoatHead(eng::Engine& engine, const GoatHeadDef& def);

/// A pedestrian, about 1.7 m. Root "Pedestrian", tag "Character": capsule collider, eng::Animator
/// ("IdleNumber", "Idle", "Walk", "Run"; 11 idle variations, walk and run cycles), CharacterAnimator,
/// RagdollController, HumoidCollision (BloodParticle = the template "BloodParticle"), and a PathMover
/// when `path` is set. Parts "Hips" → "Spine" → "Head", "ArmL", "ArmR"; "Hips" → "LegL", "LegR",
/// each a kinematic rigid body joined to its parent by a joint.
struct PedestrianDef {
  eng::Vec3 position{0};
  float yaw = 0;
  int style = 0;  ///< outfit and skin tone, 0..kPedestrianStyles-1 (wraps)
  bool walk = false, idle = true, run = false;
  std::string path = {};  ///< WaypointPath to walk; empty: stands
  float speed = 1.4f;     ///< along the path, metres per second
};
inline constexpr int kPedestrianStyles = 6;
eng::GameObject& buildPedestrian(eng::Engine& engine, const PedestrianDef& def);

/// A sheep. Root "Sheep", tag "EnemySheep": box collider, SheepController, AnimalBackAndForthMovement
/// (its `waypoint` = new objects "SheepWaypoint" at the route's positions), an Animation with "Walk",
/// "Death" and "Idle". Ragdoll parts "Body" → "Head", and "LegFL", "LegFR", "LegBL", "LegBR".
struct SheepDef {
  eng::Vec3 position{0};
  std::vector<eng::Vec3> route = {};
  float speed = 1.2f;
};
eng::GameObject& buildSheep(eng::Engine& engine, const SheepDef& def);

/// A rival goat. Root "EnemyGoat", tag "EnemyGoat": box collider, EnemyGoatCharacter (clips "Idle1".."Idle5",
/// "Eat", "Roar" with their speeds), an Animation. The goat parts as for buildGoat, with kinematic
/// bodies on "Torso", "Head" and the legs, joined to "Torso".
struct RivalGoatDef {
  eng::Vec3 position{0};
  float yaw = 0;
  int coat = 2;  ///< as GoatDef::number
};
eng::GameObject& buildRivalGoat(eng::Engine& engine, const RivalGoatDef& def);

/// Name of the blood-splat template the pedestrians use (registered on first use).
inline constexpr const char* kBloodTemplate = "BloodParticle";
/// Registers the character templates ("BloodParticle") if missing. Builders call it themselves.
void registerCharacterTemplates(eng::Engine& engine);

}  // namespace content
