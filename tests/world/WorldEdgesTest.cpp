// The worlds' edges and starts, played in the gameplay scenes: every start has room round it and the
// goat runs on from it when W is held; no run, back-up or drive at top speed, whichever way, leaves
// the ground inside the boundary walls; a fall in free roam ends on the fail page.
#include <cmath>
#include <sstream>

#include "characters/CharacterController.h"
#include "content/city/City.h"
#include "content/village/Village.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/ScreenImage.h"
#include "support/GameFixture.h"

namespace {

using eng::Vec3;

/// Deeper than any ground of either world (the quarry's floor, the pit's, the seabed) and above
/// the catch-all floor far below: a body down here has fallen out of the world.
constexpr float kBelowTheWorld = -20;
/// How far a body's centre may be past a wall's inner face while pressed into it (a bike rearing
/// up against the wall on the village's rim: 0.3 m); one that got through is metres beyond.
constexpr float kWallGive = 0.5f;

class WorldEdges : public GameFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string theme() const { return GetParam(); }
  bool village() const { return theme() == "village"; }
  content::PlayArea area() const { return village() ? content::villagePlayArea() : content::cityPlayArea(); }

  void start() {
    PlayerPrefs::SetInt("tutorialIndex", 1);
    play(theme(), "freeroam");
    ASSERT_EQ(state(), eGAME_STATE::PlayState);
    tick(10);
  }
  eng::GameObject& goat() { return CharacterController::Instance()->gameObject(); }
  eng::PhysicsWorld& physics() { return *e().system<eng::PhysicsWorld>(); }

  static eng::QueryFilter groundOnly() {
    return {.accept = [](const eng::GameObject& o) { return o.compareTag("ground"); }};
  }
  /// The ground's height under (x, z), 0 where nothing is found.
  float groundAt(float x, float z) {
    eng::RaycastHit hit;
    return physics().raycast({x, 40, z}, {0, -1, 0}, 80, &hit, groundOnly()) ? hit.point.y : 0;
  }
  /// Stands `o` at rest on the ground at (x, z), facing `dir`.
  void place(eng::GameObject& o, float x, float z, Vec3 dir, float lift) {
    o.transform().setPositionAndRotation({x, groundAt(x, z) + lift, z}, eng::lookRotation(glm::normalize(dir)));
    if (auto* rb = o.getComponent<eng::RigidBody>()) {
      rb->setVelocity({0, 0, 0});
      rb->setAngularVelocity({0, 0, 0});
    }
  }

  /// Runs `frames` frames, then says where `o` (its body's centre) first left the world ("" if it
  /// never did).
  std::string leavesWithin(eng::GameObject& o, int frames) {
    const eng::RigidBody* body = o.getComponent<eng::RigidBody>();
    for (int f = 0; f < frames; ++f) {
      tick();
      const Vec3 p = body ? body->worldCenterOfMass() : o.transform().position();
      if (area().clearance(p) < -kWallGive || p.y < kBelowTheWorld) {
        std::ostringstream s;
        s << o.name() << " left the world after " << f << " frames at " << p.x << ", " << p.y << ", " << p.z;
        return s.str();
      }
    }
    return "";
  }

  /// Puts the goat beside the car or the bike (the other one moved away) and boards it.
  eng::GameObject& board(bool car) {
    eng::GameObject* vehicle = (car ? gm()->mg_Car : gm()->mg_Bike).get();
    eng::GameObject* other = (car ? gm()->mg_Bike : gm()->mg_Car).get();
    EXPECT_NE(vehicle, nullptr);
    if (other) other->transform().setPosition(other->transform().position() + Vec3(0, 0, 25));
    tick(2);
    goat().transform().setPosition(vehicle->transform().position() + Vec3(2.5f, 0.2f, 0));
    tick(3);
    gm()->BoardOrLeaveVehicle();
    const eGAME_CONTROLLER want = car ? eGAME_CONTROLLER::Car : eGAME_CONTROLLER::Bike;
    EXPECT_TRUE(until([&] { return gm()->mGameController == want && state() == eGAME_STATE::PlayState; }, 600));
    return *vehicle;
  }

  void hold(float vertical, float horizontal) {
    e().input().virtualAxis("Vertical").set("autopilot", vertical);
    e().input().virtualAxis("Horizontal").set("autopilot", horizontal);
  }
};

/// A run at a wall: from (x, z) towards `dir`.
struct Approach {
  float x, z;
  Vec3 dir;
};

// Every wall, the village's from spots round its rim, where the hills rise before the walls.
std::vector<Approach> wallApproaches(bool village) {
  if (village)
    return {{60, 0, {1, 0, 0}},   {-60, 0, {-1, 0, 0}},   {0, 60, {0, 0, 1}},  {0, -60, {0, 0, -1}},
            {60, 50, {1, 0, 0}},  {-60, -60, {-1, 0, 0}}, {30, 60, {0, 0, 1}}, {-50, -60, {0, 0, -1}},
            {-30, 70, {0, 0, 1}}, {50, -75, {0, 0, -1}},  {70, 70, {1, 0, 1}}};
  // The city's walls stand behind its outer buildings: the promenade's ends reach the east and west
  // walls, the gap at the north-east corner the north wall, and the quay drops into the harbour.
  return {{20, -58, {1, 0, 0}},
          {-20, -58, {-1, 0, 0}},
          {52, 40.5f, {0, 0, 1}},
          {0, -56, {0, 0, -1}},
          {10, -60, {1, 0, -1}}};
}

}  // namespace

