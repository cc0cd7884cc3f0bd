// The achievements list page: writes the targets once, lists progress, scrolls by dragging, and
// registers itself as the page the play check needs.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"

class AchievementsHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<AchievementsHandler>> elements();
  /// The page registered by being shown in this scene; null when none has been.
  static AchievementsHandler* Instance();

  std::vector<std::string> AchievementsTitle, AchievementsDescription;
  int m_iTotalAchievements = 5;
  std::vector<eng::ObjectRef> achievementObjects;
  eng::ObjectRef dragObj;
  float UpperLimit = 0, LowerLimit = 0;
  float initx = 0, ydiff = 0, offset = 0;
  bool onpress = false, isMoving = false;

  void setAchievemntTargetFirstTime(int achievementCount, int targetVal);
  /// Achievement n's target (1..10): the stored one, else the one the list writes on its first run.
  static int targetOf(int n);
  void setValuesOnAchievement();
  void checkForAchievementsComplete();
  void ResetAchievement();

  void awake() override;
  void onEnable() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;
  void inspect(eng::DumpWriter& out) const override;
};
