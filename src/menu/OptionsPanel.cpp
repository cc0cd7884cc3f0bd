/*
 * Turns taps on the settings page into stored options and redraws the page from what is stored. On
 * a press, update passes one position to InputHandler, which looks for the button under it. A
 * changed option goes into GameOptions before Refresh reads everything back, so the panel keeps no
 * copy that could drift from the stored values. Rows are tied to options by their name strings,
 * which get, set and percent compare.
 */
#include "menu/OptionsPanel.h"

#include <cmath>

#include "menu/GoatMenuHandler.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GameOptions.h"
#include "session/GlobalVariables.h"
#include "ui/ButtonScalingAnimation.h"
#include "ui/FpsCounter.h"
#include "ui/SoundHandler.h"

using eng::GameObject;
using eng::ObjectRef;

namespace {
// An unset or hidden button, or one without a ScreenImage, counts as not hit, so callers need no
// checks of their own.
bool buttonHit(const ObjectRef& button, eng::Vec2 p) {
  GameObject* b = button.get();
  if (!b || !b->activeInHierarchy()) return false;
  auto* img = b->getComponent<eng::ui::ScreenImage>();
  return img && img->screenRect().contains(p);
}
// The component stays on the button after the first press and is reused; adding one per tap would
// pile them up.
void pop(const ObjectRef& button) {
  GameObject* b = button.get();
  if (!b) return;
  auto* p = b->getComponent<ButtonScalingAnimation>();
  if (!p) p = &b->addComponent<ButtonScalingAnimation>();
  p->OnButtonClick();
}
// A toggle's state: 0 off, 1 on, 2 automatic (the quality only: 0 low, 1 high).
enum State { kOff, kOn, kAuto };
// An unknown name reads as off and set ignores it, so a misspelt row stays off however often it is
// tapped.
State get(const std::string& name) {
  auto of = [](bool on) { return on ? kOn : kOff; };
  if (name == "cameraShake") return of(GameOptions::cameraShake());
  if (name == "showFps") return of(GameOptions::showFps());
  if (name == "quality") {
    const GameOptions::Quality q = GameOptions::quality();
    return q == GameOptions::Quality::Auto ? kAuto : of(q == GameOptions::Quality::High);
  }
  if (name == "invertCamera") return of(GameOptions::invertCamera());
  return kOff;
}
void set(const std::string& name, State s) {
  // kAuto counts as on here, which is why the quality branch has to test for kAuto before it looks
  // at this flag.
  const bool on = s != kOff;
  if (name == "cameraShake")
    GameOptions::setCameraShake(on);
  else if (name == "showFps")
    GameOptions::setShowFps(on);
  else if (name == "quality")
    GameOptions::setQuality(s == kAuto ? GameOptions::Quality::Auto
                            : on       ? GameOptions::Quality::High
                                       : GameOptions::Quality::Low);
  else if (name == "invertCamera")
    GameOptions::setInvertCamera(on);
}
// A tap's next state: on and off swap; with a third state it runs on, off, automatic, on.
State next(const OptionsPanel::Toggle& t, State s) {
  // With only two states a stored kAuto is treated as on and goes to kOff, in line with Refresh,
  // which then shows it with the on picture and words.
  if (t.autoText.empty()) return s == kOff ? kOn : kOff;
  return s == kOn ? kOff : s == kOff ? kAuto : kOn;
}
// A name other than "music" means the effects volume, as in InputHandler. Rounding shows a stored
// 0.6999 as 70, where plain truncation would give 69.
int percent(const std::string& name) {
  const float v = name == "music" ? GameOptions::musicVolume() : GameOptions::effectsVolume();
  return static_cast<int>(std::lround(v * 100));
}
}  // namespace

void OptionsPanel::onEnable() { Refresh(); }

void OptionsPanel::Refresh() {
  for (const Toggle& t : toggles)
    if (GameObject* b = t.button.get()) {
      const State s = get(t.name);
      if (auto* img = b->getComponent<eng::ui::ScreenImage>()) img->texture = s != kOff ? t.on : t.off;
      if (auto* label = b->getComponentInChildren<eng::ui::ScreenText>(true))
        label->text = s == kAuto && !t.autoText.empty() ? t.autoText : s != kOff ? t.onText : t.offText;
    }
  for (const Volume& v : volumes)
    if (GameObject* o = v.value.get())
      if (auto* text = o->getComponent<eng::ui::ScreenText>()) text->text = std::to_string(percent(v.name)) + "%";
}

void OptionsPanel::update() {
  const eng::Input& in = engine().input();
  // While a finger is down the mouse is not read, so a touch that the platform also reports as a
  // click counts once. Holding the finger does not repeat a volume step.
  if (in.touchCount() > 0) {
    if (in.touch(0).phase == eng::TouchPhase::Began) InputHandler(in.touch(0).position);
  } else if (in.mouseButtonDown(0)) {
    InputHandler(in.mousePosition());
  }
}

void OptionsPanel::InputHandler(eng::Vec2 p) {
  GoatMenuHandler* menu = GoatMenuHandler::Instance();
  // A tap during an animation or under a pop-up is dropped, not kept for later. Without a menu
  // instance the animation flag alone decides.
  if (GlobalVariables::g_bIsAnimationAvailable || (menu && menu->isPopUpEnable)) return;
  auto click = [] {
    if (SoundHandler* s = SoundHandler::Instance()) s->PlayButtonClick();
  };
  // The first button hit ends the search, so one tap changes at most one option even where buttons
  // overlap.
  for (const Toggle& t : toggles) {
    if (!buttonHit(t.button, p)) continue;
    set(t.name, next(t, get(t.name)));
    // The call is given no value, so the new setting has to be stored before it.
    if (t.name == "quality") applyQualityOption(engine());
    click();
    pop(t.button);
    Refresh();
    return;
  }
  for (const Volume& v : volumes) {
    const int dir = buttonHit(v.down, p) ? -1 : buttonHit(v.up, p) ? 1 : 0;
    if (dir == 0) continue;
    // Counts in whole percent although the getters return fractions: a stored 0.7 reads as 70, and
    // one press of down with a step of 10 hands 60 to the setter.
    const int next = percent(v.name) + dir * volumeStep;
    if (v.name == "music")
      GameOptions::setMusicVolume(next);
    else
      GameOptions::setEffectsVolume(next);
    click();  // heard at the new effects volume
    pop(dir < 0 ? v.down : v.up);
    Refresh();
    return;
  }
  for (auto [button, page] : {std::pair{&mg_RateButton, &mg_RatePopUp}, std::pair{&mg_ShareButton, &mg_SharePopUp}}) {
    if (!buttonHit(*button, p)) continue;
    click();
    pop(*button);
    // Activating a pop-up runs PopUpBase::onEnable, which raises the flag that makes this handler
    // ignore further taps.
    if (GameObject* g = page->get()) g->setActive(true);
    return;
  }
}

std::span<const eng::Binding<OptionsPanel>> OptionsPanel::elements() {
  using H = OptionsPanel;
  // Static because the returned span only points at the table, which has to outlive the call.
  static const eng::Binding<H> table[] = {{"RateUsButton", &H::mg_RateButton},
                                          {"ShareButton", &H::mg_ShareButton},
                                          {"RateUsPopUp", &H::mg_RatePopUp},
                                          {"SharePage", &H::mg_SharePopUp}};
  return table;
}
