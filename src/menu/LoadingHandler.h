// In the loading scene: creates the loading page from its template and names it "LoadingPage".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

class LoadingHandler : public eng::Component {
 public:
  const eng::Template* LoadingPage = nullptr;

  void awake() override;
  void inspect(eng::DumpWriter& out) const override;
};
