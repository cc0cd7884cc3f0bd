// Loads the menu scene directly, without the loading page, 12 s after its scene starts.
#pragma once

#include "platform/core/Component.h"

class AutoLoadMenuScene : public eng::Component {
 public:
  void start() override;
  eng::Routine LoadMenuScene(float seconds);
};
