/*
 * Runs the entry and exit animations of the menu scene's five pages and hands control back to
 * GoatMenuHandler once a page has left. Showing a page's object calls onEnable(), which starts
 * tweens staggered by a running delay; a timed disableTouch() then clears g_bIsAnimationAvailable,
 * the shared flag that holds taps while it is true. An exit hangs its completion on one of its
 * tweens, and that completion calls the controller first and hides the page's own object last.
 * Outside the menu page, update() turns the back key into the same exit, after recording a button
 * name and turning the camera. The theme and goat pages also read the points bank from PlayerPrefs
 * and store the unlock counts that follow from it.
 */
#include "menu/MenuPages.h"

#include "menu/GoatHeadAnimationHandler.h"
#include "menu/GoatMenuHandler.h"
#include "menu/MenuPageCameraScript.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"
#include "ui/ButtonScalingAnimation.h"

namespace tw = eng::tween;
using eng::GameObject;
using eng::ObjectRef;
using eng::Vec3;
using tw::Ease;
using GV = GlobalVariables;

// Does nothing when the reference is empty or its object has no ScreenText, so a page can be laid
// out without the text.
void setScreenText(const ObjectRef& o, const std::string& text) {
  if (GameObject* g = o.get())
    if (auto* t = g->getComponent<eng::ui::ScreenText>()) t->text = text;
}

namespace {

// Can be null: callers test the result before use, and the pages still animate without a
// controller.
GoatMenuHandler* menu() { return GoatMenuHandler::Instance(); }

// Returns 0 when the object is missing, and `done` is then dropped without being called. The pages
// close from such completions, so the object that carries one has to exist for its page to finish
// leaving.
tw::TweenId move(const ObjectRef& o, Vec3 to, float time, float delay, Ease ease, std::function<void()> done = {}) {
  GameObject* g = o.get();
  // Pages are laid out on the reference screen and fitted to this one: they move in their own space.
  return g ? tw::moveTo(*g, to,
                        {.time = time, .delay = delay, .ease = ease, .onComplete = std::move(done), .local = true})
           : 0;
}
// Like move(), gives 0 and drops `done` for a missing object; AnimateButtonAndDisable() relies on
// 0 meaning that there is nothing to stop.
tw::TweenId fade(const ObjectRef& o, float alpha, float time, float delay, Ease ease, std::function<void()> done = {}) {
  GameObject* g = o.get();
  return g ? tw::fadeTo(*g, alpha, {.time = time, .delay = delay, .ease = ease, .onComplete = std::move(done)}) : 0;
}
void scale(const ObjectRef& o, Vec3 to, float time, float delay, Ease ease, std::function<void()> done = {}) {
  if (GameObject* g = o.get())
    tw::scaleTo(*g, to, {.time = time, .delay = delay, .ease = ease, .onComplete = std::move(done)});
}
// Stops by object rather than by tween id, so it is not limited to the tweens a page started
// itself. Use the ids where another tween on the object should play on.
void stopTweens(const ObjectRef& o) {
  if (GameObject* g = o.get()) tw::stop(*g);
}
/// A completion that runs `f` on the component only while it still exists.
template <class T, class F>
std::function<void()> later(T* self, F f) {
  // The callback can fire after the component has been destroyed, so it holds a Ref and looks the
  // component up again instead of capturing the raw pointer.
  eng::Ref<T> ref(self);
  return [ref, f] {
    if (T* t = ref.get()) f(*t);
  };
}
// The pages go through the controller's turnCamera() rather than to the camera script; without a
// controller the camera stays where it is.
void turnCamera(Vec3 r, eCURRENTPAGE page) {
  if (GoatMenuHandler* m = menu()) m->turnCamera(r, page);
}
void hideSelf(eng::Component& c) { c.gameObject().setActive(false); }

}  // namespace

// ---- Menu page ----------------------------------------------------------------------------------

