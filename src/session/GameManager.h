// The one component that survives scene loads: the tutorial step counter and the loading flag.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class GameManager : public eng::Component {
 public:
  /// True from the loading page's start until it hands over to the loaded scene.
  bool isLoadingPageEnable = false;
  /// Tutorial step: 0 before the tutorial starts, then 1 to 7. Not stored.
  int tCount = 0;

  /// The instance, found lazily in the loaded scenes; null when there is none.
  static GameManager* Instance();

  void awake() override;
  void onDestroy() override;

  static constexpr std::tuple inspected{eng::field("isLoadingPageEnable", &GameManager::isLoadingPageEnable),
                                        eng::field("tCount", &GameManager::tCount)};
};
