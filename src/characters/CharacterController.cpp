#include "characters/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "session/GameManager.h"
#include "session/GlobalVariables.h"
#include "session/Session.h"
#include "session/VehicleDrivingController.h"
#include "ui/SoundHandler.h"

namespace {
eng::InstanceSlot<CharacterController> gCharacterController;

void walkSound(bool on) {
  if (SoundHandler* s = SoundHandler::Instance()) s->PlayGoatWalkSound(on);
}
}  // namespace

CharacterController* CharacterController::Instance() { return gCharacterController.get(); }

bool CharacterController::isPlayerGoat(const eng::GameObject* o) {
  const CharacterController* goat = Instance();
  if (!goat) return false;
  for (; o; o = o->parent())
    if (o == &goat->gameObject()) return true;
  return false;
}

float CharacterController::rollDegrees(eng::Quat q) {
  // eulerFromQuat's roll alone (R = Ry * Rx * Rz, m[col][row]; none at gimbal lock), without the
  // pitch and yaw a frame's upright check does not need.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  if (std::abs(sx) >= 0.9999f) return 0;
  return eng::wrapDegrees(glm::degrees(std::atan2(m[0][1], m[1][1])));
}

void CharacterController::printErrorLog(const std::string& text) { eng::log("Error Log : " + text); }

eng::RigidBody* CharacterController::body() const { return getComponent<eng::RigidBody>(); }

void CharacterController::awake() {
  if (_GoatMat) {
    if (!GoatTextures.empty()) _GoatMat->mainTexture = GoatTextures[0];
    _GoatMat->color = {1, 1, 1, 1};
  }
  eng::setActive(mg_Hat, false);
  eng::setActive(mg_Specs, false);
  eng::setActive(mg_Tie, false);
  gCharacterController.set(this);

  if (!m_Animation) m_Animation = getComponent<eng::Animation>();
  eng::Animation* anim = m_Animation.get();
  if (!anim) {
    printErrorLog("Animation is not avalibale. Add Animation componenet");
    return;
  }
  const std::pair<const std::string*, const char*> checks[] = {
      {&Walk_Animation, "Walk Animation not avaliabe"},
      {&Jump_Animation, "Jump Animation not avaliable"},
      {&Run_Animation, "Run Animation not avaliable"},
      {&TurnLeft_Animation, "turn left Animation not avaliable"},
      {&TurnRight_Animation, "Turn Right Animation not avaliable"},
      {&WalkBack_Animation, "Walk back Animation not avaliable"},
  };
  for (const auto& [clip, message] : checks) {
    if (!anim->clip(*clip)) {
      printErrorLog(message);
      m_Animation.reset();  // a goat missing a clip shows no animation at all
    }
  }
}

void CharacterController::onDestroy() { gCharacterController.clearIf(this); }

void CharacterController::crossFadeTo(const std::string& clip, float speed) {
  eng::Animation* anim = m_Animation.get();
  if (!anim) return;
  anim->crossFade(clip);
  if (eng::AnimationState* s = anim->state(clip)) s->speed = speed;
}

void CharacterController::playAt(const std::string& clip, float speed) {
  eng::Animation* anim = m_Animation.get();
  if (!anim) return;
  anim->play(clip);
  if (eng::AnimationState* s = anim->state(clip)) s->speed = speed;
}

void CharacterController::showDust(bool on) {
  for (const eng::ObjectRef* p : {&Particle1, &Particle2})
    if (eng::GameObject* g = p->get(); g && g->activeSelf() != on) g->setActive(on);
}

void CharacterController::update() { characterMovementControl(); }

void CharacterController::translateWorld(eng::Vec3 delta) {
  // The goat moves by translation, up to 0.7 m a frame when it runs: without a look ahead it
  // would pass through walls and out of the world. Solid scenery ("Static") and the city's traffic
  // cars ("Car") stop it short; smashable pieces, people and animals do not, since the goat must
  // reach them to knock them over (a fruit stall, as tall as the goat, stops it on touching, below).
  // The rays see only what can stop the goat: a slope, a cabbage or a passer-by nearer than a wall
  // must not hide the wall behind it.
  constexpr float kBodyReach = 0.6f;  // from the goat's centre to just past its chest
  const eng::QueryFilter blockers{.ignoreBody = body(), .accept = [](const eng::GameObject& o) {
                                    return o.compareTag("Static") || o.compareTag("Car") || o.compareTag("FruitShop");
                                  }};
  eng::PhysicsWorld* world = engine().system<eng::PhysicsWorld>();
  eng::Vec3 flat(delta.x, 0, delta.z);
  const float length = glm::length(flat);
  if (world && length > 1e-5f) {
    const eng::Vec3 dir = flat / length;
    const eng::Vec3 side = glm::normalize(glm::cross(eng::kUp, dir)) * 0.22f;
    const eng::Vec3 centre = transform().position() + eng::Vec3(0, 0.45f, 0);
    float allowed = length;
    // A whole fruit stall's counter is as tall as the goat's chest: the goat runs into it far
    // enough to hit it (its body box reaches 0.5 m forward) but not into it. That hit breaks it;
    // its parts then have bodies of their own and are debris the goat pushes through.
    constexpr float kTouchReach = 0.45f;
    for (const eng::Vec3& origin : {centre, centre + side, centre - side}) {
      eng::RaycastHit hit;
      if (!world->raycast(origin, dir, length + kBodyReach, &hit, blockers) || !hit.object) continue;
      if (hit.object->compareTag("Static") || hit.object->compareTag("Car"))
        allowed = std::min(allowed, std::max(0.0f, hit.distance - kBodyReach));
      else if (hit.object->compareTag("FruitShop") && !hit.body)
        allowed = std::min(allowed, std::max(0.0f, hit.distance - kTouchReach));
    }
    delta *= allowed / length;
    if (allowed > 1e-5f && !onGroundAfter(*world, delta)) delta = eng::Vec3(0);
  }
  transform().translate(delta, eng::Space::World);
}

