// The task intro page: shows the session's four targets; OK (or the back key) starts play.
#pragma once

#include <span>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"

class TaskPage : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<TaskPage>> elements();
  eng::ObjectRef g_Btn_ok;
  eng::ObjectRef g_pressOk;  ///< the hint shown during the tutorial

  void pressOk();

  void onEnable() override;
  void update() override;
  void inspect(eng::Inspector& out) const override;
};
