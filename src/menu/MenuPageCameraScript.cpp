#include "menu/MenuPageCameraScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"

namespace tw = eng::tween;

const char* pageName(eCURRENTPAGE page) {
  switch (page) {
    case eCURRENTPAGE::Menu:
      return "Menu";
    case eCURRENTPAGE::GoatSelection:
      return "GoatSelection";
    case eCURRENTPAGE::Theme:
      return "Theme";
    case eCURRENTPAGE::Mode:
      return "Mode";
    case eCURRENTPAGE::Settings:
      return "Settings";
    case eCURRENTPAGE::None:
      break;
  }
  return "None";
}

// Turns the direction along the arc and blends the length separately. Halfway from (90, 0, 0) to
// (0, 180, 0) the length is 135 and the direction lies at 45 degrees, which gives about (95.5,
// 95.5, 0).
eng::Vec3 slerpVector(eng::Vec3 a, eng::Vec3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = glm::length(a), lb = glm::length(b);
  // A vector of almost no length has no direction to turn, and dividing by its length would fail,
  // so the blend is linear.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const eng::Vec3 ua = a / la, ub = b / lb;
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const float cosine = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  const float length = la + (lb - la) * t;
  // For nearly parallel vectors the sine used as divisor below is close to zero, and a straight
  // blend gives practically the same result.
  if (angle < 1e-4f) return (a + (b - a) * t);
  eng::Vec3 dir;
  if (std::sin(angle) < 1e-4f) {
    dir = glm::normalize(ua + (ub - ua) * t);  // opposite directions: no unique arc
  } else {
    const float s = std::sin(angle);
    dir = ua * (std::sin((1 - t) * angle) / s) + ub * (std::sin(t * angle) / s);
  }
  return dir * length;
}

namespace {
// Returns the angle equal to `to` modulo 360 that lies within half a turn of `from`. From 350 to
// 10 the difference is -340, which becomes 20, so the result is 370 and the camera turns 20
// degrees instead of going back 340.
float nearestAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d;
}
}  // namespace

MenuPageCameraScript* MenuPageCameraScript::Instance() { return eng::lazyInstance<MenuPageCameraScript>(); }

void MenuPageCameraScript::placeAt(const eng::GameObject& anchor) {
  transform().setPositionAndRotation(anchor.transform().position(), anchor.transform().rotation());
  // Keeps the stored angles in step with the placement, so that a later turn starts from here.
  angles_ = anchor.transform().eulerAngles();
}

void MenuPageCameraScript::RequestToCameraMovement() {
  GlobalVariables::g_bIsAnimationAvailable = false;
  if (PlayerPrefs::GetInt(PrefKeys::ISGameStart_Camera) != 0) {
    if (eng::GameObject* a = mg_MenuPos.get()) placeAt(*a);
    return;
  }
  flight_ = tw::moveAlongPath(gameObject(), "InitialEntryAnimation", {.faceAlong = true}, {.time = 15});
  PlayerPrefs::SetInt(PrefKeys::ISGameStart_Camera, 1);
}

bool MenuPageCameraScript::isOpeningFlight() const { return flight_ != 0 && tw::isRunning(flight_); }

void MenuPageCameraScript::stopOpeningFlight() {
  if (flight_ != 0) tw::stop(flight_);
  flight_ = 0;
}

