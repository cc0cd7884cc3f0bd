/*
 * Runs the pause page's opening and closing on real time and reports to a listener. Enabling the
 * page starts AnimateButtons. The back key only sends a message; the page closes when
 * AnimateButtonAndDisable is called, whose background fade ends in AnimationCompleteCallBack,
 * which reports the close and switches the object off. Both directions raise the shared animation
 * flag and lower it when they are done.
 */
#include "pages/PausePageHandler.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "session/GlobalVariables.h"

namespace tw = eng::tween;

// The page lies over a world that stands still (the time scale is 0 while it is up): its tweens and
// its timed call run on real time.
namespace {
// A missing object means no tween, and so no onComplete either; the closing sequence depends on
// that callback.
void fade(const eng::ObjectRef& o, float alpha, tw::Options opt) {
  if (eng::GameObject* g = o.get()) tw::fadeTo(*g, alpha, std::move(opt));
}
void grow(const eng::ObjectRef& o, eng::Vec3 scale, float delay) {
  if (eng::GameObject* g = o.get())
    tw::scaleTo(*g, scale, {.time = 0.35f, .delay = delay, .ease = tw::Ease::easeOutBack, .unscaled = true});
}
void setScale(const eng::ObjectRef& o, eng::Vec3 s) {
  if (eng::GameObject* g = o.get()) g->transform().setLocalScale(s);
}
}  // namespace

// These fades last 0.01 s and the fade-in of AnimateButtons waits 0.1 s, so the two do not overlap
// when the page wakes and opens together.
void PausePageHandler::awake() {
  fade(mg_BG, 0, {.time = 0.01f, .ease = tw::Ease::linear, .unscaled = true});
  fade(mg_Close, 0, {.time = 0.01f, .ease = tw::Ease::linear, .unscaled = true});
}

void PausePageHandler::start() { f_delay = 2; }

void PausePageHandler::onEnable() { AnimateButtons(); }

void PausePageHandler::AnimateButtons() {
  f_delay = 0.1f;
  fade(mg_BG, 1, {.time = 0.5f, .delay = f_delay, .ease = tw::Ease::linear, .unscaled = true});
  f_delay += 0.1f;
  if (eng::GameObject* title = mg_Title.get())
    tw::moveTo(*title, {0.33f, 0.87f, 4},
               {.time = 0.35f, .delay = f_delay, .ease = tw::Ease::easeOutBack, .local = true, .unscaled = true});
  // Each button starts 0.1 s after the one before: 0.3, 0.4, 0.5 and 0.6 s, following the
  // background at 0.1 and the title at 0.2.
  for (const eng::ObjectRef* b : {&mg_Retry, &mg_Home, &mg_Sound, &mg_MG}) {
    f_delay += 0.1f;
    grow(*b, {0, 0, 0}, f_delay);
  }
  f_delay += 0.1f;
  fade(mg_Close, 1, {.time = 0.35f, .delay = f_delay, .ease = tw::Ease::linear, .unscaled = true});
  GlobalVariables::g_bIsAnimationAvailable = true;
  // The 0.7 equals the delay reached by the close button's fade but is written out by hand, so
  // adding or removing a button above means changing it too. A timer on game time would not
  // advance while the time scale is 0.
  invokeRealtime("disableTouch", 0.7f, [this] { disableTouch(); });
}

// Despite the name, this lowers the flag that AnimateButtons raised.
void PausePageHandler::disableTouch() { GlobalVariables::g_bIsAnimationAvailable = false; }

void PausePageHandler::update() {
  if (!engine().input().backKeyDown()) return;
  if (eng::GameObject* l = listener.get()) l->sendMessage(PausePageBackMessage{});
}

void PausePageHandler::AnimateButtonAndDisable() {
  GlobalVariables::g_bIsAnimationAvailable = true;
  f_delay = 0;
  // Scales and title are set at once, without a tween, and are the values the next opening starts
  // from.
  setScale(mg_MG, {-0.181f, -0.11f, 0});
  for (const eng::ObjectRef* b : {&mg_Sound, &mg_Home, &mg_Retry}) setScale(*b, {-0.17f, -0.11f, 0});
  fade(mg_Close, 0, {.time = 0.01f, .ease = tw::Ease::linear, .unscaled = true});
  eng::Ref<PausePageHandler> self(this);
  // The rest of the closing hangs on this fade, so mg_BG must be bound: otherwise the flag stays
  // up and the page stays active.
  fade(mg_BG, 0,
       {.time = 0.01f,
        .ease = tw::Ease::linear,
        .onComplete =
            [self] {
              if (PausePageHandler* p = self.get()) p->AnimationCompleteCallBack();
            },
        .unscaled = true});
  // Far enough above the page that no screen shape shows it.
  if (eng::GameObject* title = mg_Title.get()) title->transform().setLocalPosition({0.33f, 2.2f, 4});
}

void PausePageHandler::AnimationCompleteCallBack() {
  // Sent while the page is still active; switching it off comes last.
  if (eng::GameObject* l = listener.get()) l->sendMessage(PausePageClosedMessage{});
  GlobalVariables::g_bIsAnimationAvailable = false;
  gameObject().setActive(false);
}

std::span<const eng::Binding<PausePageHandler>> PausePageHandler::elements() {
  using H = PausePageHandler;
  static const eng::Binding<H> table[] = {{"PauseBG", &H::mg_BG},        {"PauseTitle", &H::mg_Title},
                                          {"pause_Retry", &H::mg_Retry}, {"pause_Home", &H::mg_Home},
                                          {"pause_Sound", &H::mg_Sound}, {"PauseMoreGames", &H::mg_MG},
                                          {"pause_Close", &H::mg_Close}};
  return table;
}
