/*
 * Supplies a path's name and points, each with a fallback to the game object when unset; lookup
 * compares the same name that the dump reports.
 */
#include "platform/core/WaypointPath.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"

namespace eng {

const std::string& WaypointPath::name() const { return pathName.empty() ? gameObject().name() : pathName; }

std::vector<Vec3> WaypointPath::worldPoints() const {
  // Stored points are already world positions, so the object's transform is not applied.
  if (!points.empty()) return points;
  std::vector<Vec3> out;
  for (GameObject* ch : gameObject().children()) out.push_back(ch->transform().position());
  return out;
}

WaypointPath* WaypointPath::find(std::string_view name) {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  // With duplicate names, the first one in the engine's list wins.
  for (WaypointPath* p : e->findComponents<WaypointPath>(true))
    if (p->name() == name) return p;
  return nullptr;
}

void WaypointPath::inspect(DumpWriter& out) const {
  out.field("pathName", name());
  out.field("pointCount", static_cast<int>(worldPoints().size()));
}

}  // namespace eng
