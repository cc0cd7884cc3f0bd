// Quick stand-ins for the world and the goat: a flat meadow and a capsule goat with every clip the
// controller needs. Tests build scenes with them; they are also a fallback while content grows.
#include "characters/CharacterController.h"
#include "content/scenes/GameplayScene.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"

using eng::Color;
using eng::GameObject;
using eng::Vec3;
namespace m = eng::meshes;

namespace content {

// Everything hangs under one World object. The ground's top is y 0, and the pond and pit are thin
// discs on it with trigger boxes standing above.
WorldParts buildStandInWorld(eng::Engine& e) {
  // The settings pointer can be null, in which case the fog is left as it is.
  if (auto* s = eng::renderSettings(e)) {
    s->fogStart = 60;
    s->fogEnd = 220;
  }
  GameObject& root = e.createObject("World");
  GameObject& sun = e.createObject("Directional Light", &root);
  sun.transform().setEulerAngles({50, 30, 0});
  sun.addComponent<eng::Light>();

  GameObject& ground = e.createObject("Ground", &root);
  ground.setTag("ground");
  ground.addComponent<eng::MeshRenderer>(m::plane({.size = {200, 200}, .color = Color::rgb(110, 170, 80)}),
                                         eng::makeMaterial({.name = "Ground"}));
  // The box is 1 thick and centred at -0.5, so its top lies at y 0, level with the drawn plane.
  ground.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {200, 1, 200}, .center = {0, -0.5f, 0}});

  // A pond ahead and to the left, and a pit on the right: the two fatal zones.
  GameObject& pond = e.createObject("Pond", &root);
  pond.setTag("Water");
  pond.transform().setPosition({-12, 0, 20});
  pond.addComponent<eng::MeshRenderer>(
      m::cylinder({.radius = 5, .height = 0.05f, .segments = 24, .color = Color::rgb(70, 140, 200)}),
      eng::makeMaterial({.name = "Water"}));
  // A trigger does not hold the goat up or block it; the ground box below still carries it. The
  // box is 9 wide against the disc's 10, so a straight approach gets 0.5 onto the water before
  // touching it.
  pond.addComponent<eng::BoxCollider>(
      eng::BoxColliderDef{.size = {9, 1, 9}, .center = {0, 0.5f, 0}, .material = {.isTrigger = true}});

  GameObject& pit = e.createObject("Pit", &root);
  pit.setTag("LevelFailTrigger");
  pit.transform().setPosition({15, 0, 25});
  pit.addComponent<eng::MeshRenderer>(
      m::cylinder({.radius = 3, .height = 0.05f, .segments = 20, .color = Color::rgb(40, 30, 25)}),
      eng::makeMaterial({.name = "Pit"}));
  // The same margin as the pond: a box of 5 inside a disc of 6.
  pit.addComponent<eng::BoxCollider>(
      eng::BoxColliderDef{.size = {5, 1, 5}, .center = {0, 0.5f, 0}, .material = {.isTrigger = true}});
  // The start places keep the defaults of WorldParts.
  return {};
}

namespace {
// Makes a clip that lifts Model and brings it back. With period 0.6 and amount 0.05 the height
// goes 0.5, 0.55 at 0.3 seconds, then 0.5 again; equal ends let the loop run without a jump. The
// base of 0.5 has to match the model's resting height in buildStandInGoat.
eng::AnimationClipPtr bobClip(const std::string& name, float period, float amount, eng::WrapMode wrap) {
  auto clip = eng::AnimationClip::make(name, {.length = period, .wrap = wrap});
  clip->positions("Model", {{0, {0, 0.5f, 0}}, {period / 2, {0, 0.5f + amount, 0}}, {period, {0, 0.5f, 0}}});
  return clip;
}
}  // namespace

