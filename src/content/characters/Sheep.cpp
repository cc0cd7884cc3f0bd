// Sheep: a fluffy body of wool puffs on thin dark legs, walking its route.
#include <cmath>
#include <memory>

#include "characters/AnimalBackAndForthMovement.h"
#include "characters/Ragdoll.h"
#include "characters/SheepController.h"
#include "content/characters/CharacterArt.h"
#include "content/characters/Characters.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace content {

using namespace characters;
namespace m = eng::meshes;

namespace {

// Each offset is relative to its parent, so heights add up down the hierarchy: the hips sit at
// 0.56 - 0.19 = 0.37 above the root. The leg mesh is 0.37 long, so the hooves just touch y = 0;
// change one of these numbers and the others must follow.
const Vec3 kBody{0, 0.56f, 0};         // in Model
const Vec3 kSheepHead{0, 0.1f, 0.4f};  // in Body
const Vec3 kSheepLeg[4] = {
    {-0.14f, -0.19f, 0.24f}, {0.14f, -0.19f, 0.24f}, {-0.14f, -0.19f, -0.24f}, {0.14f, -0.19f, -0.24f}};
// Same order as kSheepLeg and the walk's phase table. The strings name both the leg objects and
// the clip tracks, so the two uses must stay identical.
const char* kLegNames[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
const Vec3 kEar[2] = {{-0.09f, 0.05f, 0.03f}, {0.09f, 0.05f, 0.03f}};  // in Head
const Vec3 kTail{0, 0.06f, -0.42f};                                    // in Body

const Color kWool = rgb(246, 242, 232), kWoolShade = rgb(228, 222, 208), kFace = rgb(52, 46, 46);

struct SheepMeshes {
  eng::MeshPtr body, head, eyes, earL, earR, leg, tail;
};

// Built on the first call and kept in a function-local static, so every sheep shares one set of
// meshes.
const SheepMeshes& sheepMeshes() {
  static const SheepMeshes s = [] {
    SheepMeshes r;
    // Radius 1 makes the scale passed to trs the actual radius, or the half-size per axis, of each
    // puff.
    const eng::MeshPtr puff = m::sphere({.radius = 1, .segments = 7, .rings = 5, .flat = true});
    // Wool: one big round body and puffs over it, two creams for depth.
    struct Puff {
      Vec3 at;
      float r;
    };
    const Puff puffs[] = {{{0, 0.2f, 0.14f}, 0.17f},
                          {{0, 0.21f, -0.14f}, 0.17f},
                          {{-0.2f, 0.06f, 0.2f}, 0.15f},
                          {{0.2f, 0.06f, 0.2f}, 0.15f},
                          {{-0.21f, 0.05f, -0.18f}, 0.16f},
                          {{0.21f, 0.05f, -0.18f}, 0.16f},
                          {{0, 0.1f, 0.32f}, 0.16f},
                          {{0, 0.1f, -0.36f}, 0.15f},
                          {{-0.12f, 0.2f, 0}, 0.16f},
                          {{0.12f, 0.2f, 0}, 0.16f},
                          {{0, -0.12f, 0}, 0.2f}};
    std::vector<m::Part> body = {{puff, m::trs(Vec3(0), {}, {0.3f, 0.26f, 0.42f}), kWool}};
    int i = 0;
    // Braced initialisers run left to right, so the yaw reads i before the colour expression
    // increments it. The third puff has i = 2: yaw 74 and kWoolShade. The changing yaw keeps the
    // coarse facets of neighbouring puffs from lining up.
    for (const Puff& p : puffs)
      body.push_back({puff, m::trs(p.at, {0, i * 37.0f, 0}, Vec3(p.r)), (i++ % 2) ? kWool : kWoolShade});
    r.body = m::merge(body, "sheepBody");
    flatten(*r.body);

    r.head =
        faceted({{m::roundedBox({.size = {0.16f, 0.19f, 0.24f}, .radius = 0.06f, .segments = 2}),
                  m::trs({0, -0.03f, 0.1f}, {22, 0, 0}), kFace},
                 {puff, m::trs({0, 0.08f, 0.03f}, {0, 20, 0}, {0.11f, 0.08f, 0.1f}), kWool},
                 {m::box({.size = {0.05f, 0.015f, 0.01f}}), m::trs({0, -0.09f, 0.215f}, {22, 0, 0}), rgb(30, 26, 26)}},
                "sheepHead");
    // The eyes are a mesh apart from the head so that the death clip can squash them alone. Each
    // pupil sits slightly outwards and its front, at z = 0.15, clears the eyeball's at 0.148.
    const Color white = rgb(250, 250, 246), pupil = rgb(20, 18, 18);
    r.eyes = faceted({{m::sphere({.radius = 0.028f, .segments = 7, .rings = 5}), m::trs({-0.07f, 0.02f, 0.12f}), white},
                      {m::sphere({.radius = 0.028f, .segments = 7, .rings = 5}), m::trs({0.07f, 0.02f, 0.12f}), white},
                      {m::box({.size = {0.018f, 0.022f, 0.02f}}), m::trs({-0.082f, 0.02f, 0.14f}), pupil},
                      {m::box({.size = {0.018f, 0.022f, 0.02f}}), m::trs({0.082f, 0.02f, 0.14f}), pupil}},
                     "sheepEyes");
    // s mirrors the ear: the left one reaches towards -x and rolls +25 degrees, the right one
    // towards +x and rolls -25, so both tips hang down.
    for (int side = 0; side < 2; ++side) {
      const float s = side ? 1.0f : -1.0f;
      (side ? r.earR : r.earL) = faceted(
          {{m::sphere({.radius = 0.5f, .segments = 6, .rings = 4, .flat = true}),
            m::trs({s * 0.07f, 0, 0}, {0, 0, -s * 25}, {0.13f, 0.03f, 0.06f}), kFace},
           {m::sphere({.radius = 0.5f, .segments = 6, .rings = 4, .flat = true}),
            m::trs({s * 0.072f, -0.008f, 0.006f}, {0, 0, -s * 25}, {0.09f, 0.02f, 0.035f}), rgb(214, 150, 146)}},
          side ? "sheepEarR" : "sheepEarL");
    }
    // The origin is at the hip, so rotating the object swings the whole leg. The shank spans 0 to
    // -0.31 and the hoof continues to -0.37.
    r.leg = faceted({{m::cylinder({.radius = 0.034f, .topRadius = 0.04f, .height = 0.31f, .segments = 6}),
                      m::trs({0, -0.155f, 0}), kFace},
                     {m::cylinder({.radius = 0.04f, .topRadius = 0.036f, .height = 0.06f, .segments = 6}),
                      m::trs({0, -0.34f, 0.005f}), rgb(30, 26, 26)}},
                    "sheepLeg");
    r.tail = faceted({{puff, m::trs(Vec3(0), {}, Vec3(0.075f)), kWoolShade}}, "sheepTail");
    return r;
  }();
  return s;
}

using ClipPtr = std::shared_ptr<eng::AnimationClip>;

struct SheepClips {
  eng::AnimationClipPtr walk, death, idle;
};

const SheepClips& sheepClips() {
  static const SheepClips c = [] {
    SheepClips r;
    auto walk = eng::AnimationClip::make("Walk", {.length = 0.6f});
    // Half a cycle separates the two diagonal pairs: front left moves with back right, front right
    // with back left.
    const float phase[4] = {0, 0.5f, 0.5f, 0};
    for (int i = 0; i < 4; ++i) walk->swing(kLegNames[i], {.amplitude = {24, 0, 0}, .phase = phase[i]});
    bob(*walk, "Body", kBody, {0, 0.015f, 0}, 0.3f, 0.25f);
    // A 0.3 second period fits twice into the 0.6 second clip, so head and tail finish where they
    // began.
    walk->swing("Head", {.amplitude = {5, 0, 0}, .period = 0.3f});
    walk->swing("Tail", {.amplitude = {0, 20, 0}, .period = 0.3f});
    r.walk = walk;

    // Eyes shut, ears and tail droop: the ragdoll does the falling.
    auto death = eng::AnimationClip::make("Death", {.length = 1.0f, .wrap = eng::WrapMode::ClampForever});
    // Only parts without a rigid body are animated here, so the clip does not compete with physics
    // over the body, head and legs. The last keys repeat the drooped pose, which ClampForever then
    // holds.
    death->scales("Eyes", {{0, Vec3(1)}, {0.25f, Vec3(1, 0.15f, 1)}, {1.0f, Vec3(1, 0.15f, 1)}});
    death->eulers("EarL", {{0, {0, 0, 0}}, {0.5f, {0, 0, 45}}, {1.0f, {0, 0, 45}}});
    death->eulers("EarR", {{0, {0, 0, 0}}, {0.5f, {0, 0, -45}}, {1.0f, {0, 0, -45}}});
    death->eulers("Tail", {{0, {0, 0, 0}}, {0.5f, {40, 0, 0}}, {1.0f, {40, 0, 0}}});
    r.death = death;

    auto idle = eng::AnimationClip::make("Idle", {.length = 3.0f});  // grazes
    // The head goes down by 0.7 s, nibbles between 44 and 48 degrees, and is back at 0 at 3.0 s,
    // matching the first key so that a repeat shows no jump.
    idle->eulers("Head", {{0, {0, 0, 0}},
                          {0.7f, {48, 0, 0}},
                          {0.9f, {44, 0, 0}},
                          {1.1f, {48, 0, 0}},
                          {1.3f, {44, 0, 0}},
                          {2.2f, {48, 0, 0}},
                          {3.0f, {0, 0, 0}}});
    idle->swing("Tail", {.amplitude = {0, 15, 0}, .period = 0.5f});
    idle->eulers("EarL", {{0, {0, 0, 0}}, {1.6f, {0, 0, 0}}, {1.7f, {0, 0, -25}}, {1.8f, {0, 0, 0}}});
    r.idle = idle;
    return r;
  }();
  return c;
}

}  // namespace

// Assembles one sheep and returns its root. The root carries what moves and controls the living
// animal: the outer box, animation, walker and controller. Beneath it, Model holds the jointed
// body parts, whose names must match the clip tracks.
eng::GameObject& buildSheep(eng::Engine& e, const SheepDef& def) {
  // Stays in scope until the return, spanning the walker and controller fields that are filled in
  // only after addComponent.
  eng::Engine::DeferAwake defer(e);
  const SheepMeshes& mesh = sheepMeshes();
  const SheepClips& clips = sheepClips();

  eng::GameObject& root = e.createObject("Sheep");
  root.setTag("EnemySheep");
  root.transform().setPosition(def.position);
  if (!def.route.empty()) {
    Vec3 d = def.route.front() - def.position;
    // Dropping the height difference keeps the sheep upright when the first waypoint lies higher
    // or lower. The length check avoids normalising a zero vector; with a waypoint straight above,
    // below or at the start, the default rotation stays.
    d.y = 0;
    if (glm::dot(d, d) > 1e-6f) root.transform().setRotation(eng::lookRotation(glm::normalize(d)));
  }

  eng::GameObject& model = part(e, "Model", root, Vec3(0));
  eng::GameObject& body = part(e, "Body", model, kBody, mesh.body);
  body.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {0.56f, 0.5f, 0.8f}, .center = {0, 0.03f, 0}});
  // Kept as a reference because the head and all four legs are jointed to this one body.
  eng::RigidBody& bodyBone = bone(body, 16);
  eng::GameObject& head = part(e, "Head", body, kSheepHead, mesh.head);
  head.addComponent<eng::SphereCollider>(eng::SphereColliderDef{.radius = 0.12f, .center = {0, -0.01f, 0.09f}});
  bone(head, 3);
  // The joint axis runs along the part, forwards for the head and down for a leg, so the twist
  // limit bounds rolling about it and the swing limits bound bending.
  joint(head, bodyBone, {.axis = {0, 0, 1}, .swingLimit1 = 40, .swingLimit2 = 40, .twistLimit = 20});
  part(e, "Eyes", head, Vec3(0), mesh.eyes);
  part(e, "EarL", head, kEar[0], mesh.earL);
  part(e, "EarR", head, kEar[1], mesh.earR);
  part(e, "Tail", body, kTail, mesh.tail);
  for (int i = 0; i < 4; ++i) {
    eng::GameObject& leg = part(e, kLegNames[i], body, kSheepLeg[i], mesh.leg);
    leg.addComponent<eng::CapsuleCollider>(
        eng::CapsuleColliderDef{.radius = 0.04f, .height = 0.37f, .center = {0, -0.185f, 0}});
    bone(leg, 1.2f);
    joint(leg, bodyBone, {.axis = {0, -1, 0}, .swingLimit1 = 50, .swingLimit2 = 50, .twistLimit = 10});
  }
  // Runs once all the bones exist. The leg capsules start inside the body box, whose underside is
  // at -0.22 while the hips are at -0.19, so colliding with each other would push them apart.
  ragdoll::ignoreSelfCollision(body);

  auto& box = root.addComponent<eng::BoxCollider>(
      eng::BoxColliderDef{.size = {0.7f, 0.95f, 1.25f}, .center = {0, 0.48f, 0.08f}});
  auto& anim = root.addComponent<eng::Animation>(eng::AnimationDef{.clips = {clips.walk, clips.death, clips.idle}});

  auto& walker = root.addComponent<AnimalBackAndForthMovement>();
  walker.speed = def.speed;
  for (const Vec3& p : def.route) {
    // Created without a parent, so the waypoints stay in place while the sheep walks; under the
    // root they would move along with it.
    eng::GameObject& point = e.createObject("SheepWaypoint");
    point.transform().setPosition(p);
    walker.waypoint.push_back(point);
  }

  auto& sheep = root.addComponent<SheepController>();
  sheep.Sheep_Animation = &anim;
  sheep._boxCollider = &box;
  return root;
}

}  // namespace content
