// Sessions driven like a player: the goat is set down before a target and walks into it on the
// joystick axes, so every hit comes from real contacts.
#pragma once

#include <functional>
#include <vector>

#include "characters/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "session/GameplayManager.h"
#include "support/GameFixture.h"
#include "world/ObjectID.h"

class PlayFixture : public GameFixture {
 protected:
  eng::GameObject& goat() { return CharacterController::Instance()->gameObject(); }

  /// Whether the straight walk from `from` to `to` is clear of walls, houses and trees.
  bool clearWalk(eng::Vec3 from, eng::Vec3 to) {
    auto* world = e().system<eng::PhysicsWorld>();
    const eng::Vec3 a = from + eng::Vec3(0, 0.45f, 0), b = to + eng::Vec3(0, 0.45f, 0);
    const float len = glm::length(b - a);
    if (len < 1e-3f) return true;
    const eng::Vec3 dir = (b - a) / len, side = glm::normalize(glm::cross(eng::kUp, dir)) * 0.3f;
    for (const eng::Vec3& o : {a, a + side, a - side}) {  // as wide as the goat looks ahead
      eng::RaycastHit hit;
      if (world->raycast(o, dir, len, &hit) && hit.object && hit.object->compareTag("Static")) return false;
    }
    // The spot itself must be free ground, not inside scenery.
    std::vector<eng::Collider*> inside;
    world->overlapSphere(a, 0.5f, inside);
    for (eng::Collider* c : inside)
      if (c->gameObject().compareTag("Static")) return false;
    return true;
  }

  /// Puts the goat `distance` before `target`, facing it (on the ground, at rest), on a side from
  /// which nothing solid stands in the way.
  void setDownBefore(eng::Vec3 target, float distance) {
    eng::Vec3 from = goat().transform().position();
    eng::Vec3 d = target - from;
    d.y = 0;
    if (glm::length(d) < 1e-3f) d = {0, 0, 1};
    d = glm::normalize(d);
    for (int turn = 0; turn < 8; ++turn) {
      const eng::Vec3 candidate = eng::quatFromEuler({0, 45.0f * turn, 0}) * d;
      // At the goat's height, like its own look ahead (the target may be a raised piece).
      eng::Vec3 spot = target - candidate * distance, goal = target;
      spot.y = goal.y = from.y;
      if (clearWalk(spot, goal)) {
        d = candidate;
        break;
      }
    }
    const eng::Vec3 spot = target - d * distance + eng::Vec3(0, 0.3f, 0);
    goat().transform().setPositionAndRotation(spot, eng::lookRotation(d));
    if (auto* rb = goat().getComponent<eng::RigidBody>()) rb->setVelocity({0, 0, 0});
    tick(5);
  }

  /// Walks forward until `done` holds or `seconds` pass.
  bool walkUntil(const std::function<bool()>& done, float seconds = 4, float v = 0.3f) {
    e().input().virtualAxis("Vertical").set("autopilot", v);
    const bool ok = until(done, static_cast<int>(seconds * 60));
    e().input().virtualAxis("Vertical").set("autopilot", 0);
    tick(2);
    return ok;
  }

  /// The nearest intact smashable of a kind.
  ObjectID* nearestIntact(eOBJECT_TYPE kind) {
    ObjectID* best = nullptr;
    float bestD = 1e9f;
    for (ObjectID* id : e().findComponents<ObjectID>()) {
      if (id->mObjectType != kind || id->mb_ISCollided) continue;
      const float d = glm::distance(id->transform().position(), goat().transform().position());
      if (d < bestD) bestD = d, best = id;
    }
    return best;
  }

  /// Walks at a moving target, turning the goat towards it every frame.
  bool chase(const eng::ObjectRef& target, const std::function<bool()>& done, float seconds = 6, float v = 0.34f) {
    e().input().virtualAxis("Vertical").set("autopilot", v);
    bool ok = false;
    for (int f = 0; f < static_cast<int>(seconds * 60) && !(ok = done()); ++f) {
      if (!target) break;
      eng::Vec3 d = target->transform().position() - goat().transform().position();
      d.y = 0;
      if (glm::length(d) > 0.1f) goat().transform().setRotation(eng::lookRotation(glm::normalize(d)));
      tick();
    }
    e().input().virtualAxis("Vertical").set("autopilot", 0);
    tick(2);
    return ok || done();
  }

  bool smash(eOBJECT_TYPE kind) {
    ObjectID* id = nearestIntact(kind);
    if (!id) return false;
    eng::Ref<ObjectID> ref = id;
    // Aim at a piece: the pieces are what the goat touches.
    eng::Vec3 at = id->transform().position();
    if (!id->objChildren.empty() && id->objChildren[0]) at = id->objChildren[0]->transform().position();
    setDownBefore(at, 2.5f);
    const bool ok = walkUntil([&] { return !ref || ref->mb_ISCollided; });
    if (!ok)
      ADD_FAILURE() << objectTypeName(kind) << " at " << at.x << "," << at.y << "," << at.z << " goat "
                    << goat().transform().position().x << "," << goat().transform().position().z;
    return ok;
  }

  /// Walks the goat to the car and drives it off as the player would.
  eng::GameObject& board() {
    eng::GameObject* car = gm()->mg_Car.get();
    EXPECT_NE(car, nullptr);
    setDownBefore(car->transform().position(), 3.5f);
    e().input().touchDown(4, {640, 400});
    // In time trial the first boarding unlocks achievement 3: its badge keeps its hold first.
    EXPECT_TRUE(until(
        [&] { return gm()->mGameController == eGAME_CONTROLLER::Car && state() == eGAME_STATE::PlayState; }, 900));
    e().input().touchUp(4);
    tick(2);
    return *car;
  }

  /// Puts the car at `at` facing `direction`, at rest, and holds the throttle until `done`.
  bool driveUntil(eng::GameObject& car, eng::Vec3 at, eng::Vec3 direction, const std::function<bool()>& done,
                  float seconds) {
    car.transform().setPositionAndRotation(at + eng::Vec3(0, 0.6f, 0), eng::lookRotation(direction));
    car.getComponent<eng::RigidBody>()->setVelocity({0, 0, 0});
    tick(10);
    e().input().virtualAxis("Vertical").set("autopilot", 1);
    const bool ok = until(done, static_cast<int>(seconds * 60));
    e().input().virtualAxis("Vertical").set("autopilot", 0);
    return ok;
  }
};
