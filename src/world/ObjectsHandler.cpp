#include "world/ObjectsHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "characters/CharacterController.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Singleton.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "world/DebrisFade.h"
#include "world/ObjectID.h"

namespace {
eng::InstanceSlot<ObjectsHandler> gObjectsHandler;
}  // namespace

ObjectsHandler* ObjectsHandler::Instance() { return gObjectsHandler.get(); }

void ObjectsHandler::awake() { gObjectsHandler.set(this); }

void ObjectsHandler::onDestroy() { gObjectsHandler.clearIf(this); }

// Looked up once. If no controller exists at this point and Character is unset, goatFarFrom keeps
// answering false: nothing is removed or re-created, and only entries without a template can still
// leave the queue.
void ObjectsHandler::start() {
  if (CharacterController* goat = CharacterController::Instance()) Character = goat->gameObject();
}

void ObjectsHandler::lateUpdate() {
  createObjectAfterSomeDelay();
  DestroyCollidedObject();
  trimMovingDebris();
}

void ObjectsHandler::OnDestroyObject(eng::GameObject* parentObject) {
  // Comes before the rejections below, so even a refused call leaves a queue that exists but may
  // be empty. Readers of the front therefore test for both states.
  if (!mc_ObjectsToBeCreated) mc_ObjectsToBeCreated.emplace();
  // The smashing steps call this on every contact, so the duplicate test is what keeps one queued
  // object from being respawned several times.
  if (!parentObject || checkForObjectAlreadyAddedInQueueForRecreation(parentObject)) return;
  const ObjectID* id = parentObject->getComponent<ObjectID>();
  if (!id) return;
  // The placement is taken from the ObjectID and not from the parent's transform, which may have
  // moved since it was recorded.
  mc_ObjectsToBeCreated->push_back({.mg_RefObject = parentObject,
                                    .mObjectType = id->mObjectType,
                                    .mv_ObjectPos = id->mv_ObjectPosition,
                                    .mv_ObjectRotation = id->mv_ObjectRotation});
}

// Compares object references, not kinds or positions, so two boxes of the same kind each get an
// entry of their own.
bool ObjectsHandler::checkForObjectAlreadyAddedInQueueForRecreation(const eng::ObjectRef& obj) const {
  if (!mc_ObjectsToBeCreated) return false;
  for (const ObjectRecreationClass& e : *mc_ObjectsToBeCreated)
    if (e.mg_RefObject == obj) return true;
  return false;
}

const eng::Template* ObjectsHandler::getPrefabToInstantiate(eOBJECT_TYPE kind) const {
  using T = eOBJECT_TYPE;
  switch (kind) {
    case T::WOODENBOX:
      return mp_WoodenBox;
    case T::APPLE_FRUIT_BOX:
      return mp_AppleBox;
    case T::WATERMELON_BOX:
      return mp_WaterMelonBox;
    case T::MANGO_BOX:
      return mp_MangoBox;
    case T::CART:
      return mp_Cart;
    case T::CART_WHEEL:
      return mp_CartWheel;
    case T::BANANA_TREE:
      return mp_BananaTree;
    case T::FENCE:
      return mp_Fence;
    case T::GRAPES:
      return mp_Grapes;
    case T::PUMPKIN:
      return mp_Pumpkin;
    case T::CABBAGE:
      return mp_Cabbage;
    case T::SUNFLOWER:
      return mp_SunFlower;
    case T::REDFLOWER:
      return mp_RedFlower;
    case T::WOOD:
      return mp_WoodBunch;
    case T::POT:
      return mp_Pot;
    case T::FRUIT_SHOP:
      return mp_FruitBox;
    case T::BARREL:
      return mp_Barrel;
    case T::WOODEN_BUCKET:
      return mp_WoodenBucket;
    case T::WOODEN_BOX_1:
      return mp_WoodenBox1;
    case T::WOODEN_BOX_2:
      return mp_WoodenBox2;
    case T::WOODEN_BOX_3:
      return mp_WoodenBox3;
    case T::CITY_MAILBOX:
      return mp_CITY_MailBox;
    case T::CITY_STREETSIGN_1:
      return mp_CITY_StreetSign1;
    case T::CITY_STREETSIGN_2:
      return mp_CITY_StreetSign2;
    case T::CITY_STREETSIGN_3:
      return mp_CITY_StreetSign3;
    case T::CITY_STREETSIGN_4:
      return mp_CITY_StreetSign4;
    case T::CITY_STREETSIGN_5:
      return mp_CITY_StreetSign5;
    case T::CITY_STREETSIGN_6:
      return mp_CITY_StreetSign6;
    case T::CITY_STREETSIGN_7:
      return mp_CITY_StreetSign7;
    case T::CITY_STREETSIGN_8:
      return mp_CITY_StreetSign8;
    case T::CITY_STREETSIGN_9:
      return mp_CITY_StreetSign9;
    case T::CITY_STREETSIGN_10:
      return mp_CITY_StreetSign10;
    case T::CITY_STREETSIGN_11:
      return mp_CITY_StreetSign11;
    case T::CITY_STREETSIGN_12:
      return mp_CITY_StreetSign12;
    case T::CITY_STREETSIGN_13:
      return mp_CITY_StreetSign13;
    case T::CITY_STREETSIGN_14:
      return mp_CITY_StreetSign14;
    case T::CITY_GARBAGECOLLECTOR:
      return mp_CITY_GarbageCollector;
    case T::CITY_PAPERBOX:
      return mp_CITY_PaperBox;
    case T::CITY_DUSTBIN:
      return mp_CITY_DustBin;
    case T::CITY_GARBAGEBAG:
      return mp_CITY_GarbageBag;
    case T::CITY_PATHBLOCKER:
      return mp_CITY_PathBlocker;
    case T::CITY_WOODENCARTE:
      return mp_CITY_WoodenCarte;
    case T::CITY_BARRICADE:
      return mp_CITY_Barricade;
    case T::CITY_FIREHYDRANT:
      return mp_CITY_FireHydrant;
    case T::CITY_STREETLAMP:
      return mp_CITY_StreetLamp;
    case T::CITY_BICYCLE:
      return mp_CITY_BiCycle;
    case T::CITY_TRAFFICLIGHT:
      return mp_CITY_TrafficLight;
    default:
      return nullptr;  // NONE, COIN_BOX
  }
}

