// The animated goat heads: the one on the loading page and its twin on the menu's title. Both drive
// their animator through the integer parameter "IdelNo": 100 shortly after being switched on, 10
// while leaving, 0 once hidden, and a random 0 to 5 for the next idle motion.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Message.h"

/// Sent by events in the heads' clips.
struct GoatHeadAnimationChangeMessage {
  static constexpr const char* name = "GoatHeadAniamtionChange";
};

class GoatHeadAnimationHandlerBase : public eng::Component, public eng::Receiver<GoatHeadAnimationChangeMessage> {
 public:
  eng::Ref<eng::Animator> m_Animator;

  void EnableAnimator();
  void DisableAnimator();
  void GoatHeadAnimationChange();
  void receive(const GoatHeadAnimationChangeMessage&) override { GoatHeadAnimationChange(); }
  void inspect(eng::DumpWriter& out) const override;

 protected:
  virtual void onIdleChanged() {}
  virtual void onEnabledAnimations() {}
  void showRenderers(bool on);
};

/// The menu title's head; `Instance` is the one menu head.
class GoatHeadAnimationHandler : public GoatHeadAnimationHandlerBase {
 public:
  static GoatHeadAnimationHandler* Instance();
  void awake() override;
  void start() override;
  void onDestroy() override;

 protected:
  void onIdleChanged() override;
};

/// The loading page's head: switched on as soon as the page shows.
class GoatHeadAnimationHandlerLoading : public GoatHeadAnimationHandlerBase {
 public:
  void start() override;

 protected:
  void onEnabledAnimations() override;
};
