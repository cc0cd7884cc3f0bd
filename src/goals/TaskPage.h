// The task intro page: shows the session's four targets; OK (or the back key) starts play.
#pragma once

#include "platform/core/Component.h"

class TaskPage : public eng::Component {
 public:
  eng::ObjectRef g_Btn_ok;
  eng::ObjectRef g_pressOk;  ///< the hint shown during the tutorial

  void pressOk();

  void onEnable() override;
  void update() override;
  void inspect(eng::Inspector& out) const override;
};
