// The player goats, the rival goats and the goat head of the loading page and menu title.
#include <cmath>
#include <memory>
#include <string>

#include "characters/CharacterController.h"
#include "characters/EnemyGoatCharacter.h"
#include "characters/Ragdoll.h"
#include "content/characters/CharacterArt.h"
#include "content/characters/Characters.h"
#include "content/characters/GoatModel.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"

namespace content {

using namespace characters;
namespace m = eng::meshes;

namespace {

// With the controller's jump impulse of 500 this lifts the goat about 1.2 m.
constexpr float kGoatMass = 95;

// Makes an emitter that works only while its object is active, so the owner starts and stops it
// with setActive alone. Four puffs every 0.07 s come to about 57 a second, and with a life near
// 0.7 s roughly 40 are in the air at once. The goat faces positive z, so the negative z in the
// direction throws the dust out behind it.
eng::GameObject& dust(eng::Engine& e, const char* name, eng::GameObject& root, Vec3 at) {
  eng::GameObject& o = part(e, name, root, at);
  o.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{
      .count = 4,
      .direction = {0, 1, -0.8f},
      .spreadDegrees = 45,
      .speed = 1.4f,
      .speedRandom = 0.5f,
      .gravity = {0, -1.5f, 0},
      .drag = 2.5f,
      .lifetime = 0.7f,
      .lifetimeRandom = 0.3f,
      .startSize = 0.12f,
      .endSize = 0.34f,
      .startColor = {0.80f, 0.72f, 0.58f, 0.75f},
      .endColor = {0.84f, 0.78f, 0.66f, 0},
      .emitRadius = 0.06f,
      .emitOnEnable = true,
      .repeatInterval = 0.07f,
  });
  o.setActive(false);  // shown by the controller while running
  return o;
}

void shadowBlob(eng::Engine& e, eng::GameObject& root, Vec3 size) {
  // The height of 0.012 keeps the blob just clear of the ground, because two surfaces at the same
  // height would flicker.
  eng::GameObject& s = part(e, "Goat_Shadow", root, {0, 0.012f, 0}, shadowBlobMesh(), shadowBlobMaterial());
  s.transform().setLocalScale(size);
  auto* r = s.getComponent<eng::MeshRenderer>();
  // The blob stands in for a shadow, so it must neither cast a real one nor be darkened by one.
  r->castShadows = false;
  r->receiveShadows = false;
}

}  // namespace

