// The player's goat: moves by translation from the joystick axes, turns, jumps with one impulse,
// head-butts, shows the clip for what it does, and becomes a seated passenger in a vehicle.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/LastAnswer.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "session/GlobalVariables.h"

namespace eng {
class Animation;
class Collider;
class Material;
class PhysicsWorld;
class RigidBody;
}  // namespace eng

enum class eCHARACTER_STATE : int {
  Idle = 0,
  Walking = 1,
  Trotting = 2,
  Running = 3,
  Attack1 = 4,
  Attack2 = 5,
  Jump = 6
};

class CharacterController : public eng::Component {
 public:
  /// The goat of the scene; registered when created.
  static CharacterController* Instance();
  /// Whether `o` is the player's goat or one of its parts (its body collider, its head trigger):
  /// known by its controller, not by a name that sheep, rival goats and props share.
  static bool isPlayerGoat(const eng::GameObject* o);
  /// The roll of `eulerFromQuat(q)` (degrees, 0 to 360), worked out on its own.
  static float rollDegrees(eng::Quat q);

  // Clip names in the goat's animation player, and their playback speeds.
  std::string Idle1_Animation = "Idle1", Idle2_Animation = "Idle2", Idle3_Animation = "Idle3",
              IdleEat_Animation = "IdleEat", Attack1_Animation = "Attack1", Attack2_Animation = "Attack2",
              ButtHitting_Animation = "ButtHitting", Death_Animation = "Death", Walk_Animation = "Walk",
              WalkBack_Animation = "WalkBack", Run_Animation = "Run", Roar_Animation = "Roar",
              Surprised_Animation = "Surprised", Jump_Animation = "Jump", TurnLeft_Animation = "TurnLeft",
              TurnRight_Animation = "TurnRight", Stand_Animation = "Stand", CarDriving_Animation = "CarDriving",
              BikeDriving_Animation = "BikeDriving";
  float mf_Idle1_AnimationSpeed = 1, mf_Idle2_AnimationSpeed = 1, mf_Idle3_AnimationSpeed = 1,
        mf_IdleEat_AnimationSpeed = 1, mf_Attack1_AnimationSpeed = 1.5f, mf_Attack2_AnimationSpeed = 1,
        mf_ButtHitting_AnimationSpeed = 1, mf_Death_AnimationSpeed = 1, mf_Walk_AnimationSpeed = 1,
        mf_WalkBack_AnimationSpeed = 1.45f, mf_Run_AnimationSpeed = 1.25f, mf_Roar_AnimationSpeed = 1,
        mf_Surprised_AnimationSpeed = 1, mf_Jump_AnimationSpeed = 1.1f, mf_TurnLeft_AnimationSpeed = 1,
        mf_TurnRight_AnimationSpeed = 1, mf_Stand_AnimationSpeed = 1, mf_CarDriving_AnimationSpeed = 0.4f,
        mf_BikeDriving_AnimationSpeed = 0.4f;

  std::vector<eng::Ref<eng::Collider>> mc_Colliders;
  eng::Ref<eng::Animation> m_Animation;
  eng::ObjectRef Particle1, Particle2;
  std::vector<eng::TexturePtr> GoatTextures;  ///< 0 normal skin, 1 alternative skin
  std::shared_ptr<eng::Material> _GoatMat;
  eng::ObjectRef mg_Hat, mg_Specs, mg_Tie;
  eCHARACTER_STATE mCharacterState = eCHARACTER_STATE::Idle;
  float mf_MovementSpeed = 5;
  float mf_Jumpforce = 500;
  float mf_RotateSpeed = 40;
  eng::Vec3 mv_MoveDirection{0};
  float v = 0, h = 0;
  bool isJumpButton = false;
  bool mb_ForwardMovement = false, mb_BackwardMovement = false, mb_LeftMovement = false, mb_RightMovement = false;
  bool mb_Jumping = false;
  bool mb_IsAttack = false;
  bool mb_Idle = true;
  bool mb_CarDriving = false;

  void Jump();
  void DisableCollider();
  void EnableCarDrivingAnimation();
  void DisableCarDrivingAnimation();
  void Attack1();
  void SetRigidBody(bool isKinematic);
  void printErrorLog(const std::string& text);

  void characterMovementControl();
  void moveForward();
  void moveBackward();
  void MoveRight();
  void MoveLeft();
  void CheckForIdleAnimation();
  eng::Routine ResetJump(float seconds);
  eng::Routine disableAttack(float seconds);

  void awake() override;
  void update() override;
  void onDestroy() override;
  void inspect(eng::DumpWriter& out) const override;

  static constexpr std::tuple inspected{eng::field("mCharacterState", &CharacterController::mCharacterState),
                                        eng::field("v", &CharacterController::v),
                                        eng::field("h", &CharacterController::h),
                                        eng::field("mb_ForwardMovement", &CharacterController::mb_ForwardMovement),
                                        eng::field("mb_BackwardMovement", &CharacterController::mb_BackwardMovement),
                                        eng::field("mb_LeftMovement", &CharacterController::mb_LeftMovement),
                                        eng::field("mb_RightMovement", &CharacterController::mb_RightMovement),
                                        eng::field("mb_Jumping", &CharacterController::mb_Jumping),
                                        eng::field("mb_IsAttack", &CharacterController::mb_IsAttack),
                                        eng::field("mb_Idle", &CharacterController::mb_Idle),
                                        eng::field("mb_CarDriving", &CharacterController::mb_CarDriving),
                                        eng::field("mf_MovementSpeed", &CharacterController::mf_MovementSpeed),
                                        eng::field("mf_Jumpforce", &CharacterController::mf_Jumpforce),
                                        eng::field("g_bIsMoveBack", &GlobalVariables::g_bIsMoveBack)};

 private:
  void translateWorld(eng::Vec3 delta);
  /// Sets the end of the step `delta` on the ground it reaches; false when that is too steep to climb.
  bool onGroundAfter(eng::PhysicsWorld& world, eng::Vec3& delta);
  void crossFadeTo(const std::string& clip, float speed);
  void playAt(const std::string& clip, float speed);
  void showDust(bool on);
  eng::RigidBody* body() const;
  /// Where the goat is set down on leaving the vehicle at `vehicleAt`.
  eng::Vec3 setDownSpot(const eng::GameObject& vehicle) const;

  eng::LastAnswer<eng::Quat, float> roll_;  // the upright check's, for the goat's last rotation
};
