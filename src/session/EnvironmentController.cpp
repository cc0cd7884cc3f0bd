/*
 * Looks a name up in a fixed table and switches environment sets on and off to match. Zones pass
 * their own object's name when the goat or car enters, so a zone's name has to equal a row's name
 * to have an effect.
 */
#include "session/EnvironmentController.h"

#include "characters/CharacterController.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"

EnvironmentController* EnvironmentController::Instance() { return eng::lazyInstance<EnvironmentController>(); }

void EnvironmentController::SetToActiveDeactive(const std::string& name) {
  struct Row {
    const char* name;
    int shown[3];
    int hidden[5];
  };
  // Each row names all the indices 0 to 7 once across its two lists; one left out would keep
  // whatever state it had before.
  static const Row rows[] = {
      {"ENV0", {0, 1, 3}, {2, 4, 5, 6, 7}}, {"ENV1", {1, 0, 2}, {3, 4, 5, 6, 7}}, {"ENV2", {2, 1, 4}, {0, 3, 5, 6, 7}},
      {"ENV3", {3, 0, 5}, {1, 2, 4, 6, 7}}, {"ENV4", {4, 2, 7}, {0, 1, 3, 6, 5}}, {"ENV5", {5, 3, 6}, {0, 1, 2, 4, 7}},
      {"ENV6", {6, 5, 7}, {0, 1, 2, 3, 4}}, {"ENV7", {7, 4, 6}, {0, 1, 2, 3, 5}},
  };
  // A name without a row changes nothing, and an empty reference is skipped.
  for (const Row& r : rows) {
    if (name != r.name) continue;
    for (int i : r.shown)
      if (eng::GameObject* o = ENV_Sets[i].get()) o->setActive(true);
    for (int i : r.hidden)
      if (eng::GameObject* o = ENV_Sets[i].get()) o->setActive(false);
    return;
  }
}

void EnvironmentController::inspect(eng::DumpWriter& out) const {
  std::vector<eng::ObjectRef> sets(ENV_Sets.begin(), ENV_Sets.end());
  out.field("ENV_Sets", sets);
  std::vector<bool> active;
  // An empty reference counts as inactive, which keeps positions in this list equal to indices in
  // ENV_Sets.
  for (const auto& s : ENV_Sets) active.push_back(s.get() && s->activeSelf());
  std::vector<int> shown;
  for (size_t i = 0; i < active.size(); ++i)
    if (active[i]) shown.push_back(static_cast<int>(i));
  out.field("shown", shown);
}

void EnvironmentZone::onTriggerEnter(const eng::Collision& other) {
  eng::GameObject* o = other.otherObject();
  if (!o || (!CharacterController::isPlayerGoat(o) && o->name() != "JeepCollider")) return;
  if (EnvironmentController* env = EnvironmentController::Instance()) env->SetToActiveDeactive(gameObject().name());
}
