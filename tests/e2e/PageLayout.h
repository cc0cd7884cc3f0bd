// Layout checks of a page on a screen shape, shared by the in-game and the menu screen tests: what
// a person would call squashed, spilling or out of place fails here.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/UiSystem.h"

namespace e2e {

inline bool restingScale(const eng::GameObject& o) {
  const eng::Vec3 s = o.transform().localScale();
  return s.x == 0 && s.y == 0;
}

/// On the page under `root`, every picture at rest is drawn in its texture's proportions unless it
/// is a stretchable frame, and every label lies inside its frame at a readable size.
inline void expectUnsquashed(eng::GameObject& root) {
  std::vector<eng::ui::ScreenImage*> images;
  root.getComponentsInChildren(images, false);
  for (eng::ui::ScreenImage* img : images) {
    if (!img->isActiveAndEnabled() || !img->texture || img->border != eng::Vec4(0) || !restingScale(img->gameObject()))
      continue;
    const float tw = static_cast<float>(img->texture->width()), th = static_cast<float>(img->texture->height());
    const eng::Rect r = img->screenRect();
    if (tw < 24 || th < 24 || r.width <= 1 || r.height <= 1) continue;
    EXPECT_NEAR((r.width / r.height) / (tw / th), 1.0f, 0.03f)
        << img->gameObject().name() << " is drawn " << r.width << " x " << r.height << " from a " << tw << " x " << th
        << " picture";
  }
  std::vector<eng::ui::ScreenText*> texts;
  root.getComponentsInChildren(texts, false);
  for (eng::ui::ScreenText* t : texts) {
    const eng::ui::ScreenImage* frame = t->frame.get();
    if (!t->isActiveAndEnabled() || t->text.empty() || !frame || !frame->isActiveAndEnabled() ||
        !restingScale(frame->gameObject()))
      continue;
    const eng::Rect r = t->screenRect(), f = frame->screenRect();
    const std::string what = t->gameObject().name() + " \"" + t->text + "\"";
    EXPECT_GE(r.x, f.x - 1) << what << " spills past the left of its frame";
    EXPECT_LE(r.x + r.width, f.x + f.width + 1) << what << " spills past the right of its frame";
    EXPECT_GE(r.y, f.y - 1) << what;
    EXPECT_LE(r.y + r.height, f.y + f.height + 1) << what;
    EXPECT_GE(t->fitScale(), 0.45f) << what << " is shrunk to fit";
  }
}

/// Each named element lies wholly inside the named panel, and no two of them overlap.
inline void expectInsidePanel(const std::string& panel, const std::vector<std::string>& items) {
  const std::optional<eng::Rect> p = eng::ui::findDrawnRect(panel);
  ASSERT_TRUE(p) << panel;
  std::vector<std::pair<std::string, eng::Rect>> placed;
  for (const std::string& name : items) {
    const std::optional<eng::Rect> r = eng::ui::findDrawnRect(name);
    ASSERT_TRUE(r) << name;
    EXPECT_GE(r->x, p->x - 1) << name << " pokes out of " << panel << " on the left";
    EXPECT_LE(r->x + r->width, p->x + p->width + 1) << name << " pokes out of " << panel << " on the right";
    EXPECT_GE(r->y, p->y - 1) << name << " pokes out of " << panel << " below";
    EXPECT_LE(r->y + r->height, p->y + p->height + 1) << name << " pokes out of " << panel << " above";
    for (const auto& [other, o] : placed) {
      const float dx = std::min(r->x + r->width, o.x + o.width) - std::max(r->x, o.x);
      const float dy = std::min(r->y + r->height, o.y + o.height) - std::max(r->y, o.y);
      EXPECT_FALSE(dx > 1 && dy > 1) << name << " runs into " << other;
    }
    placed.push_back({name, *r});
  }
}

}  // namespace e2e
