// The character models built by code: what the game looks up on them by name, that the goat jumps
// and stands as tuned, and that the ragdolls hold while animated and fall limp, calmly, when released.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "characters/CharacterController.h"
#include "characters/EnemyGoatCharacter.h"
#include "characters/RagdollController.h"
#include "characters/SheepController.h"
#include "content/characters/Characters.h"
#include "menu/GoatHeadAnimationHandler.h"
#include "platform/Platform.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleBurst.h"
#include "session/GlobalVariables.h"
#include "world/HumoidCollision.h"

namespace {

using namespace eng;

// Runs the finished character models on a flat ground and reads back what the game relies on:
// parts and clips by name, colliders, animation states, and where the bones end up. A test makes a
// Stage, builds one model into it, lets seconds() advance whole frames, and then acts through the
// model's own components. The ragdoll tests let the model animate first, release it, wait for the
// fall to end and have spread() turn the heap of bones into a reach and a lowest point.
struct Stage {
  Engine e{[] {
    EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
  Stage() {
    GlobalVariables::resetToDefaults();
    installPlatform(e);
    GameObject& g = e.createObject("Ground");
    g.setTag("ground");
    // One unit thick and centred at -0.5, so its top is at y = 0 and the heights below read as
    // heights above the ground.
    g.addComponent<BoxCollider>(BoxColliderDef{.size = {60, 1, 60}, .center = {0, -0.5f, 0}});
  }
  // Resetting on the way out as well keeps a goat chosen in one test from reaching the next, even
  // when a failed ASSERT leaves the test early.
  ~Stage() { GlobalVariables::resetToDefaults(); }
  void seconds(float s) {
    // Rounds to whole frames: 0.05 s gives 3, and the half keeps 1 / 60.0f from being cut down to
    // no frame at all.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) e.tick(1 / 60.0f);
  }
  bool logged(const std::string& text) { return e.log().contains(text); }
};

std::vector<RigidBody*> bodiesOf(GameObject& o) {
  std::vector<RigidBody*> out;
  o.getComponentsInChildren(out, true);
  return out;
}

/// Farthest any body has got from `from`, and the lowest one.
void spread(GameObject& o, Vec3 from, float& farthest, float& lowest) {
  // Without any body the results stay 0 and 1e9.
  farthest = 0, lowest = 1e9f;
  for (RigidBody* b : bodiesOf(o)) {
    const Vec3 p = b->gameObject().transform().position();
    // Height is left out, so falling down does not count as being flung away.
    farthest = std::max(farthest, glm::length(Vec3(p.x - from.x, 0, p.z - from.z)));
    lowest = std::min(lowest, p.y);
  }
}

}  // namespace

TEST(GoatModel, EveryGoatCarriesWhatTheGameLooksFor) {
  const CharacterController names;  // the clip names the controller plays and checks
  const std::string clips[] = {
      names.Idle1_Animation,     names.Idle2_Animation,      names.Idle3_Animation,       names.IdleEat_Animation,
      names.Attack1_Animation,   names.Attack2_Animation,    names.ButtHitting_Animation, names.Death_Animation,
      names.Walk_Animation,      names.WalkBack_Animation,   names.Run_Animation,         names.Roar_Animation,
      names.Surprised_Animation, names.Jump_Animation,       names.TurnLeft_Animation,    names.TurnRight_Animation,
      names.Stand_Animation,     names.CarDriving_Animation, names.BikeDriving_Animation};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    // A new engine for each goat, so the log searched below holds this goat's messages alone.
    Stage s;
    GameObject& goat = content::buildGoat(s.e, {.number = n, .position = {0, 0, 0}});
    s.seconds(0.1f);
    EXPECT_FALSE(s.logged("Error Log")) << "the controller found its player and every clip";
    EXPECT_EQ(goat.name(), "_Goat" + std::to_string(n));
    auto* anim = goat.getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    for (const std::string& c : clips) EXPECT_NE(anim->clip(c), nullptr) << c;

    auto* cc = goat.getComponent<CharacterController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->m_Animation.get(), anim);
    EXPECT_EQ(cc->GoatTextures.size(), 2u);
    ASSERT_NE(cc->_GoatMat, nullptr);
    EXPECT_EQ(cc->_GoatMat->mainTexture, cc->GoatTextures[0]);
    EXPECT_GE(cc->mc_Colliders.size(), 1u);
    for (const auto* acc : {&cc->mg_Hat, &cc->mg_Specs, &cc->mg_Tie}) {
      ASSERT_TRUE(*acc);
      EXPECT_FALSE((*acc)->activeSelf()) << "accessories are worn only in a vehicle";
    }
    for (const auto* dust : {&cc->Particle1, &cc->Particle2}) {
      ASSERT_TRUE(*dust);
      EXPECT_NE((*dust)->getComponent<ParticleBurst>(), nullptr);
    }
    GameObject* body = goat.findDescendant("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->getComponent<Collider>(), nullptr) << "blast zones and markers know the goat by \"Body\"";
    for (const char* name : {"CamLookAt", "MoveBackPos", "Goat_Shadow"})
      EXPECT_NE(goat.findDescendant(name), nullptr) << name;
  }
}

TEST(GoatModel, StandsOnItsHoovesAndAJumpLiftsItAboutAMetre) {
  Stage s;
  // Placed 0.3 above the ground and left to drop, so the resting height comes from the collider
  // and not from the position asked for.
  GameObject& goat = content::buildGoat(s.e, {.number = 2, .position = {0, 0.3f, 0}});
  s.seconds(1.5f);
  const float rest = goat.transform().position().y;
  EXPECT_NEAR(rest, 0, 0.06f) << "the body collider reaches the hooves";

  goat.getComponent<CharacterController>()->Jump();
  float top = rest;
  for (int i = 0; i < 120; ++i) {
    s.seconds(1 / 60.0f);
    // Sampling each frame catches the peak; the two seconds also cover the landing checked after
    // the loop.
    top = std::max(top, goat.transform().position().y);
  }
  EXPECT_GT(top - rest, 0.9f);
  EXPECT_LT(top - rest, 1.6f);
  EXPECT_NEAR(goat.transform().position().y, rest, 0.06f) << "back on the ground";
  const Vec3 up = goat.transform().up();
  // Allows a tilt of about 2.6 degrees, the angle whose cosine is 0.999.
  EXPECT_GT(up.y, 0.999f) << "rotation about X and Z is held";
}

TEST(GoatModel, RunningRaisesATrailOfDust) {
  Stage s;
  GameObject& goat = content::buildGoat(s.e, {.number = 3});
  s.seconds(0.1f);
  GameObject* dust = goat.getComponent<CharacterController>()->Particle1.get();
  ASSERT_NE(dust, nullptr);
  EXPECT_FALSE(dust->activeSelf()) << "no dust standing still";
  auto* burst = dust->getComponent<ParticleBurst>();
  s.e.input().virtualAxis("Vertical").set("test", 0.8f);
  s.seconds(0.05f);
  ASSERT_TRUE(dust->activeSelf());
  // Taken three frames into the run. A single puff would have no more live particles half a second
  // later, whereas a steady trail adds to them.
  const int first = burst->aliveCount();
  s.seconds(0.5f);
  EXPECT_GT(burst->aliveCount(), first) << "a trail while running, not a single puff";
  s.e.input().virtualAxis("Vertical").set("test", 0);
  s.seconds(0.05f);
  EXPECT_FALSE(dust->activeSelf());
}

TEST(GoatModel, DrivingShowsTheOutfitOfTheChosenGoat) {
  Stage s;
  // Set after the Stage is made, because its constructor puts the globals back to their defaults.
  GlobalVariables::g_iCurrentGoatSelected = 1;
  GameObject& goat = content::buildGoat(s.e, {.number = 1});
  s.seconds(0.1f);
  auto* cc = goat.getComponent<CharacterController>();
  cc->EnableCarDrivingAnimation();
  EXPECT_TRUE(cc->mg_Hat->activeSelf());
  EXPECT_TRUE(cc->mg_Tie->activeSelf());
  EXPECT_EQ(cc->_GoatMat->mainTexture, cc->GoatTextures[1]) << "the alternative skin";
  EXPECT_EQ(goat.getComponent<Animation>()->currentClip(), "BikeDriving") << "no session: not the car";
  // The skin multiplies the coat's colours: the alternative one is as grey and as bright as the
  // everyday fur, so the dressed-up goat keeps its own colours (a tinted skin recoloured it).
  auto mean = [](const eng::Texture& t) {
    eng::Vec3 sum(0);
    const std::vector<uint8_t>& px = t.pixels();
    // Four bytes a pixel, of which the first three are averaged and the alpha is left out.
    for (size_t i = 0; i + 3 < px.size(); i += 4) sum += eng::Vec3(px[i], px[i + 1], px[i + 2]);
    return sum / static_cast<float>(px.size() / 4);
  };
  const eng::Vec3 everyday = mean(*cc->GoatTextures[0]), dressed = mean(*cc->GoatTextures[1]);
  // Equal means in red, green and blue, to within one level of 255, make the skin grey on the
  // whole.
  EXPECT_NEAR(dressed.r, dressed.g, 1.0f);
  EXPECT_NEAR(dressed.g, dressed.b, 1.0f);
  // Within 3% of the everyday brightness: for a mean of 200 that is 6 levels.
  EXPECT_NEAR(dressed.g, everyday.g, everyday.g * 0.03f);
}

TEST(PedestrianModel, TheAnimatorFollowsThePersonsFlags) {
  struct Row {
    bool walk, idle, run;
    const char* state;  ///< "" : the idle drawn for this person
  };
  const Row rows[] = {{true, false, false, "Walk"}, {false, false, true, "Run"}, {false, true, false, ""}};
  for (const Row& r : rows) {
    Stage s;
    GameObject& p = content::buildPedestrian(s.e, {.walk = r.walk, .idle = r.idle, .run = r.run});
    s.seconds(0.5f);
    auto* a = p.getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // The idle is not known beforehand, so its name is put together from the number the animator
    // holds: 2 gives "Idle2".
    const std::string want = *r.state ? r.state : "Idle" + std::to_string(a->getInteger("IdleNumber"));
    EXPECT_EQ(a->currentState(), want);
  }
}

TEST(PedestrianModel, HeldWhileAnimatedAndLimpWhenKnockedDown) {
  Stage s;
  s.e.createObject("CamLookAt").transform().setPosition({0, 1, -3});
  GameObject& p = content::buildPedestrian(s.e, {.position = {1, 0, 2}, .yaw = 30, .style = 2});
  EXPECT_EQ(p.compareTag("Character"), true);
  GameObject* head = p.findDescendant("Head");
  ASSERT_NE(head, nullptr);
  s.seconds(1);
  EXPECT_GT(head->transform().position().y, 1.4f);
  const std::vector<RigidBody*> bodies = bodiesOf(p);
  EXPECT_EQ(bodies.size(), 7u);
  for (RigidBody* b : bodies) EXPECT_TRUE(b->isKinematic()) << b->gameObject().name();
  std::vector<Joint*> joints;
  p.getComponentsInChildren(joints, true);
  EXPECT_EQ(joints.size(), 6u);
  // Held, the bones are out of the simulation, their joints with them: built once let go.
  for (Joint* j : joints) EXPECT_FALSE(j->isBuilt()) << j->gameObject().name();

  // The knock-down as the collision handlers make it: animator and collider off, then the hit.
  p.getComponent<Animator>()->setEnabled(false);
  p.getComponent<Collider>()->setEnabled(false);
  // Nothing here calls EnableRagdoll(): the bodies must come loose through these steps alone.
  p.getComponent<HumoidCollision>()->createBloodParticle();
  EXPECT_NE(s.e.findTemplate(content::kBloodTemplate), nullptr);
  s.seconds(3);
  for (RigidBody* b : bodies) EXPECT_FALSE(b->isKinematic());
  for (Joint* j : joints) EXPECT_TRUE(j->isBuilt()) << j->gameObject().name();
  EXPECT_LT(head->transform().position().y, 0.6f) << "lying on the ground";
  float farthest, lowest;
  spread(p, {1, 0, 2}, farthest, lowest);
  // The head stood above 1.4, so a person lying flat reaches about that far from the feet; 2
  // leaves room for the fall but not for bones shot out by the solver.
  EXPECT_LT(farthest, 2.0f) << "a limp fall, not an explosion";
  EXPECT_GT(lowest, -0.1f) << "nothing sank through the ground";
}

TEST(PedestrianModel, ReleasedInsideItsStandingCapsuleItStillFallsCalmly) {
  Stage s;
  GameObject& p = content::buildPedestrian(s.e, {.position = {0, 0, 0}});
  s.seconds(0.5f);
  // Unlike in the knock-down the root's collider stays enabled, with the bones starting inside it.
  // Were they to collide with it, they would be pushed out sideways or propped up, which the
  // limits below would show.
  p.getComponent<RagdollController>()->EnableRagdoll();  // the capsule stays on
  s.seconds(2);
  float farthest, lowest;
  spread(p, {0, 0, 0}, farthest, lowest);
  EXPECT_LT(farthest, 2.0f);
  EXPECT_GT(lowest, -0.1f);
  EXPECT_LT(p.findDescendant("Head")->transform().position().y, 0.6f) << "down, not held up by the capsule";
}

TEST(PedestrianModel, ThrownItTumblesDownInOnePieceAndItsPartsNeverCollide) {
  Stage s;
  GameObject& p = content::buildPedestrian(s.e, {.position = {0, 0, 0}});
  s.seconds(0.5f);
  // Every pair of solid parts on two different bones is kept apart from each other.
  auto* world = s.e.system<PhysicsWorld>();
  std::vector<Collider*> parts;
  // Searching from the hips down leaves out the standing collider on the root.
  p.findDescendant("Hips")->getComponentsInChildren(parts, true);
  ASSERT_EQ(parts.size(), 7u);
  // Seven parts make 7 × 6 / 2 = 21 pairs, neighbours and distant bones alike. The count asserted
  // above keeps the loop from passing on an empty list.
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_TRUE(world->collisionIgnored(*parts[i], *parts[j]))
          << parts[i]->gameObject().name() << " / " << parts[j]->gameObject().name();

  // Thrown as a running goat throws a person: up and away.
  p.getComponent<RagdollController>()->EnableRagdoll();
  // VelocityChange disregards mass, so heavy and light bones set off at the same speed and the
  // throw itself puts no strain on the joints.
  for (RigidBody* b : bodiesOf(p)) b->addForce({5, 2.5f, 0}, ForceMode::VelocityChange);
  s.seconds(3);
  float farthest, lowest;
  spread(p, {0, 0, 0}, farthest, lowest);
  EXPECT_GT(farthest, 1.5f) << "thrown";
  EXPECT_LT(farthest, 6.0f) << "not flung apart";
  EXPECT_GT(lowest, -0.1f) << "nothing sank through the ground";
  EXPECT_LT(p.findDescendant("Head")->transform().position().y, 0.6f) << "lying on the ground";
  // Each joint still holds its two bones together at its anchor.
  std::vector<Joint*> joints;
  p.getComponentsInChildren(joints, true);
  ASSERT_EQ(joints.size(), 6u);
  for (Joint* j : joints) {
    const Transform& a = j->gameObject().transform();
    const Transform& b = j->connectedBody()->transform();
    // The anchors are local to each bone. Rotated and shifted into the world they should be one
    // and the same point; a gap means the joint has been pulled open.
    const Vec3 onA = a.position() + a.rotation() * j->frames.posA;
    const Vec3 onB = b.position() + b.rotation() * j->frames.posB;
    EXPECT_LT(glm::distance(onA, onB), 0.05f) << j->gameObject().name();
  }
}

TEST(AnimalModels, HeldWhileAliveAndCollapseCalmlyWhenHit) {
  for (bool sheep : {true, false}) {
    SCOPED_TRACE(sheep ? "sheep" : "rival goat");
    Stage s;
    const Vec3 at{0, 0, 0};
    GameObject& a = sheep ? content::buildSheep(s.e, {.position = at, .route = {{0, 0, 4}, {4, 0, 4}}})
                          : content::buildRivalGoat(s.e, {.position = at, .coat = 4});
    EXPECT_EQ(a.tag(), sheep ? "EnemySheep" : "EnemyGoat");
    s.seconds(1);
    const std::vector<RigidBody*> bodies = bodiesOf(a);
    EXPECT_EQ(bodies.size(), 6u);
    for (RigidBody* b : bodies) EXPECT_TRUE(b->isKinematic());
    // Taken at the moment of the hit: the sheep has been walking for a second, and measuring from
    // its starting point would count that walk as part of the throw.
    const Vec3 from = a.transform().position();
    if (sheep) {
      EXPECT_GT(from.z, 0.5f) << "walking its route";
      a.getComponent<SheepController>()->OnCollidedWithPlayer({0, 0, 1});
    } else {
      EXPECT_FALSE(a.getComponent<Animation>()->currentClip().empty()) << "cycling its idles";
      a.getComponent<EnemyGoatCharacter>()->OnCollidedWithPlayer({0, 0, 1});
    }
    s.seconds(3);
    for (RigidBody* b : bodies) EXPECT_FALSE(b->isKinematic());
    float farthest, lowest;
    spread(a, from, farthest, lowest);
    EXPECT_LT(farthest, 3.0f);
    EXPECT_GT(lowest, -0.1f);
    EXPECT_LT(a.findDescendant(sheep ? "Body" : "Torso")->transform().position().y, 0.45f) << "down on the ground";
  }
}

TEST(GoatHeadModel, IdelNoDrivesTheHeadAndTheIdlesKeepComing) {
  Stage s;
  GameObject& head = content::buildGoatHead(s.e, {});
  auto* a = head.getComponent<Animator>();
  ASSERT_NE(a, nullptr);
  head.addComponent<GoatHeadAnimationHandlerLoading>();  // shows the head and asks for the entrance
  s.seconds(0.2f);
  EXPECT_EQ(a->currentState(), "Hidden");
  s.seconds(0.2f);
  EXPECT_EQ(a->currentState(), "Enter");
  std::set<std::string> idles;
  int entries = 0;
  std::string last(a->currentState());
  for (int i = 0; i < 60 * 30; ++i) {
    s.seconds(1 / 60.0f);
    const std::string now(a->currentState());
    // rfind with position 0 asks whether the name starts with "Idle". Comparing with the last
    // frame counts entries rather than frames, so an idle that follows itself directly goes
    // uncounted.
    if (now != last && now.rfind("Idle", 0) == 0) {
      ++entries;
      idles.insert(now);
      EXPECT_EQ(now, "Idle" + std::to_string(a->getInteger("IdelNo")));
    }
    last = now;
  }
  // Over 30 s ten entries mean a new idle every 3 s on average. If the chain broke after the
  // first, the count would stop at 1.
  EXPECT_GE(entries, 10) << "each idle ends by asking for the next";
  EXPECT_GE(idles.size(), 5u);

  head.getComponent<GoatHeadAnimationHandlerLoading>()->DisableAnimator();
  s.seconds(0.1f);
  EXPECT_EQ(a->currentState(), "Leave");
  s.seconds(0.6f);
  EXPECT_EQ(a->getInteger("IdelNo"), 0);
  // Switched back on, or a stopped animator would hold "Leave" whatever the parameters said and
  // the next check would prove nothing.
  a->setEnabled(true);
  s.seconds(0.5f);
  EXPECT_EQ(a->currentState(), "Leave") << "a hidden head waits for the entrance";
}