void MenuPageCameraScript::rotateCameraBasedOnButtonClick(eng::Vec3 rotation, eCURRENTPAGE page) {
  // A second request for the page the camera is already turning to (a back key pressed again, or
  // the settings close tapped again, while the page leaves) keeps the turn under way; taking the
  // step again would leave the camera facing a page further round for the rest of the run.
  const bool cutFlight = isOpeningFlight();
  if (mb_Update && page == mNextPage && !cutFlight) return;
  mNextPage = page;
  if (!mb_Update || cutFlight) {
    // Until the first turn the angles are whatever the flight or placement left.
    const eng::Vec3 now = transform().eulerAngles();
    for (int i = 0; i < 3; ++i) angles_[i] = nearestAngle(angles_[i], now[i]);
  }
  // Each turn steps on from where the last one is heading, not from the angles reached so far:
  // a page left before the camera has finished turning to it would otherwise leave every later
  // page a few degrees further off.
  eng::Vec3 from = mb_Update ? _newAngle : angles_;
  // A page chosen during the opening flight (the buttons show early in it) steps on from where the
  // flight was going, the menu's place, rather than from the height and slant it had reached: the
  // turn and the glide bring the camera down to the pages' usual view.
  float height = transform().position().y;
  const eng::GameObject* menuAnchor = mg_MenuPos.get();
  if (cutFlight && menuAnchor) {
    const eng::Vec3 e = menuAnchor->transform().eulerAngles();
    for (int i = 0; i < 3; ++i) from[i] = nearestAngle(angles_[i], e[i]);
    height = menuAnchor->transform().position().y;
  }
  mb_Update = true;
  _newAngle = from + rotation;
  tw::stop(gameObject());
  flight_ = goatFlight_ = 0;
  const eng::GameObject* anchor = nullptr;
  switch (page) {
    case eCURRENTPAGE::Menu:
      anchor = mg_MenuPos.get();
      break;
    case eCURRENTPAGE::Settings:
      anchor = mg_SettingsPos.get();
      break;
    case eCURRENTPAGE::Theme:
      anchor = mg_ThemePos.get();
      break;
    case eCURRENTPAGE::Mode:
      anchor = mg_ModePos.get();
      break;
    case eCURRENTPAGE::GoatSelection:
      anchor = mg_GoatSelectionStartPos.get();
      break;
    case eCURRENTPAGE::None:
      break;
  }
  if (!anchor) return;
  const eng::Vec3 a = anchor->transform().position();
  if (page == eCURRENTPAGE::GoatSelection) {
    _newPos = a;
    const eng::Vec3 e = anchor->transform().eulerAngles();
    for (int i = 0; i < 3; ++i) _newAngle[i] = nearestAngle(angles_[i], e[i]);
  } else {
    _newPos = {a.x, height, a.z};
  }
  tw::moveTo(gameObject(), _newPos, {.time = 2.5f, .ease = tw::Ease::easeOutQuart});
}

void MenuPageCameraScript::moveCameraOnGoatChange(int previous, int next) {
  if (next == previous) return;
  const bool forward = next > previous;
  const std::string path = "CameraFocusOnGoat" + std::to_string(forward ? next : previous);
  eng::Ref<MenuPageCameraScript> self(this);
  goatFlight_ = tw::moveAlongPath(gameObject(), path, {.reversed = !forward},
                                  {.time = 3.5f,
                                   .ease = tw::Ease::easeOutSine,
                                   .onComplete =
                                       [self] {
                                         if (auto* s = self.get()) s->EnableTouchAfterAnimation();
                                       },
                                   .completeOwner = gameObject()});
}

void MenuPageCameraScript::EnableTouchAfterAnimation() { GlobalVariables::g_bIsAnimationAvailable = false; }

void MenuPageCameraScript::update() {
  if (!mb_Update) return;
  // The frame time is the fraction of the remaining turn, so the camera starts fast and settles
  // slowly. At 60 frames per second each frame covers about 1/60 of what is left.
  angles_ = slerpVector(angles_, _newAngle, engine().time().deltaTime);
  transform().setEulerAngles(angles_);
}

void MenuPageCameraScript::inspect(eng::DumpWriter& out) const {
  out.field("mNextPage", pageName(mNextPage));
  out.fields(*this, inspected);
}

std::span<const eng::Binding<MenuPageCameraScript>> MenuPageCameraScript::elements() {
  using H = MenuPageCameraScript;
  static const eng::Binding<H> table[] = {{"MenuPos", &H::mg_MenuPos},
                                          {"SettingsPos", &H::mg_SettingsPos},
                                          {"ThemePos", &H::mg_ThemePos},
                                          {"ModePos", &H::mg_ModePos},
                                          {"GoatSelectionStartPos", &H::mg_GoatSelectionStartPos}};
  return table;
}