bool CharacterController::onGroundAfter(eng::PhysicsWorld& world, eng::Vec3& delta) {
  // Moved sideways into a rising slope the goat's box would end inside the hill, and within a few
  // frames of a run wholly below its surface: it then fell through the ground and ran on under
  // it, under the boundary walls and out of the world. So the step ends on the ground it reaches:
  // a rise of up to a kerb plus kMaxClimb per metre lifts the goat onto it, a steeper one stops it
  // as a wall does. Only the ground counts; props and scenery are the look ahead's and physics'.
  constexpr float kStepUp = 0.3f;    // metres, whatever the step's length
  constexpr float kMaxClimb = 1.5f;  // metres of rise per metre moved: slopes up to about 56 degrees
  constexpr float kProbe = 3.0f;     // the ray starts this high above the goat's feet
  const eng::QueryFilter groundOnly{.ignoreBody = body(),
                                    .accept = [](const eng::GameObject& o) { return o.compareTag("ground"); },
                                    .asOfLastStep = true};
  const eng::Vec3 feet = transform().position();
  const eng::Vec3 end = feet + delta;
  eng::RaycastHit ground;
  if (!world.raycast(end + eng::Vec3(0, kProbe, 0), {0, -1, 0}, kProbe, &ground, groundOnly))
    return true;  // level, or the ground falls away
  const float rise = ground.point.y - end.y;
  if (rise <= 0) return true;
  const float moved = glm::length(eng::Vec2(delta.x, delta.z));
  if (rise > kStepUp + kMaxClimb * moved) return false;
  delta.y += rise;
  if (eng::RigidBody* rb = body()) {
    const eng::Vec3 v = rb->velocity();
    if (v.y < 0) rb->setVelocity({v.x, 0, v.z});  // standing on what it was lifted onto
  }
  return true;
}

void CharacterController::characterMovementControl() {
  const eGAME_CONTROLLER controller = Session::controller();
  if (controller != eGAME_CONTROLLER::Character) {
    if (Session::state() == eGAME_STATE::PlayState || mb_CarDriving) {
      showDust(false);
    } else if (!mb_Idle) {
      mb_ForwardMovement = mb_BackwardMovement = mb_LeftMovement = mb_RightMovement = false;
      CheckForIdleAnimation();
    }
    return;
  }

  // Upright correction: a roll beyond 5 degrees snaps back, clearing the pitch too.
  if (roll_.get(transform().rotation(), rollDegrees) > 5)
    transform().setEulerAngles({0, transform().eulerAngles().y, 0});

  eng::Input& in = engine().input();
  v = in.axis(eng::StandardAxis::Vertical);
  h = in.axis(eng::StandardAxis::Horizontal);
  isJumpButton = in.buttonDown(eng::StandardButton::Jump);
  mv_MoveDirection = transform().forward() * v * mf_MovementSpeed;

  if (v > 0.1f || in.keyHeld(eng::Key::Up) || in.keyHeld(eng::Key::W)) {
    moveForward();
  } else {
    showDust(false);
    mb_ForwardMovement = false;
  }
  if (v < -0.1f)
    moveBackward();
  else
    mb_BackwardMovement = false;
  if (h > 0.2f)
    MoveRight();
  else
    mb_RightMovement = false;
  if (h < -0.2f)
    MoveLeft();
  else
    mb_LeftMovement = false;

  if (isJumpButton) {
    GameManager* g = GameManager::Instance();
    const bool tutorialDone = Session::tutorialComplete();
    if (tutorialDone || (g && g->tCount == 5)) Jump();
  }
  CheckForIdleAnimation();
}