// Puts together the visible parts first, then physics and animation, and the controller last,
// because the controller takes pointers and references to all of them. The defer guard lives until
// the return, so the fields filled in after addComponent are set before the components wake.
eng::GameObject& buildGoat(eng::Engine& e, const GoatDef& def) {
  eng::Engine::DeferAwake defer(e);
  eng::GameObject& root = e.createObject("_Goat" + std::to_string(def.number));
  root.transform().setPosition(def.position);
  root.transform().setEulerAngles({0, def.yaw, 0});

  // Each goat has its own skin material: the controller swaps its texture when the goat dresses up.
  const eng::MaterialPtr skin =
      eng::makeMaterial({.name = "GoatSkin" + std::to_string(def.number), .mainTexture = furTexture()});
  const GoatParts parts = buildGoatParts(e, root, def.number, skin, true);

  eng::GameObject& body = part(e, "Body", root, Vec3(0));
  // The box is 0.84 high and centred at 0.42, so its underside lies exactly at the root's height,
  // where the hooves stand. Change the size and the centre together, or the goat floats or sinks.
  auto& bodyCollider = body.addComponent<eng::BoxCollider>(
      eng::BoxColliderDef{.size = {0.46f, 0.84f, 1.0f}, .center = {0, 0.42f, 0}, .material = {.friction = 0.4f}});
  eng::GameObject& headTrigger = part(e, "HeadTrigger", root, {0, 0.85f, 0.62f});
  // The sphere spans z 0.34 to 0.90, while the body box ends at z 0.5, so it reaches well past the
  // chest. As a trigger it reports contacts without pushing anything.
  auto& headCollider = headTrigger.addComponent<eng::SphereCollider>(
      eng::SphereColliderDef{.radius = 0.28f, .material = {.isTrigger = true}});
  // Freezing the rotation about x and z leaves only turning about the vertical, so bumps and
  // slopes can't tip the goat over.
  root.addComponent<eng::RigidBody>(eng::RigidBodyDef{.mass = kGoatMass,
                                                      .linearDrag = 0.5f,
                                                      .angularDrag = 5,
                                                      .freeze = eng::kFreezeRotationX | eng::kFreezeRotationZ});
  // The clip started automatically is looked up by name, so "Idle1" has to remain among the clips
  // of playerGoatClips.
  auto& anim =
      root.addComponent<eng::Animation>(eng::AnimationDef{.clips = playerGoatClips(), .playAutomatically = "Idle1"});

  // Both emitters start at the hind hooves, mirrored in x, and both are handed to the controller
  // below.
  eng::GameObject& dust1 = dust(e, "Particle1", root, {-0.13f, 0.06f, -0.36f});
  eng::GameObject& dust2 = dust(e, "Particle2", root, {0.13f, 0.06f, -0.36f});
  part(e, "CamLookAt", root, {0, 1.05f, 0.2f});
  // While backing up the camera swings round to the goat's front right.
  part(e, "MoveBackPos", root, {2.4f, 1.7f, 3.0f});
  shadowBlob(e, root, {0.85f, 1, 1.35f});

  auto& cc = root.addComponent<CharacterController>();
  cc.mc_Colliders = {&bodyCollider, &headCollider};
  cc.m_Animation = &anim;
  cc.Particle1 = dust1;
  cc.Particle2 = dust2;
  // Entry 0 is the texture the skin starts with and entry 1 the groomed one; keep this order, as
  // the controller sees only positions.
  cc.GoatTextures = {furTexture(), groomedFurTexture()};
  // This must be the very material given to buildGoatParts above: a texture set on it then shows
  // on this goat's coat and on no other goat.
  cc._GoatMat = skin;
  cc.mg_Hat = parts.hat;
  cc.mg_Specs = parts.specs;
  cc.mg_Tie = parts.tie;
  return root;
}

// Builds a goat with two sets of colliders: one on each ragdoll bone and one large box on the
// root. Unlike the player goat, the root gets no rigid body here; the bodies belong to the torso,
// head and legs.
eng::GameObject& buildRivalGoat(eng::Engine& e, const RivalGoatDef& def) {
  eng::Engine::DeferAwake defer(e);
  eng::GameObject& root = e.createObject("EnemyGoat");
  root.setTag("EnemyGoat");
  root.transform().setPosition(def.position);
  root.transform().setEulerAngles({0, def.yaw, 0});

  // One material serves all rival goats, so a change to its texture would show on every one of
  // them. Their coats can still differ, because the coat number selects the meshes.
  static const eng::MaterialPtr skin = eng::makeMaterial({.name = "RivalGoatSkin", .mainTexture = furTexture()});
  const GoatParts p = buildGoatParts(e, root, def.coat, skin, false);

  // The ragdoll: torso, head and legs, held still until a hit.
  p.torso->addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {0.40f, 0.38f, 0.80f}});
  // The head and leg joints below connect to this body, so the torso has to be made into a bone
  // before them.
  eng::RigidBody& torso = bone(*p.torso, 24);
  p.head->addComponent<eng::SphereCollider>(eng::SphereColliderDef{.radius = 0.14f, .center = {0, 0, 0.08f}});
  bone(*p.head, 4);
  joint(*p.head, torso,
        {.anchor = {0, 0, 0}, .axis = {0, 0, 1}, .swingLimit1 = 35, .swingLimit2 = 35, .twistLimit = 20});
  // Each leg capsule is 0.52 long and centred at -0.26, so it runs from the hip at 0 down to
  // -0.52. The joint's axis points down the leg: the leg may swing 45 degrees but twist only 10.
  for (eng::GameObject* leg : p.legs) {
    leg->addComponent<eng::CapsuleCollider>(
        eng::CapsuleColliderDef{.radius = 0.05f, .height = 0.52f, .center = {0, -0.26f, 0}});
    bone(*leg, 2);
    joint(*leg, torso,
          {.anchor = {0, 0, 0}, .axis = {0, -1, 0}, .swingLimit1 = 45, .swingLimit2 = 45, .twistLimit = 10});
  }
  // Neighbouring bones overlap at the joints and would push each other apart once the ragdoll is
  // let go. The call comes after the loop, so that the leg colliders already exist.
  ragdoll::ignoreSelfCollision(*p.torso);

  // The collider the player touches: the whole goat, horns included.
  auto& box = root.addComponent<eng::BoxCollider>(
      eng::BoxColliderDef{.size = {0.62f, 1.25f, 1.45f}, .center = {0, 0.62f, 0.1f}});

  auto& anim = root.addComponent<eng::Animation>();
  const std::pair<const char*, const char*> clips[] = {
      {"Idle1", "Idle1"},      {"Idle2", "Idle2"}, {"Idle3", "Idle3"}, {"Idle4", "Scratch"},
      {"Idle5", "LookAround"}, {"Eat", "IdleEat"}, {"Roar", "Roar"},   {"Death", "Death"}};
  // Clips are stored under the first name of each pair and fetched by the second, so "Idle4" plays
  // the shared "Scratch" clip and "Idle5" plays "LookAround". A new pair needs a clip name that
  // goatClip knows.
  for (const auto& [name, clip] : clips) anim.addClip(goatClip(clip), name);
  shadowBlob(e, root, {0.85f, 1, 1.35f});

  auto& g = root.addComponent<EnemyGoatCharacter>();
  g.m_Animation = &anim;
  // This is the box on the root, not one of the ragdoll colliders.
  g._boxCollider = &box;
  g.mi_GoatID = def.coat;
  g.mf_Idle1Speed = 1;
  g.mf_Idle2Speed = 0.9f;
  g.mf_Idle3Speed = 1.1f;
  g.mf_Idle4Speed = 1;
  g.mf_Idle5Speed = 0.85f;
  g.mf_EatSpeed = 1;
  g.mf_RoarSpeed = 1.2f;
  return root;
}

