// The steps the goat's and the vehicle's collision handlers share when they touch the piece P of a
// smashable object O: queue O for respawn, break O into loose pieces, switch its effect on, push P,
// and score O's first hit. Also the pedestrian knock-down both handlers do. Each handler keeps its
// own table of cases (which tag, which drag, which push); the steps themselves live here.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/core/Math.h"

namespace eng {
class GameObject;
}

namespace smash {

/// Up and forward at once: the lift-and-throw direction both hitters' tables push wood along.
inline constexpr eng::Vec3 kUpForward = eng::kUp + eng::kForward;

/// How P is pushed once the object has broken. Every push is an impulse.
struct Push {
  enum Kind {
    None,
    Reverse,  ///< the reverse push: −normalise(v) × amount (P gets a body if needed, drag 0.2)
    Impulse,  ///< (direction + v × velocityPart) × amount on P's body
  };
  Kind kind = None;
  float amount = 0;
  eng::Vec3 direction{0};
  float velocityPart = 0;
  float dragOnP = -1;            ///< set on P's body before the push; < 0 leaves it
  bool useHandlerForce = false;  ///< Reverse with the handler's mf_Force instead of `amount`
};

/// One row of a handler's table of smashable kinds, matched on P's tag.
struct Case {
  std::array<std::string_view, 3> tags{};
  float pieceDrag = -1;  ///< linear drag every piece gets at the break; < 0: none
  Push push{};
  bool heavyTouchedPiece = false;  ///< the pumpkin: P itself weighs 10 × the others
  bool destroyPieceLater = false;  ///< the coin box: P is destroyed 2 s later
  bool matches(std::string_view tag) const;
};

/// The first case matching `tag`, or null.
inline const Case* findCase(std::span<const Case> cases, std::string_view tag) {
  for (const Case& c : cases)
    if (c.matches(tag)) return &c;
  return nullptr;
}

/// Normalised, or zero for a vector too short to have a direction (a body at rest).
eng::Vec3 normalised(eng::Vec3 v);

/// The reverse push: gives `obj` a body if it has none, drag 0.2, impulse −normalise(v) × force.
void reversePush(eng::GameObject& obj, float force, eng::Vec3 v);
/// Sets the mass of `obj`'s body and switches its collider on.
void setMassAndEnableCollider(eng::GameObject& obj, float mass);

/// The shared steps with the mass table, for a village case. `v` is the handler's body velocity;
/// `handlerForce` is its mf_Force. Returns false when P's parent carries no ObjectID.
bool smashVillage(eng::GameObject& piece, const Case& rule, eng::Vec3 v, float handlerForce);
/// The shared steps of the city: every piece drag 0.1 and mass 1, the contact timer untouched.
bool smashCity(eng::GameObject& piece, const Push& push, eng::Vec3 v);

/// A "Character"-tagged piece with an animator (enabled or not) is a pedestrian.
bool isPedestrian(const eng::GameObject& piece);
/// Animator and collider off, then the pedestrian's own knock-down (ragdoll, blood, score).
void knockDownPedestrian(eng::GameObject& piece);

}  // namespace smash