void MenuButtonsHandler::awake() {
  // The flag is written as soon as it is read, so a menu page made later, while the stored value
  // stays 1, takes the quick timing.
  firstAppearance_ = PlayerPrefs::GetInt(PrefKeys::ISGameStart) == 0;
  if (firstAppearance_) PlayerPrefs::SetInt(PrefKeys::ISGameStart, 1);
  f_delay = firstAppearance_ ? kFirstAppearanceDelay : kQuickDelay;
}

// The entry replays each time the page is shown; firstAppearance_ is already spent after the
// first, so later ones are quick.
void MenuButtonsHandler::onEnable() { AnimateButtons(); }

void MenuButtonsHandler::AnimateButtons() {
  // The slow timing belongs with the opening flight. A first appearance without it (the menu first
  // opened on the theme page after a retry, the flight already turned away from) comes in at once.
  MenuPageCameraScript* cam = MenuPageCameraScript::Instance();
  // Has to be worked out before firstAppearance_ is cleared on the next line. That clearing is
  // what limits the slow entry to one try, even when no flight was running.
  slowEntry_ = firstAppearance_ && cam && cam->isOpeningFlight();
  firstAppearance_ = false;
  f_delay = slowEntry_ ? kFirstAppearanceDelay : kQuickDelay;
  // The string is the key that cancelInvoke() uses elsewhere in this class, so its spelling must
  // stay the same in all of those places.
  invoke("EanbleHeadAniamtion", f_delay + 0.2f, [this] { EnableHeadAnimation(); });
  // Delays count from this call, not from the previous tween. Quick entry: title at 0.1 s, Play
  // from 0.25 to 0.6 s, settings from 0.45 to 0.8 s. The slow entry runs the same steps 0.9 s
  // later.
  entry_[0] = fade(mg_Title, 1, 0.35f, f_delay, Ease::linear);
  f_delay += 0.15f;
  entry_[1] = move(mg_PlayButton, {0.42f, 0.2f, 0}, 0.35f, f_delay, Ease::easeOutBack);
  // Play's start plus its 0.35 s slide, taken before f_delay moves on to the settings button.
  const float playAtRest = f_delay + 0.35f;
  f_delay += 0.2f;
  entry_[2] = move(mg_SettingsButton, {0.55f, 0.015f, 0}, 0.35f, f_delay, Ease::easeOutBack);
  f_delay += 0.2f;
  // The first appearance leaves taps open, so a tap anywhere can cut the flight short and a button
  // takes its tap as soon as it shows. The quick entry holds them until Play has come to rest (the
  // settings button, still sliding in, takes a tap where it is).
  if (!slowEntry_) GV::g_bIsAnimationAvailable = true;
  // An earlier entry's pending call would otherwise release the taps in the middle of this one.
  cancelInvoke("disableTouch");
  // Quick entry: fires at 0.6 s. Slow entry: fires at 1.55 s, where its remaining effect is to end
  // firstAppearanceUnderWay().
  invoke("disableTouch", slowEntry_ ? f_delay : playAtRest, [this] { disableTouch(); });
}

// Starts the entry over from wherever the objects are now. Since the first AnimateButtons()
// cleared firstAppearance_, the replay takes the quick timing.
void MenuButtonsHandler::removeTweenAndResetWithNew() {
  stopTweens(mg_Title);
  stopTweens(mg_PlayButton);
  stopTweens(mg_SettingsButton);
  f_delay = 1;
  slowEntry_ = false;
  // AnimateButtons() cancels only the pending disableTouch, so the head's call has to be dropped
  // here.
  cancelInvoke("EanbleHeadAniamtion");
  AnimateButtons();
}

