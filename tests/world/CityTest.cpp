// The city world as the game's components need it: a template per city kind on the respawn queue,
// enough of every kind a city task counts, pieces built and tagged the way the collision handlers
// read them, nothing standing inside anything else, the fatal zones, traffic on closed routes in
// the lanes, walks on clear pavements and start places that are clear.
#include <map>
#include <set>

#include "WorldTestKit.h"
#include "characters/CarAIMovementController.h"
#include "characters/TrafficQueue.h"
#include "content/city/City.h"
#include "platform/core/WaypointPath.h"
#include "platform/physics/PathMover.h"
#include "platform/render/ParticleBurst.h"
#include "world/BlastEffect.h"
#include "world/GlowEffectController.h"

using namespace world_test;

namespace {

struct CityScene {
  CityScene() {
    GlobalVariables::mGameTheme = eGAME_THEME::CITY;
    w.e.registerScene("City", [this](Engine& en) { world = content::buildCity(en); });
    w.e.loadSceneNow("City");
    w.e.tick(w.e.time().fixedDeltaTime);
  }
  /// Colliders (not triggers) touching a ball, other than the ground and those under `except`.
  std::vector<std::string> blockers(Vec3 at, float radius, const GameObject* except = nullptr) {
    std::vector<Collider*> hits;
    w.e.system<PhysicsWorld>()->overlapSphere(at, radius, hits);
    std::vector<std::string> out;
    for (Collider* c : hits) {
      GameObject& o = c->gameObject();
      if (c->isTrigger() || o.compareTag("ground") || (except && o.isDescendantOf(*except))) continue;
      out.push_back(o.name() + "(" + o.tag() + ")");
    }
    return out;
  }
  World w;
  content::CityWorld world;
};

}  // namespace

TEST(City, EveryCityKindHasItsTemplateAndEnoughCopiesToWinEveryTask) {
  CityScene c;
  auto* handler = c.world.objectsHandler->getComponent<ObjectsHandler>();
  ASSERT_NE(handler, nullptr);
  std::map<eOBJECT_TYPE, int> count;
  for (ObjectID* id : c.w.e.findComponents<ObjectID>()) ++count[id->mObjectType];
  for (int k = 23; k <= 48; ++k) {
    const eOBJECT_TYPE kind = static_cast<eOBJECT_TYPE>(k);
    SCOPED_TRACE(objectTypeName(kind));
    const Template* t = handler->getPrefabToInstantiate(kind);
    ASSERT_NE(t, nullptr);
    GameObject& copy = c.w.e.instantiate(*t);
    EXPECT_EQ(copy.getComponent<ObjectID>()->mObjectType, kind) << t->name;
    c.w.e.destroy(copy);
    EXPECT_GE(count[kind], 1);
  }
  EXPECT_GE(count[eOBJECT_TYPE::COIN_BOX], 1);
  // Every task slot's city kind, with room to spare over the largest target (5).
  for (eOBJECT_TYPE kind : {eOBJECT_TYPE::CITY_BICYCLE, eOBJECT_TYPE::CITY_BARRICADE, eOBJECT_TYPE::CITY_TRAFFICLIGHT,
                            eOBJECT_TYPE::CITY_STREETLAMP})
    EXPECT_GE(count[kind], 8) << objectTypeName(kind);
}

TEST(City, PiecesAreIntactTaggedChildrenThatNothingStandsIn) {
  CityScene c;
  // Tags the handlers would ignore or treat as something else never mark a street object.
  const std::set<std::string> reserved = {"Untagged", "Static", "ground", "Vehicles", "Player", "Car", "Character"};
  int checked = 0;
  for (ObjectID* id : c.w.e.findComponents<ObjectID>()) {
    SCOPED_TRACE(objectTypeName(id->mObjectType));
    EXPECT_GE(id->objChildren.size(), 3u);
    for (const ObjectRef& p : id->objChildren) {
      ASSERT_TRUE(p);
      EXPECT_EQ(p->parent(), &id->gameObject());
      EXPECT_FALSE(reserved.count(p->tag())) << p->name() << " " << p->tag();
      const Collider* col = p->getComponent<Collider>();
      ASSERT_NE(col, nullptr) << p->name();
      EXPECT_EQ(p->getComponent<RigidBody>(), nullptr) << p->name();
      const auto hits = c.blockers(col->worldCenter(), 0.05f, &id->gameObject());
      EXPECT_TRUE(hits.empty()) << p->name() << " at " << id->transform().position().x << ", "
                                << id->transform().position().z << " touches " << (hits.empty() ? "" : hits[0]);
      ++checked;
    }
    ASSERT_TRUE(id->mg_Particle);
    EXPECT_FALSE(id->mg_Particle->activeSelf());
    EXPECT_NE(id->mg_Particle->getComponent<ParticleBurst>(), nullptr);
  }
  EXPECT_GT(checked, 500);
}

