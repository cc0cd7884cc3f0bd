/*
 * Settles a won level when its page is enabled, then plays the page's entrance and turns taps into
 * session button presses. DefaultSetting does the bookkeeping first: it moves the task index on,
 * works out the bonus and writes the bank. EntryAnimation then only moves and fades what already
 * holds its final text. Because the bookkeeping hangs on onEnable, each enabling advances the task
 * and pays the bonus again, so the page should be enabled once per win. The shared animation flag
 * is up from the start of the entrance until EntryAnimationComplete.
 */
#include "pages/LevelCompleteHandler.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"
#include "session/Session.h"
#include "ui/ButtonScalingAnimation.h"

namespace tw = eng::tween;

namespace {
void setText(const eng::ObjectRef& o, const std::string& s) {
  if (eng::GameObject* g = o.get())
    if (auto* t = g->getComponent<eng::ui::ScreenText>()) t->text = s;
}
bool hit(const eng::ObjectRef& o, eng::Vec2 pos) {
  eng::GameObject* g = o.get();
  auto* img = g ? g->getComponent<eng::ui::ScreenImage>() : nullptr;
  return img && img->hitTest(pos);
}
}  // namespace

// EntryAnimation begins its own count at 0.1, so this value never becomes a delay there.
void LevelCompleteHandler::start() { f_delay = 2; }

void LevelCompleteHandler::onEnable() {
  DefaultSetting();
  if (playEntryAnimation) EntryAnimation();
}

void LevelCompleteHandler::SetToNextTask() {
  // Read once, so both tests below see the old index. A win at 2 stores 3 and leaves IsRandomTask
  // alone; the next win, at 3, sets IsRandomTask to 1 and the index stays at 3 from then on.
  const int index = PlayerPrefs::GetInt(PrefKeys::taskIndex);
  if (index == 3 && PlayerPrefs::GetInt(PrefKeys::IsRandomTask) == 0) PlayerPrefs::SetInt(PrefKeys::IsRandomTask, 1);
  if (index <= 2) PlayerPrefs::SetInt(PrefKeys::taskIndex, index + 1);
}

// Example: score 1000 with 10.5 s left gives a bonus of 525 and a total of 1525; a bank of 4000
// becomes 4525. Only the bonus is added to the bank here, not the score.
void LevelCompleteHandler::DefaultSetting() {
  currentScore = PlayerPrefs::GetInt(PrefKeys::CurrentScoreForLevel);
  SetToNextTask();
  setText(lc_ScoreDisplay, std::to_string(currentScore));
  const float bonus = Session::secondsLeft() * 50.0f;
  setText(lc_TimeBonusDisplay, std::to_string(static_cast<long long>(std::round(bonus))));
  // Halves go to the even neighbour. The sum is kept whole rather than squeezed into 16 bits, so
  // a large total neither shows a wrapped number nor takes points from the bank.
  const double total = std::nearbyint(static_cast<double>(bonus) + currentScore);
  // The limits are those of a 32-bit int; converting a double outside them would be undefined.
  totalPointsScored = static_cast<int>(std::clamp(total, -2147483648.0, 2147483647.0));
  setText(lc_TotalScoreDisplay, std::to_string(totalPointsScored));
  // Taken back from the rounded total, so that score plus banked bonus equals the total on the
  // page.
  bonus_ = totalPointsScored - currentScore;
  // Added in 64 bits, since two large ints could overflow before the upper limit is applied. A
  // full bank stays at INT32_MAX.
  const long long bank = static_cast<long long>(PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame)) + bonus_;
  PlayerPrefs::SetInt(PrefKeys::TotalScoreInGame, static_cast<int>(std::min<long long>(bank, INT32_MAX)));
}

void LevelCompleteHandler::update() {
  eng::Input& in = engine().input();
  // The back key acts as Home, but only in the won state. Returning here keeps a click in the same
  // frame from pressing a second button.
  if (Session::state() == eGAME_STATE::GameWinState && in.backKeyDown()) {
    Session::press(GlobalVariables::g_sHomeButton);
    return;
  }
  if (in.mouseButtonDown(0)) InputHandler(in.mousePosition());
}

void LevelCompleteHandler::OnButtonClick(eng::GameObject& button) {
  auto* pop = button.getComponent<ButtonScalingAnimation>();
  if (!pop) pop = &button.addComponent<ButtonScalingAnimation>();
  pop->OnButtonClick();
}

