// The menu scene's controller. The menu pages themselves come later; this holds what the rest of the
// game already relies on: the retry flag, the current page, and the start of the menu flow.
#pragma once

#include "platform/core/Component.h"

enum class eCURRENTPAGE : int {
  None = 0,
  Menu = 1,
  GoatSelection = 2,
  ThemeSelection = 3,
  ModeSelection = 4,
  Settings = 5,
};

class GoatMenuHandler : public eng::Component {
 public:
  /// Set by Retry in a gameplay scene: the menu then opens at theme selection.
  static inline bool isRetryPress = false;

  eCURRENTPAGE mCurrentPage = eCURRENTPAGE::None;
  /// Until the menu pages exist: one button that starts a village time trial with the chosen goat.
  eng::ObjectRef mg_PlayButton;

  static GoatMenuHandler* Instance();
  /// Starts the menu flow (called by the loading page once the menu scene is up).
  void GoatMenuScene();

  void update() override;
  void inspect(eng::Inspector& out) const override;
};