TEST(City, FatalZonesBlastZoneMarkersWalksAndStartPlaces) {
  CityScene c;
  Engine& e = c.w.e;
  for (const char* name : {"Fountain", "Harbour"}) {
    GameObject* water = e.find(name);
    ASSERT_NE(water, nullptr) << name;
    EXPECT_EQ(water->tag(), "Water");
    EXPECT_TRUE(water->getComponent<Collider>()->isTrigger());
  }
  GameObject* fail = e.findWithTag("LevelFailTrigger");
  ASSERT_NE(fail, nullptr);
  EXPECT_TRUE(fail->getComponent<Collider>()->isTrigger());
  // The pit is open: a ray down through its middle meets its fail zone before anything solid.
  RaycastHit hit;
  ASSERT_TRUE(e.system<PhysicsWorld>()->raycast({-18, 5, -18}, {0, -1, 0}, 20, &hit, {.hitTriggers = true}));
  EXPECT_EQ(hit.object->tag(), "LevelFailTrigger");
  ASSERT_NE(e.find("Grass"), nullptr);
  EXPECT_NE(e.find("Grass")->getComponent<BlastEffect>(), nullptr);
  EXPECT_GE(e.findComponents<GlowEffectController>().size(), 4u);

  EXPECT_GE(c.world.pedestrians.size(), 5u);
  for (const auto& p : c.world.pedestrians) {
    if (p.pathName.empty()) continue;
    SCOPED_TRACE(p.pathName);
    WaypointPath* path = WaypointPath::find(p.pathName);
    ASSERT_NE(path, nullptr);
    for (Vec3 q : path->worldPoints()) {
      const auto hits = c.blockers(q + Vec3(0, 0.9f, 0), 0.35f);
      EXPECT_TRUE(hits.empty()) << q.x << ", " << q.z << " blocked by " << hits[0];
    }
  }
  for (const content::CityPlacement& p : {c.world.goatStart, c.world.carParking, c.world.bikeParking}) {
    const auto hits = c.blockers(p.position + Vec3(0, 1.2f, 0), 1.2f);
    EXPECT_TRUE(hits.empty()) << p.position.x << ", " << p.position.z << " blocked by " << hits[0];
  }
}

TEST(City, TrafficCarsDriveTheirOwnClosedRoutesInTheLanes) {
  CityScene c;
  // The player at the goat's start: cars within 50 drive, as they do when a session begins.
  GameObject& look = c.w.e.createObject("CamLookAt");
  look.transform().setPosition(c.world.goatStart.position);
  c.w.session();
  ASSERT_GE(c.world.trafficCars.size(), 6u);
  std::set<std::string> routes;
  std::vector<Vec3> from;
  for (const ObjectRef& car : c.world.trafficCars) {
    ASSERT_TRUE(car);
    EXPECT_EQ(car->tag(), "Car");
    auto* ai = car->getComponent<CarAIMovementController>();
    ASSERT_NE(ai, nullptr);
    ai->_lookAtTransform = look;
    auto* mover = car->getComponent<PathMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(routes.insert(mover->pathName()).second) << "a route of its own";
    WaypointPath* path = WaypointPath::find(mover->pathName());
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->closed);
    // Every point lies on a road (within half a road's width of one of its lines), clear of
    // anything solid.
    for (Vec3 p : path->worldPoints()) {
      float offRoad = 1e9f;
      for (float line : {-36.0f, 0.0f, 36.0f})
        offRoad = std::min({offRoad, std::abs(p.x - line), std::abs(p.z - line)});
      EXPECT_LT(offRoad, 4.5f) << p.x << ", " << p.z;
      std::vector<std::string> hits = c.blockers(p + Vec3(0, 1, 0), 0.8f);
      std::erase_if(hits, [](const std::string& h) { return h.ends_with("(Car)"); });  // the cars themselves
      EXPECT_TRUE(hits.empty()) << p.x << ", " << p.z << " blocked by " << hits[0];
    }
    from.push_back(car->transform().position());
  }
  c.w.run(3);
  int moved = 0;
  for (size_t i = 0; i < from.size(); ++i)
    if (glm::distance(c.world.trafficCars[i]->transform().position(), from[i]) > 5) ++moved;
  EXPECT_GE(moved, 6);
}

