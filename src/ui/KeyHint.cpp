/*
 * Runs a one-shot timer in shownFor_: negative while waiting, counting up while the hint shows,
 * then set to a negative value for good. The file-wide gShown outlives the component, so a KeyHint
 * created later in the same run stays hidden.
 */
#include "ui/KeyHint.h"

#include <algorithm>
#include <vector>

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "session/eGAME_STATE.h"

namespace {
bool gShown = false;
}

bool KeyHint::shownThisRun() { return gShown; }
void KeyHint::resetForTests() { gShown = false; }

// At alpha 0 the images and texts are disabled, not just drawn fully transparent.
void KeyHint::setVisible(float alpha) {
  std::vector<eng::ui::ScreenImage*> images;
  std::vector<eng::ui::ScreenText*> texts;
  gameObject().getComponentsInChildren(images, true);
  gameObject().getComponentsInChildren(texts, true);
  for (eng::ui::ScreenImage* i : images) {
    i->colour.a = alpha * mf_PlateAlpha;
    i->setEnabled(alpha > 0);
  }
  for (eng::ui::ScreenText* t : texts) {
    t->colour.a = alpha;
    t->setEnabled(alpha > 0);
  }
}

void KeyHint::start() { setVisible(0); }

void KeyHint::update() {
  if (shownFor_ < 0) {
    if (gShown || currentGameState() != eGAME_STATE::PlayState || !engine().input().anyKeyDown()) return;
    gShown = true;
    shownFor_ = 0;
  }
  // Unscaled time keeps the hint running out even while game time is slowed or stopped.
  shownFor_ += engine().time().unscaledDeltaTime;
  // With 6 s of show and 1 s of fade, 6.25 s gives a fade of 0.25 and alpha 0.75; before 6 s the
  // value is negative and clamps to full strength. The floor keeps a fade time of 0 from dividing
  // by zero.
  const float fade = (shownFor_ - mf_ShowTime) / std::max(1e-3f, mf_FadeTime);
  setVisible(std::clamp(1 - fade, 0.0f, 1.0f));
  if (fade >= 1) shownFor_ = -2;  // done: stays hidden (-2 never shows again)
}

void KeyHint::inspect(eng::DumpWriter& out) const {
  out.field("shown", gShown);
  out.field("showing", shownFor_ >= 0);
}