TEST_P(WorldEdges, EveryStartHasRoomRoundItAndGroundUnderIt) {
  start();
  const struct {
    const char* who;
    eng::GameObject* o;
  } starts[] = {{"goat", &goat()}, {"car", gm()->mg_Car.get()}, {"bike", gm()->mg_Bike.get()}};
  constexpr float kRoom = 15;
  for (const auto& s : starts) {
    ASSERT_NE(s.o, nullptr) << s.who;
    const Vec3 at = s.o->transform().position();
    EXPECT_GE(area().clearance(at), kRoom) << s.who << " starts " << area().clearance(at) << " m from the boundary";
    std::vector<eng::Collider*> near;
    physics().overlapSphere(at, kRoom, near, {.hitTriggers = true});
    for (eng::Collider* c : near) {
      const eng::GameObject& o = c->gameObject();
      EXPECT_FALSE(o.compareTag("Water") || o.compareTag("LevelFailTrigger"))
          << s.who << " starts within " << kRoom << " m of " << o.name();
    }
    // No drop: ground under every spot round the start, at the start's own level.
    std::string drop;
    for (float r = 3; r <= kRoom && drop.empty(); r += 3)
      for (int i = 0; i < 16 && drop.empty(); ++i) {
        const float a = i * 6.2831853f / 16;
        const Vec3 p = at + Vec3(std::cos(a), 0, std::sin(a)) * r;
        eng::RaycastHit hit;
        if (!physics().raycast(p + Vec3(0, 5, 0), {0, -1, 0}, 10, &hit, groundOnly()) ||
            std::abs(hit.point.y - at.y) > 1.5f)
          drop = (::testing::Message() << "a drop " << r << " m from the start, at " << p.x << ", " << p.z).GetString();
      }
    EXPECT_EQ(drop, "") << s.who;
  }
}

TEST_P(WorldEdges, HoldingWAtTheStartRunsTheGoatOnAndAway) {
  start();
  const Vec3 from = goat().transform().position();
  e().input().key(eng::Key::W, true);
  seconds(1);
  const float afterOne = glm::distance(goat().transform().position(), from);
  seconds(1);
  const float afterTwo = glm::distance(goat().transform().position(), from);
  e().input().key(eng::Key::W, false);
  EXPECT_GE(afterOne, 8) << "clear ground ahead of the start";
  // At a run (about 40 m/s) two seconds are some 80 m: the goat must not meet something that
  // stops it in the first moments of play.
  EXPECT_GE(afterTwo, 50) << "the goat ran into something " << afterTwo << " m ahead of the start";
}

TEST_P(WorldEdges, NoRunOrBackUpFromTheStartLeavesTheWorld) {
  const struct {
    const char* what;
    float turn, vertical, horizontal;
  } runs[] = {{"ahead", 0, 1, 0},         {"to the right", 90, 1, 0}, {"back the way it faces", 180, 1, 0},
              {"to the left", 270, 1, 0}, {"backing up", 0, -1, 0},   {"circling right", 0, 1, 1},
              {"circling left", 0, 1, -1}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.what);
    start();
    goat().transform().rotate({0, r.turn, 0});
    hold(r.vertical, r.horizontal);
    EXPECT_EQ(leavesWithin(goat(), 20 * 60), "");
    hold(0, 0);
    e().loadSceneNow("GoatSelectionScene");
  }
}

TEST_P(WorldEdges, RunningAtEveryWallTheGoatStaysInside) {
  for (const Approach& a : wallApproaches(village())) {
    SCOPED_TRACE(::testing::Message() << "from " << a.x << ", " << a.z);
    start();
    place(goat(), a.x, a.z, a.dir, 0.05f);
    tick(5);
    hold(1, 0);
    EXPECT_EQ(leavesWithin(goat(), 4 * 60), "");
    hold(0, 0);
    e().loadSceneNow("GoatSelectionScene");
  }
}

TEST_P(WorldEdges, AVehicleDrivenFlatOutAtEveryWallStaysInside) {
  for (bool car : {true, false})
    for (const Approach& a : wallApproaches(village())) {
      // The village's vehicles get their run-up from further in.
      const float x = village() ? a.x * 0.6f : a.x, z = village() ? a.z * 0.6f : a.z;
      SCOPED_TRACE(::testing::Message() << (car ? "car" : "bike") << " from " << x << ", " << z);
      start();
      eng::GameObject& vehicle = board(car);
      place(vehicle, x, z, a.dir, 0.6f);
      tick(10);
      hold(1, 0);
      EXPECT_EQ(leavesWithin(vehicle, 10 * 60), "");
      hold(0, 0);
      e().loadSceneNow("GoatSelectionScene");
    }
}

TEST_P(WorldEdges, AFallInFreeRoamEndsOnTheFailPageNotTimeUp) {
  start();
  // Into the quarry by its opening, or off the quay into the harbour.
  if (village())
    place(goat(), 72, -50, {-1, 0, 0}, 0.05f);
  else
    place(goat(), 0, -60, {0, 0, -1}, 0.05f);
  tick(5);
  hold(0.3f, 0);  // a walk: a run would leap the pit
  ASSERT_TRUE(until([&] { return state() == eGAME_STATE::GameOverState; }, 12 * 60)) << "the walk ends in the fall";
  hold(0, 0);
  ASSERT_TRUE(until([&] { return shown("TimeOut"); }, 2 * 60));
  auto* bg = e().find("TimeUpBG")->getComponent<eng::ui::ScreenImage>();
  ASSERT_TRUE(bg->texture);
  EXPECT_EQ(bg->texture->name(), "LEVELFAIL") << "a session without a countdown is not over by time";
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldEdges, ::testing::Values("village", "city"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });
