/*
 * Routes the goat's contacts by theme and tag, and deals with trigger zones itself. Village
 * contacts go to villageCollision with the table below; city contacts are filtered first, and what
 * remains goes to cityStreetCollision with a small upward push. Triggers count only while the
 * session's controller is the character: fail zones and water end the session, and loose bodies
 * start an attack.
 */
#include "world/GoatCollisionController.h"

#include "characters/CharacterController.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "session/GlobalVariables.h"
#include "session/Session.h"
#include "world/SmashSteps.h"

namespace {

using smash::Case;
using smash::Push;

using smash::kUpForward;

// The goat's smashable kinds, in the order they are tested. "WoodenBucket" is among them too: the
// goat breaks it the way the vehicle does and lifts it like a barrel, so a bucket is never a solid
// block the goat bounces off.
const std::array<Case, 12> kGoatVillageCases{{
    {.tags = {"CoinBox"},
     .pieceDrag = 0.5f,
     .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = eng::kUp},
     .destroyPieceLater = true},
    {.tags = {"FruitBox"}, .push = {.kind = Push::Reverse, .useHandlerForce = true}},
    {.tags = {"WoodenBox"},
     .push = {.kind = Push::Impulse, .amount = 2, .direction = eng::kUp, .velocityPart = 1, .dragOnP = 0.5f}},
    {.tags = {"Cart", "Wheel", "FruitShop"}, .push = {.kind = Push::Reverse, .amount = 2}},
    {.tags = {"BananaTree"}, .push = {.kind = Push::Reverse, .amount = 5}},
    {.tags = {"Fence"}, .push = {.kind = Push::Reverse, .amount = 2}},
    {.tags = {"Pumpkin"},
     .pieceDrag = 0.5f,
     .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = kUpForward},
     .heavyTouchedPiece = true},
    {.tags = {"Cabbage", "RedFlower"},
     .pieceDrag = 0.5f,
     .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = eng::kUp}},
    {.tags = {"Grapes"}, .pieceDrag = 0.5f, .push = {.kind = Push::Impulse, .amount = 1.5f, .direction = eng::kUp}},
    {.tags = {"Sunflower"}, .pieceDrag = 0.5f, .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = eng::kUp}},
    {.tags = {"Wood"}, .pieceDrag = 0.1f, .push = {.kind = Push::Reverse, .amount = 10}},
    {.tags = {"Barrel", "Pot", "WoodenBucket"},
     .pieceDrag = 0.2f,
     .push = {.kind = Push::Impulse, .amount = 2.5f, .direction = eng::kUp * 0.5f, .velocityPart = 1}},
}};

// Asked anew at each trigger, so the goat's zones fall silent as soon as another controller takes
// over. The vehicle's handler has its own "Water" test for that time.
bool onFoot() { return Session::controller() == eGAME_CONTROLLER::Character; }

}  // namespace

void GoatCollisionController::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* piece = collision.otherObject();
  if (!piece) return;
  eng::log(" COL >>" + piece->name());
  if (GlobalVariables::mGameTheme == eGAME_THEME::CITY) {
    CityThemeCollisionHandler(collision);
    return;
  }
  // The goat passes its own table and false, where the vehicle's handler passes true.
  villageCollision(*piece, kGoatVillageCases, false);
}

void GoatCollisionController::CityThemeCollisionHandler(const eng::Collision& collision) {
  eng::GameObject* piece = collision.otherObject();
  // This method is public, so it does not rely on the check made in onCollisionEnter.
  if (!piece) return;
  const std::string& tag = piece->tag();
  if (tag == "Untagged" || tag == "Static" || tag == "ground") return;
  if (tag == "Car") {
    eng::log("Car Collided");
    // Returning here keeps a traffic car away from the street handling: the goat's touch is just
    // logged, while ramming belongs to the vehicle.
    return;
  }
  // An upward impulse of 1.5, where the vehicle uses a reverse push of 7 for the same objects.
  cityStreetCollision(*piece, {.kind = Push::Impulse, .amount = 1.5f, .direction = eng::kUp}, false);
}

void GoatCollisionController::onTriggerEnter(const eng::Collision& other) {
  if (!onFoot()) return;
  eng::GameObject* q = other.otherObject();
  if (!q) return;
  const std::string& tag = q->tag();
  if (tag == "LevelFailTrigger" || tag == "Water") {
    CharacterController* goat = CharacterController::Instance();
    if (goat)
      if (eng::Animation* anim = goat->m_Animation.get()) anim->crossFade(goat->Death_Animation);
    // The session ends even when there is no goat instance or no animation to play. The controller
    // is switched off last, after the death animation has been started.
    endSession();
    if (goat) goat->setEnabled(false);
  }
  // A trigger object counts as loose only if it carries a rigid body itself. The two flower tags
  // are left out, so walking into them starts no attack.
  if (q->getComponent<eng::RigidBody>() && tag != "RedFlower" && tag != "Sunflower")
    if (CharacterController* goat = CharacterController::Instance()) goat->Attack1();
}