void CharacterController::moveForward() {
  mb_ForwardMovement = true;
  GlobalVariables::g_bIsMoveBack = true;
  if (mb_IsAttack) return;
  const float S = mf_MovementSpeed;
  const float dt = engine().time().deltaTime;
  if (v < 0.35f) {
    translateWorld(mv_MoveDirection * (S / 5) * dt);
    if (!mb_Jumping) {
      walkSound(true);
      crossFadeTo(Walk_Animation, mf_Walk_AnimationSpeed);
      mCharacterState = eCHARACTER_STATE::Walking;
    }
  } else {
    translateWorld(mv_MoveDirection * (S / 3) * dt * 5.0f);
    if (!mb_Jumping) {
      walkSound(true);
      crossFadeTo(Run_Animation, mf_Run_AnimationSpeed);
      mCharacterState = eCHARACTER_STATE::Running;
      showDust(true);
    }
  }
}

void CharacterController::moveBackward() {
  mb_BackwardMovement = true;
  GlobalVariables::g_bIsMoveBack = false;
  translateWorld(mv_MoveDirection * (mf_MovementSpeed / 5) * engine().time().deltaTime);
  if (!mb_Jumping) {
    walkSound(true);
    crossFadeTo(WalkBack_Animation, mf_WalkBack_AnimationSpeed);
    mCharacterState = eCHARACTER_STATE::Walking;
  }
}

void CharacterController::MoveRight() {
  mb_RightMovement = true;
  mf_RotateSpeed = 40;
  transform().rotate({0, mf_RotateSpeed * engine().time().deltaTime, 0});
}

void CharacterController::MoveLeft() {
  mb_LeftMovement = true;
  mf_RotateSpeed = 40;
  transform().rotate({0, -mf_RotateSpeed * engine().time().deltaTime, 0});
}

void CharacterController::Jump() {
  if (mb_Jumping || mb_BackwardMovement) return;
  mb_Jumping = true;
  if (eng::RigidBody* rb = body()) rb->addForce({0, mf_Jumpforce, 0}, eng::ForceMode::Impulse);
  crossFadeTo(Jump_Animation, mf_Jump_AnimationSpeed);
  startRoutine(ResetJump(0.5f));
}

eng::Routine CharacterController::ResetJump(float seconds) {
  co_await eng::wait(seconds);
  mb_Jumping = false;
  // The jump clip plays once and took the place of whatever showed. A goat that jumped from a
  // standstill is still marked idle, so without this nothing would play again until it moved: the
  // next idle check draws an idle clip (moving on, the walk or run takes over as usual).
  mb_Idle = false;
}

void CharacterController::Attack1() {
  if (mb_IsAttack || mb_Jumping) return;
  mb_IsAttack = true;
  crossFadeTo(Attack1_Animation, mf_Attack1_AnimationSpeed);
  startRoutine(disableAttack(0.1f));
}

eng::Routine CharacterController::disableAttack(float seconds) {
  co_await eng::wait(seconds);
  mb_IsAttack = false;
}

void CharacterController::CheckForIdleAnimation() {
  if (mb_ForwardMovement || mb_BackwardMovement || mb_LeftMovement || mb_RightMovement) {
    mb_Idle = false;
    return;
  }
  if (mb_Idle) return;
  GlobalVariables::g_bIsMoveBack = true;
  const int choice = engine().random().range(0, 4);
  const std::string* clips[] = {&Idle1_Animation, &Idle2_Animation, &Idle3_Animation, &Surprised_Animation};
  const float speeds[] = {mf_Idle1_AnimationSpeed, mf_Idle2_AnimationSpeed, mf_Idle3_AnimationSpeed,
                          mf_Surprised_AnimationSpeed};
  mb_Idle = true;
  walkSound(false);
  crossFadeTo(*clips[choice], speeds[choice]);
  mCharacterState = eCHARACTER_STATE::Idle;
}

void CharacterController::DisableCollider() {
  for (const auto& c : mc_Colliders)
    if (eng::Collider* col = c.get()) col->setEnabled(false);
}

void CharacterController::SetRigidBody(bool isKinematic) {
  if (eng::RigidBody* rb = body()) {
    rb->setKinematic(isKinematic);
    rb->setUseGravity(!isKinematic);
  }
  for (const auto& c : mc_Colliders)
    if (eng::Collider* col = c.get()) col->setEnabled(!isKinematic);
}

