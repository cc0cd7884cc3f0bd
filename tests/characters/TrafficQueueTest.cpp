// The traffic queue: a car waits behind what stands in its lane ahead (another traffic car going
// its way, the player's car) and drives on once the lane clears, frame after frame, as the thing
// in front stays, moves within the lane, leaves it, turns round or is replaced by another.
#include "characters/CarAIMovementController.h"
#include "characters/TrafficQueue.h"
#include "platform/core/WaypointPath.h"
#include "platform/physics/PathMover.h"
#include "world/WorldTestKit.h"

using namespace world_test;

namespace {

using State = PathMover::State;

/// Two traffic cars on one straight route along +Z (crawling, so they stay where a step puts
/// them), a third on it, and the player's car; the look-at point 20 m to the side keeps the
/// traffic driving (neither held for the goat nor frozen).
struct Lane {
  Lane() {
    gm = &w.session();
    GameObject& path = w.e.createObject("Route");
    auto& wp = path.addComponent<WaypointPath>();
    wp.pathName = "Route";
    wp.points = {{0, 0, -10}, {0, 0, 11}, {0, 0, 200}};  // the second one within a lane's reach
    w.e.createObject("CamLookAt").transform().setPosition({20, 0, 8});
    back = &car("Back");
    front = &car("Front");
    other = &car("Other");
    player = &w.e.createObject("PlayerCar");
    gm->mg_Car = *player;
    w.e.tick(w.e.time().fixedDeltaTime);
  }
  GameObject& car(const char* name) {
    GameObject& c = w.e.createObject(name);
    c.addComponent<PathMover>(PathMoverDef{.pathName = "Route", .speed = 0.001f});
    c.addComponent<CarAIMovementController>();
    c.addComponent<TrafficQueue>();
    return c;
  }
  static void put(GameObject& o, Vec3 at, float yaw = 0) {
    o.transform().setPositionAndRotation(at, quatFromEuler({0, yaw, 0}));
  }
  World w;
  GameplayManager* gm;
  GameObject *back, *front, *other, *player;
};

}  // namespace

TEST(TrafficQueue, WaitsBehindWhatStandsInItsLaneAndDrivesOnWhenItClears) {
  struct Step {
    const char* what;
    Vec3 back, front;
    float frontYaw;
    Vec3 other, player;  // far off: (100, 0, 100)
    bool playerActive;
    bool queued;
  };
  const Vec3 off(100, 0, 100);
  const Step steps[] = {
      {"the front car 5 m ahead", {0, 0, 1}, {0, 0, 6}, 0, off, off, true, true},
      {"it stays", {0, 0, 1}, {0, 0, 6}, 0, off, off, true, true},
      {"it stays again", {0, 0, 1}, {0, 0, 6}, 0, off, off, true, true},
      {"it creeps on within the lane", {0, 0, 1}, {0, 0, 7.5f}, 0, off, off, true, true},
      {"it is past the lane's reach", {0, 0, 1}, {0, 0, 9.6f}, 0, off, off, true, false},
      {"back 5 m ahead", {0, 0, 1}, {0, 0, 6}, 0, off, off, true, true},
      {"beside the lane", {0, 0, 1}, {1.6f, 0, 6}, 0, off, off, true, false},
      {"at the lane's edge", {0, 0, 1}, {1.4f, 0, 6}, 0, off, off, true, true},
      {"turned round", {0, 0, 1}, {0, 0, 6}, 180, off, off, true, false},
      {"crossing", {0, 0, 1}, {0, 0, 6}, 90, off, off, true, false},
      {"another car takes its place", {0, 0, 1}, off, 0, {0, 0, 6}, off, true, true},
      {"the queued car is moved up to it", {0, 0, 4}, off, 0, {0, 0, 6}, off, true, true},
      {"it leaves", {0, 0, 4}, off, 0, off, off, true, false},
      {"the player's car ahead, facing the other way", {0, 0, 4}, off, 0, off, {0.5f, 0, 10}, true, true},
      {"it stays", {0, 0, 4}, off, 0, off, {0.5f, 0, 10}, true, true},
      {"it is put away", {0, 0, 4}, off, 0, off, {0.5f, 0, 10}, false, false},
      {"just behind the queued car", {0, 0, 4}, off, 0, off, {0, 0, 3.5f}, true, false},
  };
  Lane l;
  auto* queue = l.back->getComponent<TrafficQueue>();
  auto* mover = l.back->getComponent<PathMover>();
  Vec3 backWas(-1);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The queued car is left where it stands unless a step moves it.
    if (s.back != backWas) Lane::put(*l.back, s.back);
    backWas = s.back;
    Lane::put(*l.front, s.front, s.frontYaw);
    Lane::put(*l.other, s.other);
    Lane::put(*l.player, s.player, 180);
    l.player->setActive(s.playerActive);
    // The cars in front stand (held or frozen): only the queued one is under test.
    l.front->getComponent<PathMover>()->pause();
    l.other->getComponent<PathMover>()->pause();
    l.w.e.tick(l.w.e.time().fixedDeltaTime);
    EXPECT_EQ(queue->mb_Queued, s.queued);
    EXPECT_EQ(mover->state(), s.queued ? State::Paused : State::Moving);
  }
}

// A wreck lying in the lane ahead is waited behind however it lies (a traffic car knocked round by
// the player's car); one pushed off the lane is passed.
TEST(TrafficQueue, WaitsBehindAWreckInItsLaneWhicheverWayItLies) {
  const struct {
    const char* what;
    Vec3 at;
    float yaw;
    bool queued;
  } cases[] = {
      {"along the lane", {0, 0, 6}, 0, true},    {"across it", {0, 0, 6}, 90, true},
      {"turned round", {0.5f, 0, 6}, 180, true}, {"pushed off beside the lane", {2, 0, 6}, 90, false},
      {"behind the car", {0, 0, -3}, 90, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lane l;
    l.front->getComponent<CarAIMovementController>()->OnCarhit();
    Lane::put(*l.back, {0, 0, 1});
    Lane::put(*l.front, c.at, c.yaw);
    Lane::put(*l.other, {100, 0, 100});
    l.w.e.tick(l.w.e.time().fixedDeltaTime);
    EXPECT_EQ(l.back->getComponent<TrafficQueue>()->mb_Queued, c.queued);
    EXPECT_EQ(l.back->getComponent<PathMover>()->state(), c.queued ? State::Paused : State::Moving);
  }
}
