// Blast zones and glow markers recognise the other collider by its object's name, never its tag.
#include "WorldTestKit.h"
#include "session/PlayerPrefs.h"
#include "world/BlastEffect.h"
#include "world/GlowEffectController.h"

using namespace world_test;

TEST(BlastEffect, ZonesBlastByTheNameOfWhatEnters) {
  struct Row {
    const char* zone;
    bool bonfire;
    const char* visitor;
    bool blasts;
  };
  // The bonfire flag decides whether JeepCollider sets off a blast, as the second and third rows
  // differ in nothing else. Body needs no flag, as the Grass row shows.
  const Row rows[] = {
      {"Bonfire", true, "Body", true},
      {"Bonfire", true, "JeepCollider", true},
      {"Bonfire", false, "JeepCollider", false},
      {"Bonfire", true, "Goat", false},  // tagged "Player", but named otherwise
      {"Grass", false, "Body", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.zone) + " / " + r.visitor);
    World w;
    GameObject* fx;
    RigidBody* held;
    {
      // Holds back the components' start until the block ends, so that BlastEffect wakes with its
      // effect and flag already set.
      Engine::DeferAwake d(w.e);
      GameObject& zone = w.zone(r.zone, "Untagged", {0, 0, 3});
      fx = &w.e.createObject("Effect", &zone);
      GameObject& clump = w.e.createObject("Clump", fx);
      clump.transform().setLocalPosition({0, 3, 0});
      clump.addComponent<SphereCollider>();
      // Gravity starts off, so finding it on later shows that the blast released the clump.
      held = &clump.addComponent<RigidBody>(RigidBodyDef{.useGravity = false});
      auto& blast = zone.addComponent<BlastEffect>();
      blast.blastEffect = *fx;
      blast.isBoneFire = r.bonfire;
    }
    w.e.tick(w.e.time().fixedDeltaTime);
    EXPECT_FALSE(fx->activeSelf()) << "armed: the effect is off before the first frame";
    w.floatingBody(r.visitor, {0, 0, 0}, {0, 0, 4}).setTag("Player");
    w.run(0.6f);
    EXPECT_EQ(fx->activeSelf(), r.blasts);
    // The name is logged in the rows without a blast too, which proves that the visitor did reach
    // the zone and was turned down.
    EXPECT_TRUE(w.e.log().contains(std::string(" Col. name ") + r.visitor));
    // Only the Grass blast switches gravity on; a bonfire's blast leaves the clump floating.
    EXPECT_EQ(held->useGravity(), r.blasts && std::string(r.zone) == "Grass");
  }
}

TEST(GlowEffectController, VanishesJustAfterTheGoatsBodyTouchesItAndNeverShowsOnceATaskWasDone) {
  for (const char* visitor : {"Body", "JeepCollider"}) {
    SCOPED_TRACE(visitor);
    World w;
    GameObject& marker = w.zone("Glow", "Untagged", {0, 0, 0.7f}, Vec3(0.6f));
    marker.addComponent<GlowEffectController>();
    // The reference turns null once the marker is destroyed, so it can still be tested when the
    // plain reference no longer may be used.
    ObjectRef ref = marker;
    w.floatingBody(visitor, {0, 0, 0}, {0, 0, 0});
    w.run(0.06f);
    EXPECT_TRUE(ref) << "0.1 s later, not at once";
    // Brings the total to 0.16 s, past the 0.1 s delay: Body has removed the marker by now, while
    // JeepCollider must leave it standing.
    w.run(0.1f);
    EXPECT_EQ(!ref, std::string(visitor) == "Body");
  }

  World w;
  // Stored before the controller is added, because the marker has to be off at once, with no frame
  // run.
  PlayerPrefs::SetInt(PrefKeys::LevelDone, 1);
  GameObject& marker = w.zone("Glow", "Untagged", {0, 0, 5});
  marker.addComponent<GlowEffectController>();
  EXPECT_FALSE(marker.activeSelf());
}