// Several cars share a lane. One in front that freezes far from the player (or is held for the
// goat) must not be driven through by the next: they queue, and when the player comes near they
// drive on apart instead of as one merged car.
TEST(City, CarsSharingALaneQueueBehindEachOtherInsteadOfMerging) {
  CityScene c;
  GameObject& look = c.w.e.createObject("CamLookAt");
  c.w.session();
  std::vector<CarAIMovementController*> cars;
  for (const ObjectRef& car : c.world.trafficCars) {
    cars.push_back(car->getComponent<CarAIMovementController>());
    cars.back()->_lookAtTransform = look;
  }
  // The closest two cars going the same way, centre to centre.
  auto closest = [&] {
    float best = 1e9f;
    for (size_t i = 0; i < cars.size(); ++i)
      for (size_t j = i + 1; j < cars.size(); ++j)
        if (glm::dot(cars[i]->transform().forward(), cars[j]->transform().forward()) > 0.5f)
          best = std::min(best, glm::distance(cars[i]->transform().position(), cars[j]->transform().position()));
    return best;
  };
  // The player idles at the goat's start while the ring's cars drive off and freeze one after
  // another where they leave the range, then walks up to where they stand.
  const struct {
    Vec3 at;
    float seconds;
  } stays[] = {{c.world.goatStart.position, 15}, {{18, 0, -18}, 5}};
  float nearest = 1e9f;
  for (const auto& s : stays) {
    look.transform().setPosition(s.at);
    for (int f = 0; f < static_cast<int>(s.seconds * 60); f += 10) {
      c.w.run(10.0f / 60);
      nearest = std::min(nearest, closest());
    }
  }
  EXPECT_GT(nearest, 4.7f) << "two cars of one lane ran into each other";
  for (CarAIMovementController* ai : cars)
    if (ai->dis < 40) {
      EXPECT_TRUE(ai->getComponent<PathMover>()->isMoving()) << "near the player every car drives on";
    }
}

// The player's car left standing in a lane: the traffic behind it waits instead of driving
// through it, and goes on once it has gone.
TEST(City, TrafficWaitsBehindThePlayersCarStandingInItsLane) {
  CityScene c;
  GameObject& look = c.w.e.createObject("CamLookAt");
  look.transform().setPosition({-19, 0, -49.5f});  // on the promenade, more than 10 from the lane
  GameplayManager& gm = c.w.session();
  GameObject& parked = c.w.e.createObject("PlayersCar");
  parked.transform().setPositionAndRotation({-8, 0, -38.25f}, eng::lookRotation({0, 0, 1}));  // across the lane
  gm.mg_Car = parked;
  GameObject& car = *c.world.trafficCars[0];  // the ring's outer lane, eastwards from x = -24
  car.getComponent<CarAIMovementController>()->_lookAtTransform = look;
  ASSERT_NEAR(car.transform().position().z, -38.25f, 0.5f);
  ASSERT_LT(car.transform().position().x, -20);
  c.w.run(4);
  const float gap = parked.transform().position().x - car.transform().position().x;
  EXPECT_GT(gap, 4.0f) << "stopped short of it";
  EXPECT_LT(gap, 9.0f) << "but drove up to it";
  parked.setActive(false);
  c.w.run(2);
  EXPECT_GT(car.transform().position().x, -5) << "on its way again";
}

namespace {

/// The nearest a route comes to a point (on the ground plane, as the streets are flat).
float routeReach(const std::string& pathName, Vec3 at) {
  const WaypointPath* path = WaypointPath::find(pathName);
  const std::vector<Vec3> p = path->worldPoints();
  float best = 1e9f;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec3 a = p[i], ab = p[(i + 1) % p.size()] - a;
    const float t = glm::clamp(glm::dot(at - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::distance(at, a + ab * t));
  }
  return best;
}

}  // namespace

