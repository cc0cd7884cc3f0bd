// A goat standing in the menu yard: it plays a random run of idle motions, and the goat on display
// walks a loop of its yard now and then.
#pragma once

#include <string>

#include "platform/anim/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

class MenuGoatManager : public eng::Component {
 public:
  std::string idleAnimation1 = "Idle1", idleAnimation2 = "Idle2", eatAnimation = "IdleEat", roarAnimation = "Roar",
              walkAnimation = "Walk";
  float mf_Idle1Speed = 1, mf_Idle2Speed = 1, mf_EatSpeed = 1, mf_RoarSpeed = 1, mf_GoatWalkSpeed = 1;
  eng::Ref<eng::Animation> m_Animation;
  int mi_GoatID = 1;
  eng::MaterialPtr _mat;
  eng::TexturePtr _tex;
  int mf_TotalAnimationCount = 0;
  int mf_CompletedAnimationCount = 0;
  /// The clip chosen last ("" before the first choice).
  std::string mCurrentClip;
  bool mb_Walking = false;

  void start() override;
  void onDisable() override;
  void chooseNextMotion();
  void animationCallback();

  static constexpr std::tuple inspected{
      eng::field("mi_GoatID", &MenuGoatManager::mi_GoatID), eng::field("clip", &MenuGoatManager::mCurrentClip),
      eng::field("mf_TotalAniamtionCount", &MenuGoatManager::mf_TotalAnimationCount),
      eng::field("mf_CompletedAniamtionCount", &MenuGoatManager::mf_CompletedAnimationCount),
      eng::field("walking", &MenuGoatManager::mb_Walking)};

 private:
  eng::Routine waitForClip(float seconds);
  void walk();
  eng::RoutineId wait_ = 0;
};