// Plays the exit: settings drops at 0.2 s, Play and the title go at 0.4 s, and Play's arrival at
// 0.55 s closes the page. Taps are held from the first line on.
void MenuButtonsHandler::AnimateButtonAndDisable() {
  GV::g_bIsAnimationAvailable = true;
  // The exit is timed from the press, not from where the entry's delays had got to: after the slow
  // first appearance those would hold the page for seven seconds. An entry still coming in gives
  // way to the exit (a press's pop, a tween of its own, plays on), and its pending end (taps, the
  // head) is dropped.
  cancelInvoke("disableTouch");
  cancelInvoke("EanbleHeadAniamtion");
  // Ids are 0 for objects that were missing when the entry ran.
  for (tw::TweenId id : entry_)
    if (id != 0) tw::stop(id);
  // The cancelled disableTouch would have cleared this, so the exit does it itself.
  slowEntry_ = false;
  f_delay = 0;
  f_delay += 0.2f;
  move(mg_SettingsButton, {0.47f, -1.15f, 0}, 0.15f, f_delay, Ease::easeInBack);
  f_delay += 0.2f;
  fade(mg_Title, 0, 0.35f, f_delay, Ease::linear);
  move(mg_PlayButton, {0.42f, -1.2f, 0}, 0.15f, f_delay, Ease::easeOutBack,
       later(this, [](MenuButtonsHandler& m) { m.AnimationCompleteCallBack(); }));
  // f_delay is 0.4 here, so the head's animator goes off 0.1 s after the press, before any button
  // moves.
  invoke("disableHeadAniamtor", f_delay * 0.25f, [this] { disableHeadAnimator(); });
}

void MenuButtonsHandler::AnimationCompleteCallBack() {
  if (GoatMenuHandler* m = menu()) m->MenuPageCloseCallBack();
  hideSelf(*this);
}

// Called by the delayed invoke 0.2 s after the title starts to fade in; a missing head or handler
// is passed over.
void MenuButtonsHandler::EnableHeadAnimation() {
  if (GameObject* h = mg_TitleHead.get())
    if (auto* head = h->getComponent<GoatHeadAnimationHandler>()) head->EnableAnimator();
}

void MenuButtonsHandler::disableHeadAnimator() {
  if (GameObject* h = mg_TitleHead.get())
    if (auto* head = h->getComponent<GoatHeadAnimationHandler>()) head->DisableAnimator();
}

// Despite its name this lets taps through again, because the flag holds them while it is true. It
// also marks the slow entry as over.
void MenuButtonsHandler::disableTouch() {
  slowEntry_ = false;
  GV::g_bIsAnimationAvailable = false;
}

// ---- Settings page ------------------------------------------------------------------------------

void SettingsPageHandler::onEnable() { EntryAnimation(); }

