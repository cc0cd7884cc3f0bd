/*
 * Shows the end of a lost session: places the two score texts, fades and slides the page in, and
 * maps the back key to Retry. awake changes picture and title where only a fall can end the run,
 * and onEnable fills in the stored scores. The entrance is a separate call, AnimateButtons, which
 * onEnable does not make. It raises the shared animation flag and sets two timers, one that shifts
 * the score texts and one that lowers the flag.
 */
#include "pages/TimeUpHandler.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GlobalVariables.h"
#include "session/PlayerPrefs.h"
#include "session/Session.h"

namespace tw = eng::tween;

bool TimeUpHandler::endsOnlyByAFall(const std::string& sceneName) {
  // Free roam has no countdown: the page can only follow a fall (in either theme; the village's
  // free roam has a scene of its own).
  return sceneName == "Village_ThemeFreeMode" || GlobalVariables::mGamePlayMode == eGAMEPLAY_MODE::FREE_ROAM;
}

void TimeUpHandler::awake() {
  if (!endsOnlyByAFall(engine().sceneName())) return;
  // If the picture cannot be loaded, the page keeps the one it has; the title changes either way.
  if (eng::GameObject* bg = mg_BG.get())
    if (auto* img = bg->getComponent<eng::ui::ScreenImage>())
      if (eng::TexturePtr t = eng::textures::load("LEVELFAIL")) img->texture = t;
  if (eng::GameObject* title = mg_Title.get())
    if (auto* text = title->getComponent<eng::ui::ScreenText>()) text->text = "OOPS! YOU FELL";
}

void TimeUpHandler::start() { f_delay = 2; }

// Setting the positions afresh on each showing also undoes the shift of invokeChangePos, which
// would otherwise add up.
void TimeUpHandler::onEnable() {
  auto place = [](const eng::ObjectRef& o, eng::Vec3 p, int value) {
    eng::GameObject* g = o.get();
    if (!g) return;
    g->transform().setLocalPosition(p);
    if (auto* t = g->getComponent<eng::ui::ScreenText>()) t->text = std::to_string(value);
  };
  place(mg_Score, {0.48f, 0.66f, 4}, PlayerPrefs::GetInt(PrefKeys::CurrentScoreForLevel));
  place(mg_TotalScore, {0.48f, 0.515f, 4}, PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame));
}

void TimeUpHandler::update() {
  // Outside the game-over state the key is left alone, so an enabled page cannot send a retry
  // press into a running session.
  if (Session::state() != eGAME_STATE::GameOverState || !engine().input().backKeyDown()) return;
  Session::press(GlobalVariables::g_sRetryButton);
}

// Both helpers use the current f_delay and then raise it by 0.2, even when the object is missing,
// so an unbound button leaves a gap and does not shift the rest. The five fades start at 0.1 to
// 0.9 s and the seven moves at 1.1 to 2.3 s.
void TimeUpHandler::AnimateButtons() {
  f_delay = 0.1f;
  auto fade = [&](const eng::ObjectRef& o, float time) {
    if (eng::GameObject* g = o.get()) tw::fadeTo(*g, 1, {.time = time, .delay = f_delay, .ease = tw::Ease::linear});
    f_delay += 0.2f;
  };
  auto move = [&](const eng::ObjectRef& o, eng::Vec3 to) {
    if (eng::GameObject* g = o.get())
      tw::moveTo(*g, to, {.time = 0.35f, .delay = f_delay, .ease = tw::Ease::easeOutBack, .local = true});
    f_delay += 0.2f;
  };
  fade(mg_BG, 0.5f);
  fade(mg_ScoreBase, 0.35f);
  fade(mg_TotalScoreBase, 0.35f);
  fade(mg_Score, 0.35f);
  fade(mg_TotalScore, 0.35f);
  // Everything inside the panel: the share row centred, Retry under it, Home and More games last.
  move(mg_FB, {0.385f, 0.43f, 3});
  move(mg_Twitter, {0.385f, 0.43f, 3});
  move(mg_Messenger, {0.47f, 0.43f, 3});
  move(mg_WhatsApp, {0.555f, 0.43f, 3});
  move(mg_Retry, {0.415f, 0.315f, 3});
  move(mg_Home, {0.3f, 0.17f, 3});
  move(mg_MG, {0.52f, 0.17f, 3});
  // The last helper call left 2.5 behind; taking 0.2 off gives 2.3, the start of the final move,
  // and the flag is lowered at that moment.
  f_delay -= 0.2f;  // the last delay given
  GlobalVariables::g_bIsAnimationAvailable = true;
  invoke("disableTouch", f_delay, [this] { disableTouch(); });
  // Runs at 0.1 s, well before the score texts begin their fades at 0.7 and 0.9 s.
  invoke("invokeChangePos", 0.1f, [this] { invokeChangePos(); });
}

// Moves relative to the current place: x 0.48 becomes -0.52, with y and z unchanged. A second call
// without onEnable in between would move the texts another whole unit.
void TimeUpHandler::invokeChangePos() {
  for (const eng::ObjectRef* o : {&mg_Score, &mg_TotalScore})
    if (eng::GameObject* g = o->get()) {
      eng::Vec3 p = g->transform().localPosition();
      p.x -= 1;
      g->transform().setLocalPosition(p);
    }
}

void TimeUpHandler::disableTouch() { GlobalVariables::g_bIsAnimationAvailable = false; }

// Reports the texts and the picture actually on the page, not the stored scores, so a dump shows
// what awake and onEnable did. A missing object or component gives an empty string.
void TimeUpHandler::inspect(eng::DumpWriter& out) const {
  auto text = [](const eng::ObjectRef& o) -> std::string {
    eng::GameObject* g = o.get();
    auto* t = g ? g->getComponent<eng::ui::ScreenText>() : nullptr;
    return t ? t->text : std::string();
  };
  out.field("mg_Score", text(mg_Score));
  out.field("mg_TotalScore", text(mg_TotalScore));
  eng::GameObject* bg = mg_BG.get();
  auto* img = bg ? bg->getComponent<eng::ui::ScreenImage>() : nullptr;
  out.field("background", img && img->texture ? img->texture->name() : std::string());
}

std::span<const eng::Binding<TimeUpHandler>> TimeUpHandler::elements() {
  using H = TimeUpHandler;
  // The names are lookup keys, so spellings such as "Messanger" must stay the same as the objects'
  // own names.
  static const eng::Binding<H> table[] = {{"TimeUpBG", &H::mg_BG},
                                          {"TimeUpBGTitle", &H::mg_Title},
                                          {"TU_ScoreBase", &H::mg_ScoreBase},
                                          {"TU_TotalBase", &H::mg_TotalScoreBase},
                                          {"TU_Score", &H::mg_Score},
                                          {"TU_TotalScore", &H::mg_TotalScore},
                                          {"FB", &H::mg_FB},
                                          {"Twitter", &H::mg_Twitter},
                                          {"Messanger", &H::mg_Messenger},
                                          {"Whatsapp", &H::mg_WhatsApp},
                                          {"TU_Retry", &H::mg_Retry},
                                          {"TU_Home", &H::mg_Home},
                                          {"TU_Moregames", &H::mg_MG}};
  return table;
}
