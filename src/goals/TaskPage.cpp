/*
 * Waits in the task state for the back key or a tap on OK, and both end in pressOk, which starts
 * play and hides the page. While the tutorial is unfinished, enabling the page also resets the
 * step to 0, makes OK pulse and shows the hint.
 */
#include "goals/TaskPage.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/PulseScale.h"
#include "platform/ui/ScreenImage.h"
#include "session/GameManager.h"
#include "session/Session.h"
#include "ui/ButtonScalingAnimation.h"

void TaskPage::onEnable() {
  if (!Session::tutorialComplete()) {
    // A tutorial left in the middle of an earlier session would keep its step and lock OK for
    // touch-only players; the tutorial starts again from its first step anyway.
    if (GameManager* g = GameManager::Instance()) g->tCount = 0;
    if (eng::GameObject* ok = g_Btn_ok.get()) {
      auto* pulse = ok->getComponent<eng::ui::PulseScale>();
      if (!pulse) pulse = &ok->addComponent<eng::ui::PulseScale>();
      pulse->setEnabled(true);
    }
    if (eng::GameObject* hint = g_pressOk.get()) hint->setActive(true);
  }
}

void TaskPage::update() {
  if (Session::state() != eGAME_STATE::TaskState) return;
  eng::Input& in = engine().input();
  // The back key goes straight to pressOk, without the tutorial step check or the button's pop.
  if (in.backKeyDown()) {
    pressOk();
    return;
  }
  if (!in.mouseButtonDown(0)) return;
  eng::GameObject* ok = g_Btn_ok.get();
  auto* img = ok ? ok->getComponent<eng::ui::ScreenImage>() : nullptr;
  if (!img || !img->screenRect().contains(in.mousePosition())) return;
  GameManager* g = GameManager::Instance();
  // During the tutorial a tap counts only at step 0, the value onEnable sets.
  if (!Session::tutorialComplete() && g && g->tCount != 0) return;
  auto* pop = ok->getComponent<ButtonScalingAnimation>();
  if (!pop) pop = &ok->addComponent<ButtonScalingAnimation>();
  pop->OnButtonClick();
  pressOk();
}

void TaskPage::pressOk() {
  // The step moves to 1 before play starts, so code run by startPlayFromTask already sees the new
  // step.
  if (!Session::tutorialComplete())
    if (GameManager* g = GameManager::Instance()) g->tCount = 1;
  Session::startPlayFromTask();
  gameObject().setActive(false);
}

std::span<const eng::Binding<TaskPage>> TaskPage::elements() {
  using H = TaskPage;
  static const eng::Binding<H> table[] = {{"TaskOK", &H::g_Btn_ok}, {"PressOkHint", &H::g_pressOk}};
  return table;
}