void LevelCompleteHandler::InputHandler(eng::Vec2 pos) {
  // A hit proves that the reference is set and has an image, which is what allows the dereference
  // below.
  if (hit(lc_Next, pos)) {
    eng::AdvertService::showInterstitial("levelcomplete");
    OnButtonClick(*lc_Next);
    // Next sends the retry press: SetToNextTask already moved the stored task index on when the
    // page was enabled.
    Session::press(GlobalVariables::g_sRetryButton);
  } else if (hit(lc_Home, pos)) {
    eng::AdvertService::showInterstitial("levelcomplete");
    OnButtonClick(*lc_Home);
    Session::press(GlobalVariables::g_sHomeButton);
  } else if (hit(lc_MoreGame, pos)) {
    eng::AdvertService::openMoreGames();
    OnButtonClick(*lc_MoreGame);
  }
}

// Each step is handed its start time from the running f_delay. The background starts at 0.1 s, the
// stars at 0.3, 0.5 and 0.7, the score lines at 1.0, 1.2 and 1.4, and the buttons at 1.7, 1.9 and
// 2.1.
void LevelCompleteHandler::EntryAnimation() {
  GlobalVariables::g_bIsAnimationAvailable = true;
  f_delay = 0.1f;
  auto fade = [](const eng::ObjectRef& o, float time, float delay) {
    if (eng::GameObject* g = o.get()) tw::fadeTo(*g, 1, {.time = time, .delay = delay, .ease = tw::Ease::linear});
  };
  auto move = [](const eng::ObjectRef& o, eng::Vec3 to, float delay) {
    if (eng::GameObject* g = o.get())
      tw::moveTo(*g, to, {.time = 0.35f, .delay = delay, .ease = tw::Ease::easeOutBack, .local = true});
  };
  fade(lc_BG, 0.3f, f_delay);
  f_delay += 0.2f;
  for (const eng::ObjectRef* star : {&lc_Star_01, &lc_Star_02, &lc_Star_03}) {
    fade(*star, 0.2f, f_delay);
    if (eng::GameObject* g = star->get())
      tw::scaleTo(*g, {0, 0, 0}, {.time = 0.1f, .delay = f_delay, .ease = tw::Ease::easeInBack});
    f_delay += 0.2f;
  }
  f_delay += 0.1f;
  move(lc_ScoreDisplay, {0.48f, 0.57f, 5}, f_delay);
  // The += runs before the call and passes the raised value on, so the order of these lines is the
  // order of appearance.
  move(lc_TimeBonusDisplay, {0.48f, 0.515f, 5}, f_delay += 0.2f);
  move(lc_TotalScoreDisplay, {0.48f, 0.46f, 5}, f_delay += 0.2f);
  f_delay += 0.1f;
  // The buttons inside the panel (in the page's own space): Next over Home and More games, which
  // share a row with a clear gap under Next's.
  move(lc_Next, {0.415f, 0.315f, 5}, f_delay += 0.2f);
  move(lc_Home, {0.3f, 0.17f, 5}, f_delay += 0.2f);
  move(lc_MoreGame, {0.52f, 0.17f, 5}, f_delay += 0.2f);
  // The last button starts at 2.1 s and slides for 0.35 s, so the flag falls at 2.45 s. A step
  // added after it must raise f_delay as well, or the flag falls early.
  invoke("EntryAniamtionComplete", f_delay + 0.35f, [this] { EntryAnimationComplete(); });
}

void LevelCompleteHandler::EntryAnimationComplete() { GlobalVariables::g_bIsAnimationAvailable = false; }

std::span<const eng::Binding<LevelCompleteHandler>> LevelCompleteHandler::elements() {
  using H = LevelCompleteHandler;
  // The result is a view of this table, so the table must be static to stay valid after the
  // return.
  static const eng::Binding<H> table[] = {{"LevelCompleteBG", &H::lc_BG},
                                          {"lc_Next", &H::lc_Next},
                                          {"lc_Home", &H::lc_Home},
                                          {"lc_MoreGame", &H::lc_MoreGame},
                                          {"lc_Star_01", &H::lc_Star_01},
                                          {"lc_Star_02", &H::lc_Star_02},
                                          {"lc_Star_03", &H::lc_Star_03},
                                          {"lc_ScoreDisplay", &H::lc_ScoreDisplay},
                                          {"lc_TimeBonusDisplay", &H::lc_TimeBonusDisplay},
                                          {"lc_TotalScoreDisplay", &H::lc_TotalScoreDisplay}};
  return table;
}
