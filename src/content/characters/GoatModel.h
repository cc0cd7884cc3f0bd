// The goat's body parts and clips, shared by the player goats and the rival goats (and the head's
// meshes by the menu head). Internal to src/content/characters.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/characters/CharacterArt.h"
#include "platform/anim/AnimationClip.h"

namespace content::characters {

/// Coat colours of goat 1..5 (others wrap).
struct GoatCoat {
  Color base, patch, light, beard, horn, hoof;
  int pattern;  ///< 0 plain, 1 saddle and face, 2 spots, 3 light belly and socks
};
const GoatCoat& goatCoat(int number);

/// Eyes (amber, slit pupils), brows, nostrils and mouth of a goat head, placed for the eye centre
/// `eye` (x mirrored), the nostrils' height and depth `nose` and the mouth line's height (none
/// for a head with a jaw).
void goatFace(std::vector<eng::meshes::Part>& out, const GoatCoat& coat, Vec3 eye, Vec3 nose,
              std::optional<float> mouthY);

/// The coat meshes of one coat, built on first use and shared.
struct GoatMeshes {
  eng::MeshPtr torso, neck, head, earL, earR, horns, legFront, legBack, tail;
};
const GoatMeshes& goatMeshes(int number);

/// The parts made by buildGoatParts.
struct GoatParts {
  eng::GameObject* model = nullptr;
  eng::GameObject* torso = nullptr;
  eng::GameObject* neck = nullptr;
  eng::GameObject* head = nullptr;
  eng::GameObject* legs[4] = {};  ///< FL, FR, BL, BR
  eng::GameObject* tail = nullptr;
  eng::GameObject *hat = nullptr, *specs = nullptr, *tie = nullptr;
};
/// "Model" and its parts under `root`; coat parts drawn with `coatMaterial`. Accessories only on request.
GoatParts buildGoatParts(eng::Engine& e, eng::GameObject& root, int coat, const eng::MaterialPtr& coatMaterial,
                         bool accessories);

/// Every clip of the goats, by name ("Idle1" ... "BikeDriving", plus "Scratch" and "LookAround").
eng::AnimationClipPtr goatClip(const std::string& name);
/// The clips a player goat carries, under the names CharacterController uses.
std::vector<eng::AnimationClipPtr> playerGoatClips();

}  // namespace content::characters
