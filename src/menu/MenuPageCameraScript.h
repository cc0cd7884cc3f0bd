// The menu camera: an opening flight along "InitialEntryAnimation" on the first menu of an
// application run, a turn and a 2.5 s glide to an anchor on every page change, and a flight along
// "CameraFocusOnGoat<N>" between neighbouring goats on the goat page.
#pragma once

#include <span>

#include "menu/MenuPage.h"
#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

class MenuPageCameraScript : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<MenuPageCameraScript>> elements();
  static MenuPageCameraScript* Instance();

  eng::ObjectRef mg_MenuPos, mg_SettingsPos, mg_ThemePos, mg_ModePos;  ///< only x and z are used
  eng::ObjectRef mg_GoatSelectionStartPos;                             ///< position and rotation
  eCURRENTPAGE mNextPage = eCURRENTPAGE::Menu;
  bool mb_Update = false;
  eng::Vec3 _newAngle{0};
  eng::Vec3 _newPos{0};

  void RequestToCameraMovement();
  void rotateCameraBasedOnButtonClick(eng::Vec3 rotation, eCURRENTPAGE page);
  void moveCameraOnGoatChange(int previous, int next);
  void EnableTouchAfterAnimation();
  /// The opening flight is still running.
  bool isOpeningFlight() const;
  /// Ends the opening flight where it is (the intro skip then places the camera).
  void stopOpeningFlight();
  /// Puts the camera at an anchor's position and rotation at once.
  void placeAt(const eng::GameObject& anchor);

  void update() override;
  void inspect(eng::DumpWriter& out) const override;

  static constexpr std::tuple inspected{eng::field("mb_Update", &MenuPageCameraScript::mb_Update),
                                        eng::field("_newAngle", &MenuPageCameraScript::_newAngle),
                                        eng::field("_newPos", &MenuPageCameraScript::_newPos),
                                        eng::field("openingFlight", &MenuPageCameraScript::isOpeningFlight)};

 private:
  // The camera's Euler angles kept as plain numbers, so a turn never jumps where the angles of the
  // rotation would wrap; the target is chosen within half a turn of them on each axis.
  eng::Vec3 angles_{0};
  eng::tween::TweenId flight_ = 0;
  eng::tween::TweenId goatFlight_ = 0;
};

/// Spherical interpolation of two vectors: the direction turns by the fraction `t` of the angle
/// between them and the length goes linearly.
eng::Vec3 slerpVector(eng::Vec3 a, eng::Vec3 b, float t);
