/*
 * Sorts the vehicle's contacts by theme and tag. In the village a new contact goes to
 * villageCollision with the table below; in the city, scenery is dropped, traffic cars are rammed
 * and the rest goes to cityStreetCollision. Continuing contacts feed the contact timer of the
 * touched object's ObjectID, and a "Water" trigger ends the session.
 */
#include "world/CarCollisionHandler.h"

#include "platform/core/Engine.h"
#include "session/GlobalVariables.h"
#include "session/HitFeedback.h"
#include "session/Session.h"
#include "session/VehicleDrivingController.h"
#include "world/ObjectID.h"
#include "world/SmashSteps.h"
#include "world/TrafficCarHit.h"

namespace {

using smash::Case;
using smash::Push;

using smash::kUpForward;

// The vehicle's smashable kinds, in the order they are tested.
const std::array<Case, 12> kCarVillageCases{{
    {.tags = {"CoinBox"},
     .pieceDrag = 0.5f,
     .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = eng::kUp},
     .destroyPieceLater = true},
    {.tags = {"FruitBox"}, .push = {.kind = Push::Reverse, .useHandlerForce = true}},
    {.tags = {"WoodenBox"}},  // breaks and scores, no push
    {.tags = {"Cart", "Wheel", "FruitShop"}, .push = {.kind = Push::Reverse, .amount = 2}},
    {.tags = {"BananaTree"}, .push = {.kind = Push::Reverse, .amount = 5}},
    {.tags = {"Fence"}, .push = {.kind = Push::Reverse, .amount = 5}},
    {.tags = {"Pumpkin"}, .pieceDrag = 0.5f, .push = {.kind = Push::Reverse, .amount = 5}, .heavyTouchedPiece = true},
    {.tags = {"Cabbage", "RedFlower"},
     .pieceDrag = 0.5f,
     .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = eng::kUp}},
    {.tags = {"Grapes"}, .pieceDrag = 0.5f, .push = {.kind = Push::Impulse, .amount = 1.5f, .direction = eng::kUp}},
    {.tags = {"Sunflower"}, .pieceDrag = 0.5f, .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = eng::kUp}},
    {.tags = {"Wood"}, .pieceDrag = 0.2f, .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = kUpForward}},
    {.tags = {"Barrel", "Pot", "WoodenBucket"},
     .pieceDrag = 0.2f,
     .push = {.kind = Push::Impulse, .amount = 1.5f, .direction = eng::kUp}},
}};

// Exact, case-sensitive match: "ground" is lower case while the other two are capitalised. The
// city contacts and the continuing contacts share this filter.
bool ignoredGeometry(const std::string& tag) { return tag == "Untagged" || tag == "Static" || tag == "ground"; }

}  // namespace

void CarCollisionHandler::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* piece = collision.otherObject();
  if (!piece) return;
  if (GlobalVariables::mGameTheme == eGAME_THEME::CITY) {
    CityThemeCollisionHandler(collision);
    return;
  }
  villageCollision(*piece, kCarVillageCases, true);
}

void CarCollisionHandler::CityThemeCollisionHandler(const eng::Collision& collision) {
  eng::GameObject* piece = collision.otherObject();
  // Checked again because this method is public and can be called without passing through
  // onCollisionEnter.
  if (!piece) return;
  const std::string& tag = piece->tag();
  if (ignoredGeometry(tag) || tag == "Vehicles" || tag == "Player") return;
  // Must come before the street handling below, or a traffic car would get the general push of 7
  // instead of being rammed.
  if (tag == "Car") {
    ramTrafficCar(*piece, collision.point);
    return;
  }
  cityStreetCollision(*piece, {.kind = Push::Reverse, .amount = 7}, true);
}

void CarCollisionHandler::ramTrafficCar(eng::GameObject& piece, eng::Vec3 at) {
  // The traffic car's component (CarAIMovementController) is found through its hit interface.
  TrafficCarHit* car = piece.getComponentInParent<TrafficCarHit>();
  // A car that already reports being hit is left alone, so a later bump brings no second ram
  // feedback and does not reach the body step.
  if (!car || car->isCarHit()) return;
  car->OnCarhit();
  HitFeedback::ram(engine(), at);
  // From now on a free body the vehicle can shove around, about as heavy as a small car.
  auto* carComponent = dynamic_cast<eng::Component*>(car);
  // The touched piece may be a child of the car, so the body goes on the object that holds the
  // car's component. The touched piece itself stands in only if the hit interface does not belong
  // to a component.
  eng::GameObject& carObj = carComponent ? carComponent->gameObject() : piece;
  // A body that is already there is kept with its own mass and drag; the wreck values apply just
  // to a newly added one.
  if (!carObj.getComponent<eng::RigidBody>())
    carObj.addComponent<eng::RigidBody>(eng::RigidBodyDef{.mass = kWreckMass, .linearDrag = 0.3f, .angularDrag = 0.5f});
}

void CarCollisionHandler::onCollisionStay(const eng::Collision& collision) {
  eng::GameObject* piece = collision.otherObject();
  // Ground and buildings never carry an identity: left out of the timing early.
  if (!piece || ignoredGeometry(piece->tag())) return;
  // The identity is looked for on the direct parent alone. A piece without a parent, or whose
  // parent has no ObjectID, adds no contact time.
  eng::GameObject* parent = piece->parent();
  if (ObjectID* id = parent ? parent->getComponent<ObjectID>() : nullptr) id->CustomUpdateUpdate();
}

void CarCollisionHandler::onTriggerEnter(const eng::Collision& other) {
  eng::GameObject* q = other.otherObject();
  if (!q || !q->compareTag("Water")) return;
  endSession();
  // The driving controller is looked up on this same object; without one the session still ends.
  if (auto* driving = getComponent<VehicleDrivingController>()) driving->setEnabled(false);
}
