// Blast zones and glow markers know the player's goat by its controller (sheep, rival goats and
// props have a "Body" too) and the car by its collider's name, never by a tag.
#include "WorldTestKit.h"
#include "session/PlayerPrefs.h"
#include "world/BlastEffect.h"
#include "world/GlowEffectController.h"

using namespace world_test;

TEST(BlastEffect, ZonesBlastForThePlayersGoatOrTheCar) {
  struct Row {
    const char* zone;
    bool bonfire;
    const char* visitor;
    bool playerGoat;  // the visitor carries the player's goat controller
    bool blasts;
  };
  const Row rows[] = {
      {"Bonfire", true, "Body", true, true},
      {"Bonfire", true, "JeepCollider", false, true},
      {"Bonfire", false, "JeepCollider", false, false},
      {"Bonfire", true, "Goat", false, false},  // tagged "Player", but no goat of the player's
      {"Bonfire", true, "Body", false, false},  // a sheep's or a flower pot's "Body"
      {"Grass", false, "Body", true, true},
      {"Grass", false, "Body", false, false},
      {"Grass", false, "PlayerGoat", true, true},  // the goat, whatever its parts are called
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.zone) + " / " + r.visitor);
    World w;
    GameObject* fx;
    RigidBody* held;
    {
      Engine::DeferAwake d(w.e);
      GameObject& zone = w.zone(r.zone, "Untagged", {0, 0, 3});
      fx = &w.e.createObject("Effect", &zone);
      GameObject& clump = w.e.createObject("Clump", fx);
      clump.transform().setLocalPosition({0, 3, 0});
      clump.addComponent<SphereCollider>();
      held = &clump.addComponent<RigidBody>(RigidBodyDef{.useGravity = false});
      auto& blast = zone.addComponent<BlastEffect>();
      blast.blastEffect = *fx;
      blast.isBoneFire = r.bonfire;
    }
    w.e.tick(w.e.time().fixedDeltaTime);
    EXPECT_FALSE(fx->activeSelf()) << "armed: the effect is off before the first frame";
    GameObject& visitor = w.floatingBody(r.visitor, {0, 0, 0}, {0, 0, 4});
    visitor.setTag("Player");
    if (r.playerGoat) visitor.addComponent<CharacterController>();
    w.run(0.6f);
    EXPECT_EQ(fx->activeSelf(), r.blasts);
    EXPECT_TRUE(w.e.log().contains(std::string(" Col. name ") + r.visitor));
    EXPECT_EQ(held->useGravity(), r.blasts && std::string(r.zone) == "Grass");
  }
}

TEST(GlowEffectController, VanishesJustAfterThePlayersGoatTouchesItAndNeverShowsOnceATaskWasDone) {
  struct Row {
    const char* visitor;
    bool playerGoat;
  };
  for (const Row r : {Row{"Body", true}, Row{"Body", false}, Row{"JeepCollider", false}}) {
    SCOPED_TRACE(std::string(r.visitor) + (r.playerGoat ? " (player)" : ""));
    World w;
    GameObject& marker = w.zone("Glow", "Untagged", {0, 0, 0.7f}, Vec3(0.6f));
    marker.addComponent<GlowEffectController>();
    ObjectRef ref = marker;
    GameObject& visitor = w.floatingBody(r.visitor, {0, 0, 0}, {0, 0, 0});
    if (r.playerGoat) visitor.addComponent<CharacterController>();
    w.run(0.06f);
    EXPECT_TRUE(ref) << "0.1 s later, not at once";
    w.run(0.1f);
    EXPECT_EQ(!ref, r.playerGoat);
  }

  World w;
  PlayerPrefs::SetInt(PrefKeys::LevelDone, 1);
  GameObject& marker = w.zone("Glow", "Untagged", {0, 0, 5});
  marker.addComponent<GlowEffectController>();
  EXPECT_FALSE(marker.activeSelf());
}