// Steps start 0.1 s apart: panel and options at 0, promo at 0.1, close at 0.2, sound at 0.3 and
// more games at 0.4 s, which lands at 0.55 s.
void SettingsPageHandler::EntryAnimation() {
  delay = 0;
  // The panel comes down over everything; its four buttons rise into a row along its foot.
  move(mg_Base, {0.25f, 0.28f, 0}, 0.15f, delay, Ease::easeOutBack);
  move(mg_Options, {0, 0, 0}, 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  move(mg_PromoCode, {kPromoX, 0.1f, 1}, 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  move(mg_BackButton, {kCloseX, 0.1f, 0}, 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  move(mg_SoundButton, {kSoundX, 0.1f, 0}, 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  move(mg_MoreGames, {kMoreGamesX, 0.1f, 0}, 0.15f, delay, Ease::easeOutBack);
  GV::g_bIsAnimationAvailable = true;
  // Taps open at 0.4 s, when the close and sound buttons have started or finished their rise and
  // more games is just setting off.
  invoke("disableTouch", 0.4f, [this] { disableTouch(); });
}

// Runs the buttons out in the reverse order of the entry, then sends panel, options and promo off
// together at 0.3 s. Promo carries the completion, so the page closes at 0.45 s.
void SettingsPageHandler::ExitAnimation() {
  delay = 0;
  move(mg_MoreGames, {kMoreGamesX, -1.3f, 0}, 0.15f, delay, Ease::easeInBack);
  delay += 0.1f;
  move(mg_SoundButton, {kSoundX, -1.3f, 0}, 0.15f, delay, Ease::easeInBack);
  delay += 0.1f;
  move(mg_BackButton, {kCloseX, -1.3f, 0}, 0.15f, delay, Ease::easeInBack);
  delay += 0.1f;
  move(mg_Base, {0.25f, 2.1f, 0}, 0.15f, delay, Ease::easeInBack);
  move(mg_Options, {0, 1.82f, 0}, 0.15f, delay, Ease::easeInBack);
  move(mg_PromoCode, {kPromoX, -1.3f, 0}, 0.15f, delay, Ease::easeInBack,
       later(this, [](SettingsPageHandler& s) { s.OnExitAnimationComplete(); }));
}

// Reached only through the promo button's tween, after the other exit tweens have had time to end.
void SettingsPageHandler::OnExitAnimationComplete() {
  if (GoatMenuHandler* m = menu()) m->moveToMenuPage();
  hideSelf(*this);
}

void SettingsPageHandler::disableTouch() { GV::g_bIsAnimationAvailable = false; }

void SettingsPageHandler::update() {
  if (!engine().input().backKeyDown()) return;
  // Leaves the same name behind as the close button has in elements(), so the controller sees the
  // back key as that button.
  if (GoatMenuHandler* m = menu()) m->_sbuttonClicked = GV::g_sSettingsCloseButton;
  turnCamera({0, -30, 0}, eCURRENTPAGE::Menu);
  ExitAnimation();
}

// ---- Theme page ---------------------------------------------------------------------------------

void ThemeSelectionHandler::onEnable() {
  // A near-instant reset to transparent; it is over well before EntryAnimation() fades the
  // background in at 0.25 s.
  fade(mg_BG, 0, 0.01f, 0, Ease::linear);
  // The lock stays hidden during the entry; disableTouch() decides whether to show it.
  eng::setActive(mg_CityIndicator, false);
  EntryAnimation();
  setScreenText(mg_AvailablePoints, std::to_string(PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame)));
}

// Title at 0.1 s, background at 0.25, village at 0.35, city at 0.45 and back at 0.55 s. Taps are
// released at 0.65 s, once both theme buttons have landed.
void ThemeSelectionHandler::EntryAnimation() {
  delay = 0.25f;
  move(mg_Title, {0.32f, 0.87f, 0}, 0.15f, 0.1f, Ease::easeOutBack);
  fade(mg_BG, 1, 0.15f, delay, Ease::linear);
  delay += 0.1f;
  move(mg_VillageThemeBtn, {0.1f, 0.34f, 0}, 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  move(mg_CityThemeBtn, {0.52f, 0.34f, 0}, 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  move(mg_ThemeBackBtn, {0.02f, 0.8f, 0}, 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  GV::g_bIsAnimationAvailable = true;
  invoke("disableTouch", delay, [this] { disableTouch(); });
}

// Besides releasing taps, this settles the city theme's lock, which is why the lock appears only
// after the city button has arrived.
void ThemeSelectionHandler::disableTouch() {
  GV::g_bIsAnimationAvailable = false;
  const int enabled = PlayerPrefs::GetInt(PrefKeys::TotalThemeEnabled);
  const int bank = PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame);
  // With the limit at 10000, a bank of 9999 shows the lock, while 10000 takes the other branch and
  // stores the full theme count. Once that count is stored neither branch runs, so spending points
  // later does not lock the theme again.
  if (enabled < GV::g_iTotalThemes && bank < unlockLimit)
    eng::setActive(mg_CityIndicator, true);
  else if (enabled < GV::g_iTotalThemes)
    PlayerPrefs::SetInt(PrefKeys::TotalThemeEnabled, GV::g_iTotalThemes);
}

// The lock is hidden at once instead of travelling with its button. The village button and title
// leave last, at 0.4 s, and the village button's tween closes the page at 0.55 s.
void ThemeSelectionHandler::ExitAnimation() {
  delay = 0;
  eng::setActive(mg_CityIndicator, false);
  GV::g_bIsAnimationAvailable = true;
  fade(mg_BG, 0, 0.35f, delay, Ease::linear);
  delay += 0.1f;
  move(mg_ThemeBackBtn, {0.02f, 2.1f, 0}, 0.15f, delay, Ease::easeInBack);
  delay += 0.1f;
  move(mg_CityThemeBtn, {0.52f, -1.42f, 0}, 0.15f, delay, Ease::easeInBack);
  delay += 0.2f;
  move(mg_VillageThemeBtn, {0.1f, -1.42f, 0}, 0.15f, delay, Ease::easeInBack,
       later(this, [](ThemeSelectionHandler& t) { t.OnExitAnimationComplete(); }));
  move(mg_Title, {0.32f, 2.25f, 0}, 0.15f, delay, Ease::easeInBack);
}

void ThemeSelectionHandler::OnExitAnimationComplete() {
  if (GoatMenuHandler* m = menu()) m->moveToMenuPage();
  hideSelf(*this);
}

void ThemeSelectionHandler::update() {
  GoatMenuHandler* m = menu();
  // While a pop-up is open the back key is not this page's to handle. With no controller the key
  // still plays the exit.
  if (!engine().input().backKeyDown() || (m && m->isPopUpEnable)) return;
  if (m) m->_sbuttonClicked = GV::g_sTheme_BackButton;
  turnCamera({0, -30, 0}, eCURRENTPAGE::Menu);
  ExitAnimation();
}

void ThemeSelectionHandler::inspect(eng::DumpWriter& out) const {
  // A missing lock object is reported as false, the same as a hidden one.
  GameObject* lock = mg_CityIndicator.get();
  out.field("cityIndicator", lock && lock->activeSelf());
}

// ---- Mode page ----------------------------------------------------------------------------------

bool ModeSelectionHandler::locked() const {
  GoatMenuHandler* m = menu();
  // Without a controller the mode counts as locked, so the lock is shown rather than left out.
  return !m || m->FreeModePurchased == 0;
}

void ModeSelectionHandler::onEnable() {
  eng::setActive(mg_FreeModeLock, locked());
  // Both fades finish in a millisecond and put the background and close button at transparent
  // before their entry fades, which start at 0.25 s or later.
  fade(mg_BG, 0, 0.001f, 0, Ease::linear);
  fade(mg_CloseBtn, 0, 0.001f, 0, Ease::linear);
  // The buttons come and go by scale: their press feedback swells them from their full size.
  for (const ObjectRef* b : {&mg_FreeRoamBtn, &mg_TimeTrialBtn, &mg_CloseBtn})
    if (GameObject* g = b->get())
      if (auto* pop = g->getComponent<ButtonScalingAnimation>()) {
        pop->scaleValue = Vec3(0);
        pop->newScaleValue = Vec3(0.01f, 0.01f, 0);
      }
  EntryAnimation();
}

// The lock takes a step of its own when shown: the close button fades in and taps open at 0.65 s
// with it, at 0.55 s without it.
void ModeSelectionHandler::EntryAnimation() {
  const bool lock = locked();
  delay = 0.25f;
  move(mg_Title, {0.32f, 0.87f, 0}, 0.15f, 0.1f, Ease::easeOutBack);
  fade(mg_BG, 1, 0.5f, delay, Ease::linear);
  delay += 0.1f;
  // Zero is the resting scale for these objects, not an invisible one: the entry eases to it and
  // the exit shrinks them with negative values.
  scale(mg_TimeTrialBtn, Vec3(0), 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  scale(mg_FreeRoamBtn, Vec3(0), 0.15f, delay, Ease::easeOutBack);
  delay += 0.1f;
  if (lock) {
    scale(mg_FreeModeLock, Vec3(0), 0.15f, delay, Ease::easeOutBack);
    delay += 0.1f;
  }
  fade(mg_CloseBtn, 1, 0.15f, delay, Ease::easeOutBack);
  GV::g_bIsAnimationAvailable = true;
  invoke("disableTouch", delay, [this] { disableTouch(); });
}

void ModeSelectionHandler::disableTouch() { GV::g_bIsAnimationAvailable = false; }

void ModeSelectionHandler::ExitAnimation() {
  // Asks both the purchase state and the object itself, so the exit spends no step on a lock that
  // is missing, hidden or no longer needed.
  const bool lock = locked() && mg_FreeModeLock.get() && mg_FreeModeLock.get()->activeSelf();
  delay = 0;
  GV::g_bIsAnimationAvailable = true;
  fade(mg_CloseBtn, 0, 0.35f, delay, Ease::easeOutBack);
  delay += 0.1f;
  if (lock) {
    scale(mg_FreeModeLock, {-0.2f, -0.2f, 0}, 0.15f, delay, Ease::easeInBack);
    delay += 0.1f;
  }
  scale(mg_FreeRoamBtn, {-0.18f, -0.12f, 0}, 0.15f, delay, Ease::easeInBack);
  delay += 0.1f;
  scale(mg_TimeTrialBtn, {-0.18f, -0.12f, 0}, 0.15f, delay, Ease::easeInBack);
  // The title carries the completion. It arrives at 0.45 s when the lock took its step and at 0.35
  // s otherwise.
  move(mg_Title, {0.32f, 2.25f, 0}, 0.15f, delay, Ease::easeInBack,
       later(this, [](ModeSelectionHandler& m) { m.OnExitAnimationComplete(); }));
  fade(mg_BG, 0, 0.15f, delay, Ease::linear);
}

void ModeSelectionHandler::OnExitAnimationComplete() {
  if (GoatMenuHandler* m = menu()) m->ModeSelectionCloseCallBack();
  hideSelf(*this);
}

void ModeSelectionHandler::update() {
  if (!engine().input().backKeyDown()) return;
  if (GoatMenuHandler* m = menu()) m->_sbuttonClicked = GV::g_sModeCloseButton;
  // This page goes back to the theme page, not to the menu, and the camera target has to agree
  // with that.
  turnCamera({0, -30, 0}, eCURRENTPAGE::Theme);
  ExitAnimation();
}

void ModeSelectionHandler::inspect(eng::DumpWriter& out) const {
  GameObject* lock = mg_FreeModeLock.get();
  out.field("freeModeLock", lock && lock->activeSelf());
}

// ---- Goat page ----------------------------------------------------------------------------------

void GoatSelectionHandler::onEnable() {
  // Stays false until the back button's entry tween has finished; see EntryAnimationComplete().
  if (GoatMenuHandler* m = menu()) m->isGoatSelectionEnable = false;
  eng::setActive(mg_Badge, false);
  const int bank = PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame);
  setScreenText(mg_AvailablePoints, std::to_string(bank));
  // Once the stored count reaches the total number of goats, the bank no longer matters and the
  // stored value is left alone.
  if (PlayerPrefs::GetInt(PrefKeys::TotalGoatEnabled) < GV::g_iTotalGoatCharacters) {
    int n = 0;
    // Tested from the highest price down so the first match is the largest count: a bank of 25000
    // fails Goat5 and Goat4, passes Goat3 and gives 3.
    if (bank >= Goat5)
      n = 5;
    else if (bank >= Goat4)
      n = 4;
    else if (bank >= Goat3)
      n = 3;
    else if (bank >= Goat2)
      n = 2;
    // Below Goat2 nothing is written, so the stored count keeps its earlier value.
    if (n > 0) PlayerPrefs::SetInt(PrefKeys::TotalGoatEnabled, n);
  }
  // The badge of the goat on display follows the count just made.
  if (GoatMenuHandler* m = menu()) EnableStoreBuyButton(m->mi_SelectedGoatID);
  EntryAnimation();
}

// Starts a full second after the page is shown: title and previous button at 1.0 s, name and next
// button at 1.1, back button from 1.2 to 1.35 s.
void GoatSelectionHandler::EntryAnimation() {
  delay = 1.0f;
  move(mg_GoatTitle, {0.33f, 0.87f, 4}, 0.15f, delay, Ease::easeOutBack);
  fade(mg_PrevButton, 1, 0.35f, delay, Ease::linear);
  delay += 0.1f;
  move(mg_GoatName, {0.44f, 0.17f, 0}, 0.15f, delay, Ease::easeOutBack);
  fade(mg_NextButton, 1, 0.35f, delay, Ease::linear);
  delay += 0.1f;
  move(mg_BackButton, {0.02f, 0.8f, 0}, 0.15f, delay, Ease::easeOutBack,
       later(this, [](GoatSelectionHandler& g) { g.EntryAnimationComplete(); }));
  GV::g_bIsAnimationAvailable = true;
  // Taps open at 1.3 s, slightly before the back button lands and sets isGoatSelectionEnable, so
  // the two flags do not change together.
  invoke("disableTouch", 1.3f, [this] { disableTouch(); });
}

void GoatSelectionHandler::EntryAnimationComplete() {
  eng::log("EntryAnimationComplete");
  if (GoatMenuHandler* m = menu()) m->isGoatSelectionEnable = true;
}

void GoatSelectionHandler::disableTouch() { GV::g_bIsAnimationAvailable = false; }

// Drops isGoatSelectionEnable and holds taps before anything moves. The back button leaves last,
// from 0.4 to 0.55 s, and its tween closes the page.
void GoatSelectionHandler::ExitAnimation() {
  if (GoatMenuHandler* m = menu()) m->isGoatSelectionEnable = false;
  GV::g_bIsAnimationAvailable = true;
  delay = 0;
  fade(mg_PrevButton, 0, 0.25f, delay, Ease::linear);
  delay += 0.1f;
  move(mg_GoatName, {0.44f, -1.5f, 0}, 0.15f, delay, Ease::easeInBack);
  fade(mg_NextButton, 0, 0.25f, delay, Ease::linear);
  delay += 0.1f;
  move(mg_GoatTitle, {0.33f, 2.2f, 4}, 0.15f, delay, Ease::easeOutBack);
  delay += 0.2f;
  move(mg_BackButton, {0.02f, 2.1f, 0}, 0.15f, delay, Ease::easeInBack,
       later(this, [](GoatSelectionHandler& g) { g.ExitAnimationComplete(); }));
}

void GoatSelectionHandler::ExitAnimationComplete() {
  if (GoatMenuHandler* m = menu()) m->moveToThemeSelectionPage();
  hideSelf(*this);
}

// Goats are numbered from 1 and count as unlocked up to the stored total: with 3 enabled, goat 3
// hides the badge and goat 4 shows it with "$30000".
void GoatSelectionHandler::EnableStoreBuyButton(int goat) {
  const int enabled = PlayerPrefs::GetInt(PrefKeys::TotalGoatEnabled);
  const bool isLocked = enabled < goat;
  if (isLocked) {
    // The two leading zeros let the goat number serve as the index.
    const int need[] = {0, 0, Goat2, Goat3, Goat4, Goat5};
    // The range test also guards the array: a number outside 2 to 5 gets an empty text and `need`
    // is not read.
    setScreenText(mg_Text, goat >= 2 && goat <= 5 ? "$" + std::to_string(need[goat]) : std::string());
  }
  // Switches the badge only when its state really changes. The text of an unlocked goat is left as
  // it was, since the badge is hidden.
  if (GameObject* b = mg_Badge.get())
    if (b->activeSelf() != isLocked) b->setActive(isLocked);
}

void GoatSelectionHandler::update() {
  GoatMenuHandler* m = menu();
  // As on the theme page, an open pop-up keeps the back key from closing the page.
  if (!engine().input().backKeyDown() || (m && m->isPopUpEnable)) return;
  if (m) m->_sbuttonClicked = GV::g_sGoatSelectionBackBtn;
  turnCamera({0, -30, 0}, eCURRENTPAGE::Theme);
  ExitAnimation();
}

void GoatSelectionHandler::inspect(eng::DumpWriter& out) const {
  GameObject* b = mg_Badge.get();
  out.field("badge", b && b->activeSelf());
  GameObject* t = mg_Text.get();
  // Either the object or its ScreenText may be missing; both cases are dumped as an empty string.
  auto* text = t ? t->getComponent<eng::ui::ScreenText>() : nullptr;
  out.field("badgeText", text ? text->text : std::string());
}

std::span<const eng::Binding<MenuButtonsHandler>> MenuButtonsHandler::elements() {
  using H = MenuButtonsHandler;
  // Must stay static, because the returned span only points at the table and does not own it. The
  // same holds for the other elements() below.
  static const eng::Binding<H> table[] = {{"MenuTitle", &H::mg_Title},
                                          {GV::g_sMenu_PlayButton, &H::mg_PlayButton},
                                          {GV::g_sMenu_SettingsButton, &H::mg_SettingsButton},
                                          {"MenuTitleHead", &H::mg_TitleHead}};
  return table;
}

std::span<const eng::Binding<SettingsPageHandler>> SettingsPageHandler::elements() {
  using H = SettingsPageHandler;
  // Buttons are bound through the GlobalVariables names, the same constants used for
  // _sbuttonClicked, so renaming one there changes both uses. Plain strings name objects bound
  // only here.
  static const eng::Binding<H> table[] = {
      {"SettingsPanel", &H::mg_Base},           {GV::g_sSettingsCloseButton, &H::mg_BackButton},
      {"SettingsMoreGames", &H::mg_MoreGames},  {"PromoButton", &H::mg_PromoCode},
      {GV::g_sSoundButton, &H::mg_SoundButton}, {"SettingsOptions", &H::mg_Options}};
  return table;
}

std::span<const eng::Binding<ThemeSelectionHandler>> ThemeSelectionHandler::elements() {
  using H = ThemeSelectionHandler;
  static const eng::Binding<H> table[] = {{GV::g_sVillageThemeButton, &H::mg_VillageThemeBtn},
                                          {GV::g_sCityThemeButton, &H::mg_CityThemeBtn},
                                          {GV::g_sTheme_BackButton, &H::mg_ThemeBackBtn},
                                          {"ThemeBG", &H::mg_BG},
                                          {"ThemeTitle", &H::mg_Title},
                                          {"ThemePoints", &H::mg_AvailablePoints},
                                          {"CityLock", &H::mg_CityIndicator}};
  return table;
}

std::span<const eng::Binding<ModeSelectionHandler>> ModeSelectionHandler::elements() {
  using H = ModeSelectionHandler;
  static const eng::Binding<H> table[] = {{GV::g_sFreeRoamButton, &H::mg_FreeRoamBtn},
                                          {GV::g_sTimeTrialButton, &H::mg_TimeTrialBtn},
                                          {GV::g_sModeCloseButton, &H::mg_CloseBtn},
                                          {"ModeBG", &H::mg_BG},
                                          {"ModeTitle", &H::mg_Title},
                                          {"FreeModeLock", &H::mg_FreeModeLock}};
  return table;
}

std::span<const eng::Binding<GoatSelectionHandler>> GoatSelectionHandler::elements() {
  using H = GoatSelectionHandler;
  // The names must match the objects in the scene; next, previous and back come from
  // GlobalVariables, the texts and badge from literals.
  static const eng::Binding<H> table[] = {{GV::g_sNextGoatButton, &H::mg_NextButton},
                                          {GV::g_sPrevGoatButton, &H::mg_PrevButton},
                                          {GV::g_sGoatSelectionBackBtn, &H::mg_BackButton},
                                          {"GoatName", &H::mg_GoatName},
                                          {"GoatTitle", &H::mg_GoatTitle},
                                          {"GoatPriceBadge", &H::mg_Badge},
                                          {"GoatPriceText", &H::mg_Text},
                                          {"GoatPoints", &H::mg_AvailablePoints}};
  return table;
}
