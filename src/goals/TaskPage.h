// The task intro page: shows the session's four targets; OK (or the back key) starts play.
#pragma once

#include <span>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class TaskPage : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<TaskPage>> elements();
  eng::ObjectRef g_Btn_ok;
  eng::ObjectRef g_pressOk;  ///< the hint shown during the tutorial

  void pressOk();

  void onEnable() override;
  void update() override;

  static constexpr std::tuple inspected{eng::field("g_Btn_ok", &TaskPage::g_Btn_ok),
                                        eng::field("g_pressOk", &TaskPage::g_pressOk)};
};
