// The ground a world keeps everything on: the rectangle inside its boundary walls, seen from above.
#pragma once

#include "platform/core/Math.h"

namespace content {

struct PlayArea {
  eng::Vec2 min{0}, max{0};  ///< x, z of the walls' inner faces

  bool contains(eng::Vec3 p) const { return p.x >= min.x && p.x <= max.x && p.z >= min.y && p.z <= max.y; }
  /// How far `p` is from the nearest wall (negative outside).
  float clearance(eng::Vec3 p) const {
    return glm::min(glm::min(p.x - min.x, max.x - p.x), glm::min(p.z - min.y, max.y - p.z));
  }
};

}  // namespace content