// The root carries the body and the controller, while the looks sit on Model and the collider on
// Body, so the bobbing clips move the picture and not the collision shape.
GameObject& buildStandInGoat(eng::Engine& e, int number, Vec3 position, float yaw) {
  GameObject& root = e.createObject("_Goat" + std::to_string(number));
  root.setTag("Player");
  root.transform().setPositionAndRotation(position, eng::quatFromEuler({0, yaw, 0}));
  GameObject& model = e.createObject("Model", &root);
  model.transform().setLocalPosition({0, 0.5f, 0});
  auto mat = eng::makeMaterial({.name = "GoatSkin"});
  auto& skin = model.addComponent<eng::MeshRenderer>(
      m::capsule({.radius = 0.3f, .height = 1.0f, .color = Color::rgb(240, 236, 226)}), mat);
  // This turns the Model object itself, laying the capsule along z to match the collider's axis 2.
  // The clips key positions only, so the turn survives them.
  skin.transform().setLocalEulerAngles({90, 0, 0});
  GameObject& body = e.createObject("Body", &root);
  auto& collider = body.addComponent<eng::CapsuleCollider>(
      eng::CapsuleColliderDef{.radius = 0.3f, .height = 1.0f, .axis = 2, .center = {0, 0.5f, 0}});
  // Freezing x and z keeps the goat from tipping over while it can still turn about the vertical.
  root.addComponent<eng::RigidBody>(
      eng::RigidBodyDef{.mass = 60, .linearDrag = 0.5f, .freeze = eng::kFreezeRotationX | eng::kFreezeRotationZ});
  GameObject& look = e.createObject("CamLookAt", &root);
  look.transform().setLocalPosition({0, 1.0f, 0});
  GameObject& back = e.createObject("MoveBackPos", &root);
  back.transform().setLocalPosition({2.5f, 1.6f, 2.5f});
  GameObject& shadow = e.createObject("Goat_Shadow", &root);
  shadow.addComponent<eng::MeshRenderer>(
      m::cylinder({.radius = 0.45f, .height = 0.01f, .color = Color::rgb(30, 30, 30)}),
      eng::makeMaterial({.name = "Shadow", .unlit = true}));
  // Empty placeholders, found again by these names when the controller is filled in below.
  for (const char* name : {"Hat", "Specs", "Tie"}) e.createObject(name, &model);

  eng::AnimationDef anim;
  // A throwaway controller, made only to read its default clip names, so the clips built here
  // follow those names if they change.
  const CharacterController cc;
  // The list points into cc, which must outlive the loop. Each clip gets the same looping bob, the
  // death clip included.
  for (const std::string* clip :
       {&cc.Idle1_Animation, &cc.Idle2_Animation, &cc.Idle3_Animation, &cc.IdleEat_Animation, &cc.Attack1_Animation,
        &cc.Attack2_Animation, &cc.ButtHitting_Animation, &cc.Death_Animation, &cc.Walk_Animation,
        &cc.WalkBack_Animation, &cc.Run_Animation, &cc.Roar_Animation, &cc.Surprised_Animation, &cc.Jump_Animation,
        &cc.TurnLeft_Animation, &cc.TurnRight_Animation, &cc.Stand_Animation, &cc.CarDriving_Animation,
        &cc.BikeDriving_Animation})
    anim.clips.push_back(bobClip(*clip, 0.6f, 0.05f, eng::WrapMode::Loop));
  // The definition is passed when the component is made, so the clips have to be in it by now.
  auto& player = root.addComponent<eng::Animation>(anim);
  (void)cc;
  auto& c = root.addComponent<CharacterController>();
  c.mc_Colliders = {collider};
  c.m_Animation = player;
  // The same material the skin was given, so the controller and the renderer refer to one look.
  c._GoatMat = mat;
  c.GoatTextures = {eng::solidTexture(0xffffffff), eng::solidTexture(0xd8c8a8ff)};
  c.mg_Hat = model.findChild("Hat");
  c.mg_Specs = model.findChild("Specs");
  c.mg_Tie = model.findChild("Tie");
  return root;
}

}  // namespace content