// ---------------------------------------------------------------------------------------------
// The goat head: a bigger, livelier head with a jaw that opens for a bleat.

namespace {

// Two meshes rather than one, so that the jaw can turn by itself.
struct HeadMeshes {
  eng::MeshPtr skull, jaw;
};

// Builds the two meshes of a coat on the first request and keeps them for the rest of the run. A
// filled slot is never replaced, so the returned reference stays valid. Nothing guards the cache
// against calls from several threads at once.
const HeadMeshes& headMeshes(int number) {
  static std::unique_ptr<HeadMeshes> cache[5];
  // The remainder of a negative number is negative in C++, so 5 is added before the second
  // remainder. Number 1 gives slot 0, 6 gives 0 again, and 0 gives (-1 + 5) % 5 = 4.
  const int i = ((number - 1) % 5 + 5) % 5;
  if (cache[i]) return *cache[i];
  const GoatCoat& c = goatCoat(number);
  const Color mouth = rgb(120, 40, 48);
  std::vector<m::Part> skull = {
      {m::roundedBox({.size = {0.23f, 0.23f, 0.25f}, .radius = 0.08f, .segments = 2}), m::trs({0, 0.04f, 0}), kCoat},
      {m::roundedBox({.size = {0.17f, 0.10f, 0.22f}, .radius = 0.045f, .segments = 2}),
       m::trs({0, -0.02f, 0.16f}, {18, 0, 0}), kCoat},
      {m::box({.size = {0.11f, 0.02f, 0.13f}}), m::trs({0, -0.066f, 0.135f}, {18, 0, 0}), mouth},
      {m::cylinder({.radius = 0.1f, .topRadius = 0.09f, .height = 0.2f, .segments = 8}),
       m::trs({0, -0.13f, -0.07f}, {-20, 0, 0}), kCoat},
  };
  // No mouth line is asked for: it would be part of the skull and stay behind when the jaw opens.
  goatFace(skull, c, {0.088f, 0.07f, 0.092f}, {0, -0.03f, 0.262f}, std::nullopt);
  auto h = std::make_unique<HeadMeshes>();
  h->skull = m::merge(skull, "goatHeadSkull");
  // Faceting comes before painting, because paint is given normals and chooses some colours by
  // them.
  flatten(*h->skull);
  const float blobScale = 6.5f;
  // Picks the colour at one point. Coats with pattern 2 go by the noise: 0.7 gives the patch
  // colour, 0.2 the light one and 0.5 the base. Pattern 1 colours the front of the face, pattern 3
  // the surfaces facing down, and a plain coat keeps its base colour. The facet factor then varies
  // the brightness a little, so a noise value of 0.5 gives 0.995.
  auto paint = [&](Vec3 p, Vec3 n) {
    const float facet = 0.95f + 0.09f * noise3(p * 11.0f + Vec3(3.1f));
    Color col = c.base;
    const float blob = noise3(p * blobScale + Vec3(17.3f, 4.1f, 9.7f));
    if (c.pattern == 2 && blob > 0.66f)
      col = c.patch;
    else if (c.pattern == 2 && blob < 0.26f)
      col = c.light;
    else if (c.pattern == 1 && p.z > 0.1f)
      col = c.patch;
    else if (c.pattern == 3 && n.y < -0.5f)
      col = c.light;
    return shade(col, facet);
  };
  paintCoat(*h->skull, paint);
  projectUvs(*h->skull, 2.5f);
  // The lower jaw hangs from a hinge under the ears, the beard on its chin.
  h->jaw = m::merge(
      {{m::roundedBox({.size = {0.15f, 0.06f, 0.2f}, .radius = 0.025f, .segments = 1}),
        m::trs({0, -0.02f, 0.09f}, {18, 0, 0}), kCoat},
       {m::cone({.radius = 0.042f, .height = 0.14f, .segments = 6}), m::trs({0, -0.1f, 0.13f}, {165, 0, 0}), c.beard}},
      "goatHeadJaw");
  flatten(*h->jaw);
  // The jaw is painted in its own coordinates, measured from the hinge. As the jaw sits 0.02
  // forward of the pivot, the face patch of pattern 1 begins at 0.12 there and at 0.1 on the
  // skull.
  paintCoat(*h->jaw, paint);
  // The same scale as on the skull keeps the fur equally fine on both pieces.
  projectUvs(*h->jaw, 2.5f);
  cache[i] = std::move(h);
  // The pointer h was emptied by the move, so the result has to be read from the cache.
  return *cache[i];
}

using ClipPtr = std::shared_ptr<eng::AnimationClip>;

// Whoever listens for this event must use the same text, letter for letter, so keep the spelling
// unless both sides change.
constexpr const char* kHeadEvent = "GoatHeadAniamtionChange";

// Every idle (and the entrance) ends by asking for the next idle.
ClipPtr headClip(const char* name, float length, bool asksForNext) {
  // The clip holds its last pose when it runs out, so a head waiting for its next number doesn't
  // jump back to the first key.
  auto c = eng::AnimationClip::make(name, {.length = length, .wrap = eng::WrapMode::ClampForever});
  // The request goes out 0.02 s before the end, at 1.38 s for a clip of 1.4 s, which leaves a
  // moment to set the next number before the exit at the end of the clip.
  if (asksForNext) c->event(length - 0.02f, kHeadEvent);
  return c;
}

// Builds the state graph once and shares it among all heads. The integer IdelNo drives it: 0 to 5
// choose an idle, 10 sends the head away and 100 brings it in.
eng::AnimatorControllerPtr headController() {
  static const eng::AnimatorControllerPtr ctrl = [] {
    // The hidden size is tiny instead of zero, which keeps the pivot's transform invertible.
    const Vec3 one(1), none(0.001f);
    auto hidden = headClip("Hidden", 0.5f, false);
    hidden->scales("Pivot", {{0, none}, {0.5f, none}});

    auto enter = headClip("Enter", 0.9f, true);  // pops up with an overshoot and a wiggle
    enter->scales(
        "Pivot",
        {{0, none}, {0.22f, Vec3(1.18f)}, {0.38f, Vec3(0.92f)}, {0.52f, Vec3(1.05f)}, {0.68f, one}, {0.9f, one}});
    enter->eulers(
        "Pivot",
        {{0, {0, -40, -20}}, {0.25f, {0, 10, 6}}, {0.45f, {0, -5, -3}}, {0.65f, {0, 0, 0}}, {0.9f, {0, 0, 0}}});
    enter->eulers("EarL", {{0, {0, 0, -40}}, {0.3f, {0, 0, 20}}, {0.5f, {0, 0, -10}}, {0.7f, {0, 0, 0}}});
    enter->eulers("EarR", {{0, {0, 0, 40}}, {0.3f, {0, 0, -20}}, {0.5f, {0, 0, 10}}, {0.7f, {0, 0, 0}}});

    // This clip asks for nothing at its end, so the head stays shrunk until IdelNo becomes 100.
    auto leave = headClip("Leave", 0.5f, false);  // a little swell, then gone
    leave->scales("Pivot", {{0, one}, {0.12f, Vec3(1.1f)}, {0.45f, none}, {0.5f, none}});
    leave->eulers("Pivot", {{0, {0, 0, 0}}, {0.45f, {0, 30, 15}}});

    auto rest = headClip("Idle0", 2.0f, true);  // breathing
    rest->scales("Pivot", {{0, one}, {1.0f, Vec3(1.02f, 1.03f, 1.02f)}, {2.0f, one}});
    rest->eulers("Pivot", {{0, {0, 0, 0}}, {1.0f, {-3, 2, 0}}, {2.0f, {0, 0, 0}}});

    auto nod = headClip("Idle1", 1.4f, true);
    nod->eulers("Pivot", {{0, {0, 0, 0}},
                          {0.25f, {16, 0, 0}},
                          {0.5f, {-5, 0, 0}},
                          {0.75f, {13, 0, 0}},
                          {1.0f, {-3, 0, 0}},
                          {1.25f, {0, 0, 0}}});

    auto ears = headClip("Idle2", 1.8f, true);  // ear flicks, a small tilt to listen
    ears->eulers("EarL", {{0, {0, 0, 0}},
                          {0.2f, {0, 0, -38}},
                          {0.32f, {0, 0, 5}},
                          {0.44f, {0, 0, -30}},
                          {0.6f, {0, 0, 0}},
                          {1.8f, {0, 0, 0}}});
    // The second zero key, at 0.8 s, holds the right ear still while the left one flicks; without
    // it the ear would drift toward 38 degrees from the start.
    ears->eulers("EarR", {{0, {0, 0, 0}},
                          {0.8f, {0, 0, 0}},
                          {0.95f, {0, 0, 38}},
                          {1.1f, {0, 0, -5}},
                          {1.3f, {0, 0, 0}},
                          {1.8f, {0, 0, 0}}});
    ears->eulers("Pivot",
                 {{0, {0, 0, 0}}, {0.4f, {0, 0, -6}}, {1.0f, {0, 0, 6}}, {1.6f, {0, 0, 0}}, {1.8f, {0, 0, 0}}});

    auto bleat = headClip("Idle3", 1.8f, true);  // head up, mouth open, a trembling "meh"
    bleat->eulers("Pivot", {{0, {0, 0, 0}}, {0.25f, {-18, 0, 0}}, {1.2f, {-18, 0, 0}}, {1.6f, {0, 0, 0}}});
    // The jaw swings between 28 and about 18 degrees every 0.15 s, a little over three trembles a
    // second, and is shut at 1.3 s, before the head has come down at 1.6 s.
    bleat->eulers("Jaw", {{0, {0, 0, 0}},
                          {0.3f, {28, 0, 0}},
                          {0.45f, {18, 0, 0}},
                          {0.6f, {28, 0, 0}},
                          {0.75f, {18, 0, 0}},
                          {0.9f, {28, 0, 0}},
                          {1.05f, {20, 0, 0}},
                          {1.3f, {0, 0, 0}},
                          {1.8f, {0, 0, 0}}});
    bleat->eulers("EarL", {{0, {0, 0, 0}}, {0.3f, {0, -35, 10}}, {1.2f, {0, -35, 10}}, {1.6f, {0, 0, 0}}});
    bleat->eulers("EarR", {{0, {0, 0, 0}}, {0.3f, {0, 35, -10}}, {1.2f, {0, 35, -10}}, {1.6f, {0, 0, 0}}});

    auto tilt = headClip("Idle4", 2.0f, true);  // a curious tilt
    tilt->eulers("Pivot",
                 {{0, {0, 0, 0}}, {0.35f, {-4, 6, 20}}, {1.4f, {-4, 6, 20}}, {1.8f, {0, 0, 0}}, {2.0f, {0, 0, 0}}});
    tilt->eulers("EarR", {{0, {0, 0, 0}}, {0.35f, {0, 0, 25}}, {1.4f, {0, 0, 25}}, {1.8f, {0, 0, 0}}});

    auto look = headClip("Idle5", 2.4f, true);  // looks one way, then the other
    look->eulers("Pivot", {{0, {0, 0, 0}},
                           {0.4f, {0, 28, 0}},
                           {0.9f, {0, 28, 0}},
                           {1.4f, {0, -28, 0}},
                           {1.9f, {0, -28, 0}},
                           {2.3f, {0, 0, 0}}});

    auto c = std::make_shared<eng::AnimatorController>();
    c->addInt("IdelNo");
    c->addState({.name = "Hidden", .clip = hidden});
    c->addState({.name = "Enter", .clip = enter, .loop = false});
    c->addState({.name = "Leave", .clip = leave, .loop = false});
    c->addState({.name = "Between"});
    // The position in this array is the IdelNo value that plays the clip, so the order matters.
    const ClipPtr idles[6] = {rest, nod, ears, bleat, tilt, look};
    for (int i = 0; i < 6; ++i) c->addState({.name = "Idle" + std::to_string(i), .clip = idles[i], .loop = false});
    c->addTransition(
        {.from = eng::kAnyState, .to = "Enter", .when = {eng::Condition::equals("IdelNo", 100)}, .duration = 0});
    c->addTransition(
        {.from = eng::kAnyState, .to = "Leave", .when = {eng::Condition::equals("IdelNo", 10)}, .duration = 0.05f});
    // Idles follow the entrance and each other; hidden and leaving heads wait for the entrance.
    const std::string sources[] = {"Enter", "Between", "Idle0", "Idle1", "Idle2", "Idle3", "Idle4", "Idle5"};
    // Eight sources and six targets make 48 pairs; leaving out the six from an idle to itself
    // gives 42 transitions.
    for (const std::string& from : sources)
      for (int i = 0; i < 6; ++i) {
        const std::string to = "Idle" + std::to_string(i);
        // An idle gets no direct way back to itself. If Idle2 is playing and 2 is drawn again, the
        // clip runs out, the exit below leads to Between, and from there the same condition starts
        // Idle2 afresh.
        if (to != from)
          c->addTransition({.from = from, .to = to, .when = {eng::Condition::equals("IdelNo", i)}, .duration = 0.2f});
      }
    // The same idle drawn twice plays again, by way of an empty state.
    for (int i = 0; i < 6; ++i)
      c->addTransition({.from = "Idle" + std::to_string(i), .to = "Between", .duration = 0, .exitTime = 1});
    return eng::AnimatorControllerPtr(c);
  }();
  return ctrl;
}

}  // namespace

