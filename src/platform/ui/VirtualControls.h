// On-screen controls that feed the virtual input: a joystick that drives two named axes and a button
// that drives a named virtual button. Each sits on an object with a ScreenImage (the touch area) and
// follows one finger from the moment it lands inside the area until it lifts. Values reach the game
// from the next frame's input latch, like every other device.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

namespace eng::ui {

class OnScreenJoystick : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  ObjectRef knob;            ///< moved with the finger, in screen fractions, when set
  float radius = 0;          ///< pixels of travel for a full value; 0: half the image's smaller side
  float touchMargin = 1.4f;  ///< the area accepting a first touch, as a multiple of the image

  Vec2 value() const { return value_; }
  int finger() const { return finger_; }

  void update() override;
  void onDisable() override;

  static constexpr std::tuple inspected{field("value", &OnScreenJoystick::value),
                                        field("finger", &OnScreenJoystick::finger)};

 private:
  void release();
  int finger_ = -1;
  Vec2 value_{0};
  Vec3 knobRest_{0};
  bool knobRestTaken_ = false;
};

class OnScreenButton : public Component {
 public:
  std::string buttonName = "Jump";

  bool held() const { return finger_ >= 0; }

  void update() override;
  void onDisable() override;

  static constexpr std::tuple inspected{field("buttonName", &OnScreenButton::buttonName),
                                        field("held", &OnScreenButton::held)};

 private:
  int finger_ = -1;
};

}  // namespace eng::ui