void CharacterController::EnableCarDrivingAnimation() {
  GlobalVariables::g_bIsMoveBack = false;
  mb_Jumping = mb_Idle = false;
  mb_ForwardMovement = mb_BackwardMovement = mb_LeftMovement = mb_RightMovement = false;
  if (eng::RigidBody* rb = body()) rb->setKinematic(true);
  mb_CarDriving = true;

  // Outfit by the goat chosen in the menu: skin index and the accessories shown.
  struct Outfit {
    int skin;  // -1: unchanged
    bool hat, specs, tie;
  };
  static const Outfit outfits[] = {
      {-1, false, false, false},  // 0 or any other value
      {1, true, false, true},     // 1: hat, tie
      {1, true, true, false},     // 2: specs, hat
      {-1, false, true, true},    // 3: specs, tie
      {1, true, false, false},    // 4: hat
      {-1, false, true, true},    // 5: specs, tie
  };
  const int goat = GlobalVariables::g_iCurrentGoatSelected;
  const Outfit& o = outfits[goat >= 1 && goat <= 5 ? goat : 0];
  if (o.skin >= 0 && _GoatMat && o.skin < static_cast<int>(GoatTextures.size()))
    _GoatMat->mainTexture = GoatTextures[o.skin];
  eng::setActive(mg_Hat, o.hat);
  eng::setActive(mg_Specs, o.specs);
  eng::setActive(mg_Tie, o.tie);

  const bool car = Session::controller() == eGAME_CONTROLLER::Car;
  walkSound(false);
  if (car)
    playAt(CarDriving_Animation, mf_CarDriving_AnimationSpeed);
  else
    playAt(BikeDriving_Animation, mf_BikeDriving_AnimationSpeed);
  SetRigidBody(true);

  if (Session::inGameplay()) {
    eng::GameObject* vehicle = Session::vehicle(car ? eGAME_CONTROLLER::Car : eGAME_CONTROLLER::Bike);
    auto* driving = vehicle ? vehicle->getComponent<VehicleDrivingController>() : nullptr;
    if (eng::GameObject* seat = driving ? driving->GoatSitPos.get() : nullptr)
      transform().setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
  }
}

void CharacterController::DisableCarDrivingAnimation() {
  if (_GoatMat && !GoatTextures.empty()) _GoatMat->mainTexture = GoatTextures[0];
  eng::setActive(mg_Hat, false);
  eng::setActive(mg_Specs, false);
  eng::setActive(mg_Tie, false);
  if (eng::RigidBody* rb = body()) rb->setKinematic(false);
  mb_CarDriving = false;
  SetRigidBody(false);
  CheckForIdleAnimation();
  if (eng::GameObject* vehicle = Session::vehicle(Session::controller()))
    transform().setPosition(setDownSpot(*vehicle));
}

eng::Vec3 CharacterController::setDownSpot(const eng::GameObject& vehicle) const {
  // 10 units towards world +Z, whichever way the vehicle faces. Where that spot lies inside a
  // building, over no ground (a car down the construction pit) or in water or a fail zone (a car
  // stopped just south of the fountain), the goat would be stuck in a wall, drop out of the world
  // or lose the session for stepping out: then the first clear spot 10 units towards -Z, +X or -X
  // is taken instead. When none is clear either (a car down the construction pit), the +Z spot
  // stands: a spot on or by the vehicle would board it again with the very tap that left it.
  const eng::Vec3 at = vehicle.transform().position();
  eng::PhysicsWorld* world = engine().system<eng::PhysicsWorld>();
  if (!world) return at + eng::Vec3(0, 0, 10);
  const eng::RigidBody* vehicleBody = vehicle.getComponent<eng::RigidBody>();
  auto clear = [&](eng::Vec3 spot) {
    std::vector<eng::Collider*> inside;
    world->overlapSphere(spot + eng::Vec3(0, 0.6f, 0), 0.45f, inside, {.hitTriggers = true, .ignoreBody = vehicleBody});
    for (eng::Collider* c : inside) {
      const eng::GameObject& o = c->gameObject();
      if (o.compareTag("Static") || o.compareTag("Water") || o.compareTag("LevelFailTrigger") || o.compareTag("Car"))
        return false;
    }
    eng::RaycastHit ground;
    return world->raycast(spot + eng::Vec3(0, 1.5f, 0), {0, -1, 0}, 3, &ground, {.ignoreBody = vehicleBody});
  };
  for (const eng::Vec3& offset : {eng::Vec3(0, 0, 10), eng::Vec3(0, 0, -10), eng::Vec3(10, 0, 0), eng::Vec3(-10, 0, 0)})
    if (clear(at + offset)) return at + offset;
  return at + eng::Vec3(0, 0, 10);
}

void CharacterController::inspect(eng::DumpWriter& out) const {
  out.fields(*this, inspected);
  const eng::Animation* a = m_Animation.get();
  out.field("clip", a ? std::string(a->currentClip()) : std::string());
  out.field("mg_Hat", mg_Hat);
  out.field("hatShown", mg_Hat.get() && mg_Hat->activeSelf());
  out.field("specsShown", mg_Specs.get() && mg_Specs->activeSelf());
  out.field("tieShown", mg_Tie.get() && mg_Tie->activeSelf());
}