// A player who stands still, at the goat's start, at the promenade's west end or in the park: half
// a minute later the traffic still drives round, spread over its loops. Every car within 50 drives;
// every car on a route that comes within 50 goes on round it, out of range and back; only a car
// whose whole route lies farther stands (and holds no one up).
TEST(City, TrafficKeepsDrivingRoundAPlayerWhoStandsStill) {
  const struct {
    const char* where;
    Vec3 at;
    int standing;
  } places[] = {
      {"the goat's start", Vec3(-1), -1},                 // (-1: wherever the world puts it)
      {"the promenade's west end", {-24, 0, -49.5f}, 2},  // the two northern blocks' loops lie beyond 50
      {"the park", {21, 0, 21}, 0},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.where);
    CityScene c;
    GameObject& look = c.w.e.createObject("CamLookAt");
    look.transform().setPosition((place.standing < 0 ? c.world.goatStart.position : place.at) + Vec3(0, 1, 0));
    c.w.session();
    std::vector<CarAIMovementController*> cars;
    for (const ObjectRef& car : c.world.trafficCars) {
      cars.push_back(car->getComponent<CarAIMovementController>());
      cars.back()->_lookAtTransform = look;
    }
    c.w.run(30);
    // The next 15 s, sampled every half second.
    std::vector<float> driven(cars.size(), 0);
    std::vector<Vec3> was;
    for (auto* ai : cars) was.push_back(ai->transform().position());
    int nearAndDriving = 0, samples = 0;
    float closest = 1e9f;
    for (int s = 0; s < 30; ++s) {
      c.w.run(0.5f);
      ++samples;
      for (size_t i = 0; i < cars.size(); ++i) {
        const Vec3 now = cars[i]->transform().position();
        const float step = glm::distance(now, was[i]);
        driven[i] += step;
        was[i] = now;
        if (cars[i]->dis < CarAIMovementController::kFreezeDistance) {
          EXPECT_GT(step, 1.0f) << "car " << i << " stands " << cars[i]->dis << " from the player";
          ++nearAndDriving;
        }
        // Two cars going the same way share a lane.
        for (size_t j = 0; j < i; ++j)
          if (glm::dot(cars[i]->transform().forward(), cars[j]->transform().forward()) > 0.5f)
            closest = std::min(closest, glm::distance(now, was[j]));
      }
    }
    EXPECT_GE(nearAndDriving, 2 * samples) << "at least two cars about the player at any time, on average";
    EXPECT_GT(closest, 4.7f) << "no two cars run into each other or bunch up";
    int standing = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
      const std::string& route = cars[i]->getComponent<PathMover>()->pathName();
      if (routeReach(route, look.transform().position()) < CarAIMovementController::kFreezeDistance) {
        EXPECT_GT(driven[i], 60.0f) << "car " << i << " drives on round its loop";
      } else {
        EXPECT_EQ(driven[i], 0.0f) << "car " << i << " far off stands";
        ++standing;
      }
    }
    if (place.standing >= 0) {
      EXPECT_EQ(standing, place.standing);
    }
  }
}

// The goat standing on the pavement by the ring's south lane holds each car that comes by (within
// 10), and the next car of the lane waits behind the held one, near the player, as long as the goat
// stays; once the goat has gone both drive on.
TEST(City, ACarComingUpBehindOneHeldForTheGoatWaitsUntilTheGoatGoes) {
  CityScene c;
  GameObject& look = c.w.e.createObject("CamLookAt");
  look.transform().setPosition({-4, 1, -46});  // 7.75 from the ring's south lane
  c.w.session();
  std::vector<CarAIMovementController*> cars;
  for (const ObjectRef& car : c.world.trafficCars) {
    cars.push_back(car->getComponent<CarAIMovementController>());
    cars.back()->_lookAtTransform = look;
  }
  auto queued = [&]() -> CarAIMovementController* {
    for (auto* ai : cars)
      if (ai->getComponent<TrafficQueue>()->mb_Queued) return ai;
    return nullptr;
  };
  ASSERT_TRUE(c.w.runUntil([&] { return queued() != nullptr; }, 60)) << "a car comes up behind the held one";
  CarAIMovementController* waiting = queued();
  const CarAIMovementController* held = nullptr;
  for (auto* ai : cars)
    if (ai->_isPause && ai->_isAnimating && ai->dis < CarAIMovementController::kHoldDistance) held = ai;
  ASSERT_NE(held, nullptr);
  const float gap = glm::distance(waiting->transform().position(), held->transform().position());
  EXPECT_LT(gap, TrafficQueue::kGap + TrafficQueue::kLaneHalf);
  EXPECT_GT(gap, 4.7f);
  const Vec3 stood = waiting->transform().position();
  c.w.run(10);
  EXPECT_EQ(waiting->transform().position(), stood) << "it waits while the goat stays";
  EXPECT_FALSE(waiting->getComponent<PathMover>()->isMoving());
  look.transform().setPosition({-4, 1, -60});  // off onto the quay's edge, out of the hold
  c.w.run(3);
  EXPECT_GT(glm::distance(waiting->transform().position(), stood), 10.0f) << "on its way again";
  EXPECT_TRUE(held->getComponent<PathMover>()->isMoving());
}
