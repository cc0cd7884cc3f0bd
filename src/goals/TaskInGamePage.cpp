/*
 * The panel's state is taskCount, with isRunning as a lock while it slides. A tap on the arrow in
 * update calls ShowTask or HideTask, both start the same kind of slide, and OnAnimationComplete
 * swaps the arrow picture and releases the lock. While the tutorial runs, the arrow answers only
 * at step 4, and closing the panel moves the tutorial on to step 5.
 */
#include "goals/TaskInGamePage.h"

#include "goals/TaskHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/GameManager.h"
#include "session/Session.h"
#include "ui/ButtonScalingAnimation.h"

TaskInGamePage* TaskInGamePage::Instance() { return eng::lazyInstance<TaskInGamePage>(); }

namespace {
bool tutorialRunning() { return !Session::tutorialComplete(); }
int tutorialStep() {
  GameManager* g = GameManager::Instance();
  // Without a GameManager the step reads 0, which keeps the arrow locked during the tutorial.
  return g ? g->tCount : 0;
}
}  // namespace

void TaskInGamePage::update() {
  if (isEnded(Session::state())) {
    gameObject().setActive(false);
    return;
  }
  eng::Input& in = engine().input();
  // Taps during a slide are ignored, so two opposite slides cannot run against each other.
  if (in.mouseButtonDown(0) && !isRunning) {
    eng::GameObject* arrow = g_Btn_Arrow.get();
    auto* img = arrow ? arrow->getComponent<eng::ui::ScreenImage>() : nullptr;
    if (img && img->screenRect().contains(in.mousePosition()) && (!tutorialRunning() || tutorialStep() == 4)) {
      auto* pop = arrow->getComponent<ButtonScalingAnimation>();
      if (!pop) pop = &arrow->addComponent<ButtonScalingAnimation>();
      pop->OnButtonClick();
      if (taskCount == 0)
        ShowTask();
      else
        HideTask();
    }
  }
  // Counts are rewritten each frame, but only while the panel is open and play is on.
  if (taskCount == 1 && Session::inGameplay()) {
    if (TaskHandler* t = TaskHandler::Instance()) {
      for (int slot = 0; slot < 4; ++slot)
        if (eng::GameObject* o = Session::taskProgressText(slot))
          if (auto* text = o->getComponent<eng::ui::ScreenText>())
            text->text = std::to_string(t->count(slot)) + " / " + std::to_string(t->target(slot));
    }
  }
}

namespace {
void slide(TaskInGamePage& page, float y) {
  const float z = page.transform().localPosition().z;
  // The slide may finish after the page is gone, so the callback checks a reference instead of
  // using a raw pointer.
  eng::Ref<TaskInGamePage> self(&page);
  eng::tween::moveTo(page.gameObject(), {0.3f, y, z},
                     {.time = 0.5f, .delay = 0.1f, .ease = eng::tween::Ease::easeOutBack, .onComplete = [self] {
                        if (TaskInGamePage* p = self.get()) p->OnAnimationComplete();
                      }});
}
}  // namespace

void TaskInGamePage::ShowTask() {
  isRunning = true;
  // Set before the slide, since OnAnimationComplete uses it to choose the arrow. It must stay 0 or
  // 1, the only indexes g_Arrow has.
  taskCount = 1;
  slide(*this, 0.77f);
  // The hint is moved far aside and stays active.
  if (tutorialRunning())
    if (eng::GameObject* hint = Session::tutorialHint()) hint->transform().setLocalPosition({500, 500, 20});
}

void TaskInGamePage::HideTask() {
  isRunning = true;
  taskCount = 0;
  slide(*this, 0.99f);
  if (tutorialRunning()) {
    if (GameManager* g = GameManager::Instance()) g->tCount = 5;
    Session::showTutorialStep(5);
  }
}

void TaskInGamePage::OnAnimationComplete() {
  if (eng::GameObject* arrow = g_Btn_Arrow.get())
    if (auto* img = arrow->getComponent<eng::ui::ScreenImage>()) img->texture = g_Arrow[taskCount];
  isRunning = false;
}

std::span<const eng::Binding<TaskInGamePage>> TaskInGamePage::elements() {
  using H = TaskInGamePage;
  static const eng::Binding<H> table[] = {{"TaskArrow", &H::g_Btn_Arrow}};
  return table;
}
