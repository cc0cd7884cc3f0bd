/*
 * Forwards a component's requests to the engine that owns the timers and routines, passing the
 * component itself along so that they can be tied to it. The engine is reached through object_,
 * which must be set before nearly everything here; setEnabled and inspect also work without it.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/Engine.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

// The flag changes before the engine is told, so the engine sees the new value. Without an object
// only the flag changes.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->engine().componentEnabledChanged(*this);
}

void Component::inspect(DumpWriter& out) const {
  if (inspectTable_) inspectTable_(*this, out);
}

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  // Drop namespaces and template arguments: "eng::Foo<Bar>" reads as "Foo".
  if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
  // Must follow the cut at '<': in "eng::Foo<eng::Bar>" the last "::" would otherwise lie inside
  // the argument.
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

void Component::invoke(std::string name, float delay, std::function<void()> call) {
  engine().addTimedCall(*this, std::move(name), delay, -1, std::move(call));
}

void Component::invokeRealtime(std::string name, float delay, std::function<void()> call) {
  engine().addTimedCall(*this, std::move(name), delay, -1, std::move(call), true);
}

// The floor of 0 keeps a negative interval from matching the -1 that invoke passes for a single
// call.
void Component::invokeRepeating(std::string name, float delay, float interval, std::function<void()> call) {
  engine().addTimedCall(*this, std::move(name), delay, std::max(0.0f, interval), std::move(call));
}

void Component::cancelInvoke(std::string_view name) { engine().cancelTimedCalls(*this, name, false); }
void Component::cancelAllInvokes() { engine().cancelTimedCalls(*this, {}, true); }
bool Component::isInvoking(std::string_view name) const { return engine().hasTimedCall(*this, name); }

RoutineId Component::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { engine().stopRoutine(*this, id); }
void Component::stopAllRoutines() { engine().stopRoutines(*this); }
// Asks by id alone, while stopRoutine also passes this component.
bool Component::isRoutineRunning(RoutineId id) const { return engine().routineRunning(id); }

}  // namespace eng
