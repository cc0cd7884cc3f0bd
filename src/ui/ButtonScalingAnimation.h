// The press feedback of every tappable button: it swells slightly and shrinks back within 0.15 s.
// The notifying variant then sends "ButtonClickAnimationComplete" to the object that asked, so a
// controller acts on a tap only after the feedback has been seen.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

struct ButtonClickAnimationCompleteMessage {
  static constexpr const char* name = "ButtonClickAnimationComplete";
};

class ButtonScalingAnimation : public eng::Component {
 public:
  eng::Vec3 scaleValue{0};      ///< rest scale, taken at creation
  eng::Vec3 newScaleValue{0};   ///< swollen scale
  eng::ObjectRef ParentObject;  ///< notified when the pop ends (notifying variant)

  /// Pop, then notify `ParentObj`.
  void OnButtonClick(eng::GameObject& ParentObj);
  /// Pop only.
  void OnButtonClick();
  void OnAnimationCompleteCallBack();

  void awake() override;

  static constexpr std::tuple inspected{eng::field("scaleValue", &ButtonScalingAnimation::scaleValue),
                                        eng::field("newScaleValue", &ButtonScalingAnimation::newScaleValue),
                                        eng::field("ParentObject", &ButtonScalingAnimation::ParentObject)};

 private:
  void pop(bool notify);
};
