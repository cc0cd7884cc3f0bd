/*
 * Remembers where a smashable object stood, supplies the mass for its pieces and counts contact
 * time until their colliders go off. Asking for the mass also zeroes the timer; CustomUpdateUpdate
 * then advances it, but only after the first hit and while the car is driven.
 */
#include "world/ObjectID.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "session/eGAME_STATE.h"

namespace {

bool drivingCar() { return currentGameController() == eGAME_CONTROLLER::Car; }

}  // namespace

void ObjectID::awake() {
  // Taken once on waking; later movement does not change the record.
  mv_ObjectPosition = transform().position();
  mv_ObjectRotation = transform().eulerAngles();
}

float ObjectID::massForKind(eOBJECT_TYPE kind) {
  using T = eOBJECT_TYPE;
  switch (kind) {
    case T::WOODENBOX:
      return 0.5f;
    case T::APPLE_FRUIT_BOX:
    case T::WATERMELON_BOX:
    case T::MANGO_BOX:
      return 1.25f;
    case T::CART:
      return 5;
    case T::CART_WHEEL:
      return 3;
    case T::BANANA_TREE:
      return 5;
    case T::FENCE:
      return 2;
    case T::GRAPES:
      return 2;
    case T::PUMPKIN:
    case T::CABBAGE:
    case T::SUNFLOWER:
      return 1;
    case T::REDFLOWER:
      return 4;
    case T::WOOD:
      return 2;
    case T::POT:
      return 0.5f;
    case T::FRUIT_SHOP:
      return 0.5f;
    case T::BARREL:
      return 0.25f;
    case T::WOODEN_BUCKET:
      return 0.5f;
    case T::WOODEN_BOX_1:
    case T::WOODEN_BOX_2:
    case T::WOODEN_BOX_3:
      return 0.25f;
    default:
      return 1;
  }
}

float ObjectID::getMassBasedOnObjectType() {
  delayTime = 0;
  const float m = massForKind(mObjectType);
  // A cart's pieces weigh 5 each, or about 1.67 while the car is driven.
  return drivingCar() ? m / 3 : m;
}

void ObjectID::CustomUpdateUpdate() {
  // A failed test pauses the timer without clearing it, and gaps between contacts do not clear it
  // either: 1.5 s and later 2.5 s together reach the 4 s.
  if (!mb_ISCollided || !drivingCar()) return;
  // Adds a whole frame's time per call, so two calls in one frame count twice.
  delayTime += engine().time().deltaTime;
  if (delayTime >= RestTime) {
    delayTime = 0;
    destroyRigidBodiesOfAllChild();
  }
}

void ObjectID::destroyRigidBodiesOfAllChild() {
  std::vector<eng::Collider*> colliders;
  for (const eng::ObjectRef& piece : objChildren) {
    eng::GameObject* p = piece.get();
    // Pieces that are already gone leave empty references in the list.
    if (!p) continue;
    colliders.clear();
    p->getComponents(colliders);
    for (eng::Collider* c : colliders) c->setEnabled(false);
  }
}

void ObjectID::inspect(eng::DumpWriter& out) const {
  out.field("mObjectType", objectTypeName(mObjectType));
  out.fields(*this, inspected);
}
