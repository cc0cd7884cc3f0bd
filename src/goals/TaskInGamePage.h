// The in-game task panel: slides down from the top to show the live counts; its arrow opens and
// closes it.
#pragma once

#include <array>
#include <span>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/render/Texture.h"

class TaskInGamePage : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<TaskInGamePage>> elements();
  static TaskInGamePage* Instance();

  eng::ObjectRef g_Btn_Arrow;
  std::array<eng::TexturePtr, 2> g_Arrow;  ///< arrow for the closed (0) and the open (1) panel
  int taskCount = 0;                       ///< 0 closed, 1 open
  bool isRunning = false;

  void ShowTask();
  void HideTask();
  void OnAnimationComplete();

  void update() override;

  static constexpr std::tuple inspected{eng::field("taskCount", &TaskInGamePage::taskCount),
                                        eng::field("isRunning", &TaskInGamePage::isRunning),
                                        eng::field("g_Btn_Arrow", &TaskInGamePage::g_Btn_Arrow)};
};
