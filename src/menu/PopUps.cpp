/*
 * Slides a pop-up in when its object is activated, passes taps to the concrete page, and slides it
 * out before switching the object off. The base class owns the motion and the reading of input;
 * each page supplies its four main objects and their places through layout(), and its reactions
 * through InputHandler. The menu's isPopUpEnable flag is shared with the settings panel, which
 * ignores taps while it is set. Entry and exit must stay paired, since one raises that flag and
 * the other lowers it.
 */
#include "menu/PopUps.h"

#include "menu/GoatMenuHandler.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenImage.h"
#include "session/PlayerPrefs.h"
#include "ui/ButtonScalingAnimation.h"

namespace tw = eng::tween;
using eng::GameObject;
using eng::ObjectRef;

bool isWebAddress(const std::string& url) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // is case-sensitive, and a blank, tab, line break or quote anywhere rejects the address; an
  // empty string fails too.
  return (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) &&
         url.find_first_of(" \t\r\n\"'") == std::string::npos;
}

void PopUpBase::onEnable() { EntryAnimation(); }

void PopUpBase::EntryAnimation() {
  if (GoatMenuHandler* m = GoatMenuHandler::Instance()) m->isPopUpEnable = true;
  Layout l = layout();
  if (GameObject* o = l.overlay->get()) tw::fadeTo(*o, 0.6f, {.time = 0.5f});
  if (GameObject* p = l.panel->get())
    tw::moveTo(*p, {0.25f, 0.28f, 101}, {.time = 0.35f, .delay = 0.1f, .ease = tw::Ease::easeOutBack, .local = true});
  // The two lists are paired by index and the shorter one sets the limit: three contents with two
  // places move only two.
  for (size_t i = 0; i < mc_Content.size() && i < mc_ContentShown.size(); ++i)
    if (GameObject* c = mc_Content[i].get())
      tw::moveTo(*c, mc_ContentShown[i], {.time = 0.35f, .delay = 0.1f, .ease = tw::Ease::easeOutBack, .local = true});
  if (GameObject* b = l.first->get())
    tw::moveTo(*b, {l.firstX, l.firstY, 102},
               {.time = 0.35f, .delay = l.firstDelay, .ease = tw::Ease::easeOutBack, .local = true});
  // The delays come from the page. On the rating page yes starts at 0.1 s and rests at 0.45 s,
  // while No starts at 2 s and rests at 2.35 s.
  if (GameObject* b = l.second->get())
    tw::moveTo(*b, {l.secondX, l.secondY, 102},
               {.time = 0.35f, .delay = l.secondDelay, .ease = tw::Ease::easeOutBack, .local = true});
}

// The menu flag drops at once, not when the slide ends. Moving parts keep their x and z and go to
// y -1.5, so the next entry brings them straight back up; the overlay only fades.
void PopUpBase::ExitAnimation() {
  if (GoatMenuHandler* m = GoatMenuHandler::Instance()) m->isPopUpEnable = false;
  Layout l = layout();
  if (GameObject* o = l.overlay->get()) tw::fadeTo(*o, 0, {.time = 0.5f});
  const tw::Options out{.time = 0.35f, .delay = 0.1f, .ease = tw::Ease::easeOutBack, .local = true};
  if (GameObject* p = l.panel->get()) tw::moveTo(*p, {0.25f, -1.5f, 101}, out);
  if (GameObject* b = l.first->get()) tw::moveTo(*b, {l.firstX, -1.5f, 102}, out);
  for (size_t i = 0; i < mc_Content.size() && i < mc_ContentShown.size(); ++i)
    if (GameObject* c = mc_Content[i].get()) tw::moveTo(*c, {mc_ContentShown[i].x, -1.5f, mc_ContentShown[i].z}, out);
  tw::Options last = out;
  // The callback runs about 0.45 s later (0.1 delay plus 0.35 slide), when this handler may be
  // gone, so it holds a Ref and tests it instead of capturing this.
  eng::Ref<PopUpBase> self(this);
  last.onComplete = [self] {
    if (PopUpBase* p = self.get()) p->OnExitAnimationComplete();
  };
  last.completeOwner = gameObject();
  // Only this move carries the completion, so the layout's second button must be bound for the
  // page to be switched off.
  if (GameObject* b = l.second->get()) tw::moveTo(*b, {l.secondX, -1.5f, 102}, last);
}

