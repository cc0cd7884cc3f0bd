// A named path of scene points: scene data shared by path tweens and the path mover.
// The points are the world positions of the object's children in order, unless `points` is set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class WaypointPath : public Component {
 public:
  std::string pathName;      ///< the name the path is found by; the object's name when empty
  std::vector<Vec3> points;  ///< world positions; empty: the children's positions
  bool closed = false;       ///< the last point joins the first

  const std::string& name() const;
  std::vector<Vec3> worldPoints() const;
  /// The path with this name in the loaded scenes (inactive ones included), or null.
  static WaypointPath* find(std::string_view name);

  void inspect(DumpWriter& out) const override;
};

}  // namespace eng
