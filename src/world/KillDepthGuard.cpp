#include "world/KillDepthGuard.h"

#include "characters/CharacterController.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "session/Session.h"
#include "session/VehicleDrivingController.h"

namespace {

bool within(const eng::GameObject* o, const eng::GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

void KillDepthGuard::lateUpdate() {
  if (++frames_ < kSweepFrames) {
    // The goat and the vehicles are cheap to look at: every frame.
    CharacterController* goat = CharacterController::Instance();
    const bool goatLow = goat && goat->transform().position().y < kKillDepth;
    const eng::GameObject* car = mg_Car.get();
    const eng::GameObject* bike = mg_Bike.get();
    const bool carLow = car && car->transform().position().y < kKillDepth;
    const bool bikeLow = bike && bike->transform().position().y < kKillDepth;
    if (!(goatLow && !goatFallen_) && !(carLow && !carFallen_) && !(bikeLow && !bikeFallen_)) return;
  }
  frames_ = 0;
  sweep();
}

void KillDepthGuard::endSession() { Session::end(eGAME_STATE::GameOverState, "kill depth"); }

int KillDepthGuard::sweep() {
  CharacterController* goat = CharacterController::Instance();
  eng::GameObject* goatObj = goat ? &goat->gameObject() : nullptr;
  eng::GameObject* car = mg_Car.get();
  eng::GameObject* bike = mg_Bike.get();

  // A vehicle below: the session ends as in water, and the vehicle stops where it is.
  for (auto [vehicle, fallen] : {std::pair{car, &carFallen_}, std::pair{bike, &bikeFallen_}}) {
    if (!vehicle || *fallen || vehicle->transform().position().y >= kKillDepth) continue;
    *fallen = true;
    eng::log("Vehicle fell out of the world");
    endSession();
    if (auto* driving = vehicle->getComponent<VehicleDrivingController>()) driving->setEnabled(false);
    if (auto* body = vehicle->getComponent<eng::RigidBody>()) {
      body->setVelocity({0, 0, 0});
      body->setAngularVelocity({0, 0, 0});
      body->setKinematic(true);
    }
  }
  // The goat below on its own feet: the session ends as in a fail zone.
  if (goat && !goatFallen_ && goatObj->transform().position().y < kKillDepth) {
    goatFallen_ = true;
    if (!within(goatObj, car) && !within(goatObj, bike)) {
      eng::log("Goat fell out of the world");
      if (eng::Animation* anim = goat->m_Animation.get()) anim->crossFade(goat->Death_Animation);
      endSession();
    }
    goat->setEnabled(false);
  }

  // Loose bodies: anything moved by physics that is not the goat or a vehicle. The world's list of
  // bodies, not a walk over every object (destruction waits for the end of the frame).
  int removed = 0;
  const eng::PhysicsWorld* world = engine().system<eng::PhysicsWorld>();
  if (!world) return removed;
  for (eng::RigidBody* body : world->bodies()) {
    if (body->isKinematic()) continue;
    eng::GameObject& o = body->gameObject();
    if (within(&o, goatObj) || within(&o, car) || within(&o, bike)) continue;
    if (o.transform().position().y >= kKillDepth) continue;
    engine().destroy(o);
    ++removed;
  }
  removed_ += removed;
  return removed;
}