bool ObjectsHandler::isOutOfView(eng::Vec3 position) {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;  // no camera to hide behind: never pop anything in or out
  const eng::Vec3 c = cam->transform().position();
  // A half-space test, not a frustum test: a spot far to the side but ahead of the camera still
  // counts as in view. With the camera at the origin looking along +z, a spot at z = 10 gives -10
  // and is in view, while one at z = -10 gives 10 and is out of view.
  return glm::dot(cam->transform().forward(), c - position) >= 0;
}

bool ObjectsHandler::goatFarFrom(eng::Vec3 position, float distance) const {
  const eng::GameObject* goat = Character.get();
  // The bound is inclusive and height counts towards the distance. At 34.5 the goat is far enough
  // for the removal but not yet for the re-creation.
  return goat && glm::distance(goat->transform().position(), position) >= distance;
}

void ObjectsHandler::createObjectAfterSomeDelay() {
  if (!mc_ObjectsToBeCreated || mc_ObjectsToBeCreated->empty()) return;
  const ObjectRecreationClass& head = mc_ObjectsToBeCreated->front();
  if (head.mg_RefObject) return;  // debris still there
  // A kind without a template (NONE, COIN_BOX, an empty slot) can never come back. Nothing would
  // appear, so there is nothing to hide: its entry is dropped as soon as its debris is gone,
  // without waiting for distance or view, and the entries behind it move up.
  const eng::Template* tpl = getPrefabToInstantiate(head.mObjectType);
  if (!tpl || !*tpl) {
    mc_ObjectsToBeCreated->pop_front();
    return;
  }
  if (!goatFarFrom(head.mv_ObjectPos, kRecreateDistance)) return;
  if (!isOutOfView(head.mv_ObjectPos)) return;
  // Made at the recorded placement in one go, so the copy's ObjectID records that same placement
  // when it wakes; then kept under the handler with its world placement.
  eng::GameObject& copy = engine().instantiate(*tpl, head.mv_ObjectPos, eng::quatFromEuler(head.mv_ObjectRotation));
  copy.setParent(&gameObject(), true);
  mc_ObjectsToBeCreated->pop_front();
}

void ObjectsHandler::DestroyCollidedObject() {
  if (!mc_ObjectsToBeCreated || mc_ObjectsToBeCreated->empty()) return;
  const ObjectRecreationClass& head = mc_ObjectsToBeCreated->front();
  eng::GameObject* obj = head.mg_RefObject.get();
  // An object whose destruction was already requested can still be reached here, and this keeps
  // the request from being made again.
  if (!obj || obj->destroyRequested()) return;
  if (!goatFarFrom(head.mv_ObjectPos, kRemoveDistance)) return;
  if (!isOutOfView(head.mv_ObjectPos)) return;
  // The entry stays at the front; its reference going empty is the signal
  // createObjectAfterSomeDelay waits for.
  engine().destroy(*obj);
}