// The root carries position and yaw and the pivot below it takes the animation, so the clips can
// turn the head without disturbing where it was placed.
eng::GameObject& buildGoatHead(eng::Engine& e, const GoatHeadDef& def) {
  eng::Engine::DeferAwake defer(e);
  eng::GameObject& root = e.createObject("GoatHead", def.parent);
  root.transform().setLocalPosition(def.position);
  root.transform().setLocalEulerAngles({0, def.yaw, 0});

  static const eng::MaterialPtr skin = eng::makeMaterial({.name = "GoatHeadSkin", .mainTexture = furTexture()});
  const HeadMeshes& h = headMeshes(def.number);
  // Ears and horns come from the full goat's meshes for the same number, so they match the coat of
  // the skull.
  const GoatMeshes& g = goatMeshes(def.number);
  eng::GameObject& pivot = part(e, "Pivot", root, Vec3(0));
  pivot.transform().setLocalScale(Vec3(def.scale));
  part(e, "Skull", pivot, Vec3(0), h.skull, skin);
  // The jaw's origin is its hinge, so the clips open it by rotation alone. The names Pivot, Jaw,
  // EarL and EarR are the ones the clips address; renaming a part means renaming its tracks.
  part(e, "Jaw", pivot, {0, -0.06f, 0.02f}, h.jaw, skin);
  part(e, "EarL", pivot, {-0.11f, 0.08f, -0.03f}, g.earL, skin);
  part(e, "EarR", pivot, {0.11f, 0.08f, -0.03f}, g.earR, skin);
  part(e, "Horns", pivot, Vec3(0), g.horns, paintedMaterial());
  root.addComponent<eng::Animator>(headController());
  return root;
}

}  // namespace content