// Being inactive is what lets the next activation run onEnable, and with it the entry, again.
void PopUpBase::OnExitAnimationComplete() { gameObject().setActive(false); }

void PopUpBase::OnButtonClick(const ObjectRef& button) {
  GameObject* b = button.get();
  if (!b) return;
  auto* pop = b->getComponent<ButtonScalingAnimation>();
  if (!pop) pop = &b->addComponent<ButtonScalingAnimation>();
  pop->OnButtonClick();
}

bool PopUpBase::hit(const ObjectRef& button, eng::Vec2 p) {
  GameObject* b = button.get();
  if (!b || !b->activeInHierarchy()) return false;
  auto* img = b->getComponent<eng::ui::ScreenImage>();
  return img && img->screenRect().contains(p);
}

void PopUpBase::update() {
  eng::Input& in = engine().input();
  if (in.backKeyDown()) ExitAnimation();
  if (in.touchCount() > 0) {
    if (in.touch(0).phase == eng::TouchPhase::Began) InputHandler(in.touch(0).position);
  } else if (in.mouseButtonDown(0)) {
    InputHandler(in.mousePosition());
  }
}

void RateUsHandler::InputHandler(eng::Vec2 p) {
  if (hit(RateMe_No, p)) {
    OnButtonClick(RateMe_No);
    ExitAnimation();
  }
  if (hit(RateMe_yes, p)) {
    OnButtonClick(RateMe_yes);
    ExitAnimation();
    // Recorded before the address is checked, so a yes counts even when the address is refused. No
    // leaves the key untouched.
    PlayerPrefs::SetInt(PrefKeys::RateUsDone, 1);
    if (isWebAddress(mRateUsUrl))
      eng::UrlOpener::open(mRateUsUrl);
    else
      eng::log("rate us: the rating address \"" + mRateUsUrl + "\" is not an http(s) address; not opened");
    eng::log("RATEUS YES BTN");
  }
}

// The sharing page's buttons hand the request to the advert service (which only logs it in this
// build) and close the page, so a press never leaves the player waiting on a page that does nothing.
void SharePopUpHandler::InputHandler(eng::Vec2 p) {
  // A single chain, so one tap sends at most one share request.
  if (hit(ShareBtn, p)) {
    OnButtonClick(ShareBtn);
    eng::AdvertService::share("share");
    ExitAnimation();
  } else if (hit(FBBtn, p)) {
    OnButtonClick(FBBtn);
    eng::AdvertService::share("facebook");
    ExitAnimation();
  }
}

std::span<const eng::Binding<RateUsHandler>> RateUsHandler::elements() {
  using H = RateUsHandler;
  // Member pointers rather than objects, so one table serves every instance of the handler.
  static const eng::Binding<H> table[] = {{"RateMe_Faded", &H::RateMe_Faded},
                                          {"RateMe_Popup", &H::RateMe_Popup},
                                          {"RateMe_yes", &H::RateMe_yes},
                                          {"RateMe_No", &H::RateMe_No}};
  return table;
}

std::span<const eng::Binding<SharePopUpHandler>> SharePopUpHandler::elements() {
  using H = SharePopUpHandler;
  static const eng::Binding<H> table[] = {
      {"Fade", &H::Fade}, {"SharePopUp", &H::SharePopUp}, {"ShareBtn", &H::ShareBtn}, {"FBBtn", &H::FBBtn}};
  return table;
}
