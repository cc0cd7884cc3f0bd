// Headless screen-layer drawing: the quads a frame would draw, recorded in order instead.
#pragma once

#include <vector>

#include "platform/ui/DrawList.h"

struct QuadRecorder : eng::ui::QuadSink {
  std::vector<eng::ui::UiQuad> quads;
  void quad(const eng::ui::UiQuad& q) override { quads.push_back(q); }
};