namespace {

/// A piece of a smashed object that moves: a dynamic body that is awake, not already leaving.
bool movingPiece(const eng::GameObject& piece) {
  const auto* body = piece.getComponent<eng::RigidBody>();
  return body && !body->isKinematic() && !body->isSleeping() && !piece.destroyRequested() &&
         !piece.getComponent<DebrisFade>();
}

/// What tells whether a point is in a camera's view, worked out once a frame.
struct ViewTest {
  explicit ViewTest(const eng::Camera& cam) : view(cam.viewMatrix()) {
    const eng::Mat4 proj = cam.projectionMatrix();
    tanX = 1 / proj[0][0];
    tanY = 1 / proj[1][1];
  }
  /// `p` lies outside the view by more than `margin` metres on some side.
  bool unseen(eng::Vec3 p, float margin) const {
    const eng::Vec3 v = view * eng::Vec4(p, 1);
    const float depth = v.z;           // the camera looks along +z of its view space
    if (depth < -margin) return true;  // behind the camera
    // Inside the view: |x| <= depth * tan(half the horizontal angle), the same for y; widened.
    return std::abs(v.x) - margin > std::max(depth, 0.0f) * tanX ||
           std::abs(v.y) - margin > std::max(depth, 0.0f) * tanY;
  }
  eng::Mat4 view;
  float tanX, tanY;
};

}  // namespace

int ObjectsHandler::trimMovingDebris() {
  if (!mc_ObjectsToBeCreated || mc_ObjectsToBeCreated->empty()) return 0;
  // Fewer bodies of any kind moved in the last step than the cap allows: no walk over the pieces.
  if (const auto* physics = engine().system<eng::PhysicsWorld>();
      !physics || physics->movedLastStep() <= kMaxMovingDebris)
    return 0;
  std::vector<eng::GameObject*>& moving = moving_;  // oldest smash first, as the queue holds them
  moving.clear();
  for (const ObjectRecreationClass& e : *mc_ObjectsToBeCreated) {
    const eng::GameObject* parent = e.mg_RefObject.get();
    const ObjectID* id = parent ? parent->getComponent<ObjectID>() : nullptr;
    if (!id || parent->destroyRequested()) continue;
    for (const eng::ObjectRef& ref : id->objChildren)
      if (eng::GameObject* piece = ref.get(); piece && movingPiece(*piece)) moving.push_back(piece);
  }
  int over = static_cast<int>(moving.size()) - kMaxMovingDebris;
  if (over <= 0) return 0;
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return 0;  // nothing can be known to be unseen
  int taken = 0;
  std::vector<std::pair<float, eng::GameObject*>>& seen = seen_;  // (distance from the camera, piece)
  seen.clear();
  const ViewTest sight(*cam);
  const eng::Vec3 eye = cam->transform().position();
  for (eng::GameObject* piece : moving) {
    if (over == 0) break;
    const eng::Vec3 at = piece->transform().position();
    if (!sight.unseen(at, kUnseenMargin)) {
      if (const float d = glm::distance(eye, at); d >= kFadeDistance) seen.emplace_back(d, piece);
      continue;
    }
    engine().destroy(*piece);
    --over;
    ++taken;
  }
  // Still too many: the farthest in view fade out.
  std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < seen.size() && over > 0; ++i, --over, ++taken) seen[i].second->addComponent<DebrisFade>();
  trimmed_ += taken;
  return taken;
}

void ObjectsHandler::inspect(eng::DumpWriter& out) const {
  out.field("Character", Character);
  std::vector<std::string> missing;
  for (int k = 1; k < kObjectKindCount; ++k)
    if (k != static_cast<int>(eOBJECT_TYPE::COIN_BOX) && !getPrefabToInstantiate(static_cast<eOBJECT_TYPE>(k)))
      missing.emplace_back(objectTypeName(static_cast<eOBJECT_TYPE>(k)));
  out.field("kindsWithoutTemplate", missing);
  out.field("queueLength", static_cast<int>(queueLength()));
  if (mc_ObjectsToBeCreated && !mc_ObjectsToBeCreated->empty()) {
    const ObjectRecreationClass& head = mc_ObjectsToBeCreated->front();
    out.field("headObject", head.mg_RefObject);
    out.field("headType", objectTypeName(head.mObjectType));
    out.field("headPos", head.mv_ObjectPos);
    out.field("headRotation", head.mv_ObjectRotation);
  }
  std::vector<std::string> kinds;
  if (mc_ObjectsToBeCreated)
    for (const ObjectRecreationClass& e : *mc_ObjectsToBeCreated) kinds.emplace_back(objectTypeName(e.mObjectType));
  out.field("mc_ObjectsToBeCreated", kinds);
}
