/*
 * Runs a state machine over clips. An AnimatorController holds the parameters, states and
 * transitions, with names resolved to indices as transitions are added; it can be shared, so each
 * Animator keeps its own parameter values, current state and mixer. Game code sets parameters, and
 * once a frame animate picks up additions to the controller, takes at most one transition,
 * refreshes the speeds and advances the mixer. State indices are the same in controller and mixer,
 * which both grow only at the end between calls of setController.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Compat.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Stamp.h"

namespace eng {

namespace {

const char* parameterTypeName(ParameterType t) {
  switch (t) {
    case ParameterType::Int:
      return "int";
    case ParameterType::Float:
      return "float";
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Decides which tests a parameter may be given in a transition. Floats get no equality test, and a
// trigger can be tested for being set but not for being unset.
bool opFits(ParameterType t, Condition::Op op) {
  using Op = Condition::Op;
  switch (t) {
    case ParameterType::Int:
      return op == Op::Equals || op == Op::NotEquals || op == Op::Greater || op == Op::Less;
    case ParameterType::Float:
      return op == Op::Greater || op == Op::Less;
    case ParameterType::Bool:
      return op == Op::IsTrue || op == Op::IsFalse;
    case ParameterType::Trigger:
      return op == Op::Triggered || op == Op::IsTrue;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controller.

AnimatorController& AnimatorController::addParameter(std::string name, ParameterType type, float value) {
  // The new stamp makes every AnimatorParameter look its index up again. A parameter of the same
  // name is replaced in place, so indices held by transitions still point at it; animators that
  // already took the old one keep their current value.
  parameterRevision_ = nextStamp();
  const int i = parameterIndex(name);
  if (i >= 0)
    parameters_[i] = {std::move(name), type, value};
  else
    parameters_.push_back({std::move(name), type, value});
  return *this;
}

// Every kind of value is stored as a float, so an int is sure to be exact only up to 16,777,216
// either way.
AnimatorController& AnimatorController::addInt(std::string name, int value) {
  return addParameter(std::move(name), ParameterType::Int, static_cast<float>(value));
}
AnimatorController& AnimatorController::addFloat(std::string name, float value) {
  return addParameter(std::move(name), ParameterType::Float, value);
}
AnimatorController& AnimatorController::addBool(std::string name, bool value) {
  return addParameter(std::move(name), ParameterType::Bool, value ? 1.0f : 0.0f);
}
AnimatorController& AnimatorController::addTrigger(std::string name) {
  return addParameter(std::move(name), ParameterType::Trigger, 0);
}

AnimatorController& AnimatorController::addState(AnimatorStateDef def) {
  // Animators compare this stamp in animate and rewrite their clip speeds when it has changed.
  stateRevision_ = nextStamp();
  const int i = stateIndex(def.name);
  if (i >= 0) {
    states_[i] = std::move(def);
  } else {
    states_.push_back(std::move(def));
    // The first state added is the default until setDefaultState names another.
    if (defaultState_ < 0) defaultState_ = 0;
  }
  return *this;
}

AnimatorController& AnimatorController::setDefaultState(std::string_view name) {
  const int i = stateIndex(name);
  if (i < 0)
    warn("animator: no state \"" + std::string(name) + "\" to make the default");
  else
    defaultState_ = i;
  return *this;
}

// States and parameters must be added before the transitions that name them, because names become
// indices here. A transition that fails a check is dropped whole: nothing is stored until the
// checks are over.
AnimatorController& AnimatorController::addTransition(TransitionDef def) {
  auto drop = [&](const std::string& why) -> AnimatorController& {
    warn("animator: transition \"" + def.from + "\" -> \"" + def.to + "\" dropped: " + why);
    return *this;
  };
  // A `from` of -1 stands for any state, and a negative exit time means there is none.
  Transition t{.from = -1,
               .to = stateIndex(def.to),
               .tests = {},
               .duration = std::max(0.0f, def.duration),
               .exitTime = def.exitTime,
               .toSelf = def.toSelf};
  if (def.from != kAnyState) {
    t.from = stateIndex(def.from);
    if (t.from < 0) return drop("no state \"" + def.from + "\"");
  }
  if (t.to < 0) return drop("no state \"" + def.to + "\"");
  for (const Condition& c : def.when) {
    const int p = parameterIndex(c.parameter);
    if (p < 0) return drop("no parameter \"" + c.parameter + "\"");
    if (!opFits(parameters_[p].type, c.op))
      return drop("that test does not apply to the " + std::string(parameterTypeName(parameters_[p].type)) +
                  " parameter \"" + c.parameter + "\"");
    t.tests.push_back({p, c.op, c.value});
  }
  // Without this a transition with nothing to wait for would be taken on the first frame; an exit
  // time of 1 is one full length of the clip.
  if (t.tests.empty() && t.exitTime < 0) {
    warn("animator: transition \"" + def.from + "\" -> \"" + def.to +
         "\" has no condition and no exit time; it waits for the end of the clip");
    t.exitTime = 1;
  }
  const int index = static_cast<int>(transitions_.size());
  if (t.from < 0) {
    fromAny_.push_back(index);
  } else {
    // The list reaches only as far as the highest state that has a transition of its own;
    // transitionsFrom answers for those beyond it with an empty list.
    if (static_cast<size_t>(t.from) >= fromState_.size()) fromState_.resize(static_cast<size_t>(t.from) + 1);
    fromState_[static_cast<size_t>(t.from)].push_back(index);
  }
  transitions_.push_back(std::move(t));
  return *this;
}

const std::vector<int>& AnimatorController::transitionsFrom(int state) const {
  static const std::vector<int> none;
  if (state < 0) return fromAny_;
  return static_cast<size_t>(state) < fromState_.size() ? fromState_[static_cast<size_t>(state)] : none;
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Animator.

Animator::Animator(AnimatorControllerPtr controller) : detail::Animated(mixer_), mixer_(*this) {
  // The default state is entered here already, before the component is enabled.
  setController(std::move(controller));
}

// Starts afresh: parameter values return to the controller's defaults and the default state is
// entered from its beginning, even when the same controller is given again. A null controller
// leaves the animator empty.
void Animator::setController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  // The memo compares only a state index, a transition count and values, which could match by
  // chance in another controller.
  noTransition_.valid = false;
  speedsOf_ = 0;
  mixer_.clear();
  values_.clear();
  current_ = -1;
  timeInState_ = transitionLeft_ = 0;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) values_.push_back(p.value);
  // Added in the controller's order, so that one index serves both lists. A state that does not
  // loop holds its last pose and stays enabled.
  for (const auto& def : controller_->states()) {
    AnimationState& s = mixer_.state(mixer_.add(def.clip, def.name));
    s.wrapMode = def.loop ? WrapMode::Loop : WrapMode::ClampForever;
    s.speed = def.speed;
  }
  if (controller_->defaultState() >= 0) enter(controller_->defaultState(), 0);
}

// Finds a parameter of the wanted type, or -1. A trigger also passes as a bool, but not the other
// way round. Each missing name is reported once per animator, whichever type was asked for, so a
// call made every frame does not flood the log.
int Animator::parameter(std::string_view name, ParameterType type) const {
  const int i = controller_ ? controller_->parameterIndex(name) : -1;
  const bool fits =
      i >= 0 && (controller_->parameters()[i].type == type ||
                 (type == ParameterType::Bool && controller_->parameters()[i].type == ParameterType::Trigger));
  if (fits) return found(i);
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    warn("animator: \"" + gameObject().name() + "\" has no " + parameterTypeName(type) + " parameter \"" +
         std::string(name) + "\"");
  }
  return -1;
}

// Reuses the index kept in `p` while the controller's parameter stamp is the one it was found
// under. A failed lookup keeps -1 and so searches by name again on each use; a handle used with
// another controller is looked up anew.
int Animator::parameter(const AnimatorParameter& p, ParameterType type) const {
  if (controller_ && p.index_ >= 0 && p.revision_ == controller_->parameterRevision()) {
    // The same list of parameters as when the name was found: only the type asked for may differ.
    const ParameterType t = controller_->parameters()[p.index_].type;
    if (t == type || (type == ParameterType::Bool && t == ParameterType::Trigger)) return found(p.index_);
  }
  p.index_ = parameter(p.name_, type);
  p.revision_ = controller_ ? controller_->parameterRevision() : 0;
  return p.index_;
}

int Animator::grown(int index) const {
  // A parameter the shared controller gained after this animator took it starts at its default.
  const auto& params = controller_->parameters();
  // With two values held and index 3 asked for, the defaults of parameters 2 and 3 are appended;
  // values already set are not touched.
  for (size_t i = values_.size(); i <= static_cast<size_t>(index); ++i) values_.push_back(params[i].value);
  return index;
}

// Like the other setters, changes nothing and returns false when the name or type does not fit;
// the getters then return 0 or false.
bool Animator::setInteger(std::string_view name, int value) {
  const int i = parameter(name, ParameterType::Int);
  if (i >= 0) values_[i] = static_cast<float>(value);
  return i >= 0;
}

int Animator::getInteger(std::string_view name) const {
  const int i = parameter(name, ParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

// On a trigger, true arms it and false clears it, as setTrigger and resetTrigger do.
bool Animator::setBool(std::string_view name, bool value) {
  const int i = parameter(name, ParameterType::Bool);
  if (i >= 0) values_[i] = value ? 1.0f : 0.0f;
  return i >= 0;
}

bool Animator::getBool(std::string_view name) const {
  const int i = parameter(name, ParameterType::Bool);
  return i >= 0 && values_[i] != 0;
}

bool Animator::setFloat(std::string_view name, float value) {
  const int i = parameter(name, ParameterType::Float);
  if (i >= 0) values_[i] = value;
  return i >= 0;
}

float Animator::getFloat(std::string_view name) const {
  const int i = parameter(name, ParameterType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}

// The trigger stays set over any number of frames until a transition that tests it is taken or it
// is cleared by code.
bool Animator::setTrigger(std::string_view name) {
  const int i = parameter(name, ParameterType::Trigger);
  if (i >= 0) values_[i] = 1;
  return i >= 0;
}

bool Animator::resetTrigger(std::string_view name) {
  const int i = parameter(name, ParameterType::Trigger);
  if (i >= 0) values_[i] = 0;
  return i >= 0;
}

// The overloads from here on do the same as those by name, but skip the name search while the
// handle's index is still good.
bool Animator::setInteger(const AnimatorParameter& p, int value) {
  const int i = parameter(p, ParameterType::Int);
  if (i >= 0) values_[i] = static_cast<float>(value);
  return i >= 0;
}

int Animator::getInteger(const AnimatorParameter& p) const {
  const int i = parameter(p, ParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

bool Animator::setBool(const AnimatorParameter& p, bool value) {
  const int i = parameter(p, ParameterType::Bool);
  if (i >= 0) values_[i] = value ? 1.0f : 0.0f;
  return i >= 0;
}

bool Animator::getBool(const AnimatorParameter& p) const {
  const int i = parameter(p, ParameterType::Bool);
  return i >= 0 && values_[i] != 0;
}

bool Animator::setFloat(const AnimatorParameter& p, float value) {
  const int i = parameter(p, ParameterType::Float);
  if (i >= 0) values_[i] = value;
  return i >= 0;
}

float Animator::getFloat(const AnimatorParameter& p) const {
  const int i = parameter(p, ParameterType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}

// Asks by name alone, whatever the type, and reports nothing when it is missing.
bool Animator::hasParameter(std::string_view name) const {
  return controller_ && controller_->parameterIndex(name) >= 0;
}

// During a cross-fade this is already the state being faded to, since enter switches at once.
std::string_view Animator::currentState() const {
  if (!controller_ || current_ < 0) return {};
  return controller_->states()[current_].name;
}

float Animator::normalizedTime() const {
  if (!controller_ || current_ < 0) return 0;
  const auto& clip = controller_->states()[current_].clip;
  const float len = clip ? clip->length() : 0.0f;
  // Not wrapped: 1.25 s spent in a state with a looping 0.5 s clip gives 2.5, two and a half
  // rounds.
  return len > 0 ? timeInState_ / len : 0.0f;
}

// Playing the current state starts it again from its beginning; an unknown name changes nothing.
bool Animator::play(std::string_view state) {
  const int i = controller_ ? controller_->stateIndex(state) : -1;
  if (i < 0) return false;
  enter(i, 0);
  return true;
}

bool Animator::crossFade(std::string_view state, float duration) {
  const int i = controller_ ? controller_->stateIndex(state) : -1;
  if (i < 0) return false;
  enter(i, duration);
  return true;
}

void Animator::enter(int state, float duration) {
  // Without the stop, the mixer would let a clip that is already playing keep its time.
  if (state == current_) mixer_.stop(state);  // a restart begins the clip again
  current_ = state;
  timeInState_ = 0;
  transitionLeft_ = duration;
  // A fade needs a clip to fade from; when none leads, the state plays at full weight at once,
  // whatever the duration.
  if (duration > 0 && mixer_.leading() >= 0)
    mixer_.crossFade(state, duration);
  else
    mixer_.play(state);
}

// All tests must hold, and an empty list passes, leaving only the exit time to wait for. It
// indexes values_ directly, so values_ must cover every parameter; animate sees to that with sync.
bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
  using Op = Condition::Op;
  for (const auto& test : t.tests) {
    const float v = values_[test.parameter];
    bool ok = false;
    switch (test.op) {
      case Op::Equals:
        ok = v == test.value;
        break;
      case Op::NotEquals:
        ok = v != test.value;
        break;
      case Op::Greater:
        ok = v > test.value;
        break;
      case Op::Less:
        ok = v < test.value;
        break;
      case Op::IsTrue:
      case Op::Triggered:
        ok = v != 0;
        break;
      case Op::IsFalse:
        ok = v == 0;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::tryTransitions() {
  const auto& transitions = controller_->transitions();
  NoTransition& memo = noTransition_;
  // Nothing that decides the outcome has changed since the last search found no way out, so the
  // search is skipped.
  if (memo.valid && memo.state == current_ && memo.transitions == transitions.size() && memo.values == values_)
    return false;
  const auto& states = controller_->states();
  const auto& clip = states[current_].clip;
  const float len = clip ? clip->length() : 0.0f;
  bool timed = false;  // a transition waits on the exit time, which moves every frame
  // Any-state transitions are looked at first, then the current state's, each in the order added.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k : controller_->transitionsFrom(pass == 0 ? -1 : current_)) {
      const auto& t = transitions[static_cast<size_t>(k)];
      // Otherwise a condition that stays true would restart the state every frame.
      if (pass == 0 && t.to == current_ && !t.toSelf) continue;
      if (t.exitTime >= 0) {
        timed = true;
        // An exit time of 0.9 on a 0.5 s clip waits for 0.45 s of state time. A clip without
        // length does not hold the transition back.
        if (len > 0 && timeInState_ < t.exitTime * len) continue;
      }
      if (!conditionsHold(t)) continue;
      // Only triggers tested by the transition being taken are used up, and only once all its
      // tests have held; others stay set for later frames.
      for (const auto& test : t.tests)
        if (controller_->parameters()[test.parameter].type == ParameterType::Trigger) values_[test.parameter] = 0;
      memo.valid = false;
      enter(t.to, t.duration);
      return true;
    }
  }
  // A transition with an exit time can come due with no value changing, so such a state is
  // searched every frame.
  memo.valid = !timed;
  if (memo.valid) {
    memo.state = current_;
    memo.transitions = transitions.size();
    memo.values = values_;
  }
  return false;
}

void Animator::sync() {
  // The controller is shared and may have grown since this animator took it.
  const auto& params = controller_->parameters();
  for (size_t i = values_.size(); i < params.size(); ++i) values_.push_back(params[i].value);
  const auto& states = controller_->states();
  // States added below get no speed here; forgetting the stamp makes animate write it before the
  // mixer advances.
  speedsOf_ = 0;
  for (size_t i = static_cast<size_t>(mixer_.count()); i < states.size(); ++i) {
    AnimationState& s = mixer_.state(mixer_.add(states[i].clip, states[i].name));
    s.wrapMode = states[i].loop ? WrapMode::Loop : WrapMode::ClampForever;
  }
  // Covers a controller that had no states yet when this animator took it.
  if (current_ < 0 && controller_->defaultState() >= 0) enter(controller_->defaultState(), 0);
}

void Animator::animate(float dt) {
  if (!controller_) return;
  if (values_.size() != controller_->parameters().size() ||
      static_cast<size_t>(mixer_.count()) != controller_->states().size())
    sync();
  if (current_ < 0) return;
  // Done before the advance, so a parameter set during this frame's update already shows in this
  // frame's pose.
  tryTransitions();
  const auto& states = controller_->states();
  const uint32_t times = compat::bitCast<uint32_t>(speed_);
  // Speeds are rewritten only when the controller's states or the animator's own speed changed: a
  // state speed of 1.5 at an animator speed of 2 plays at 3.
  if (speedsOf_ != controller_->stateRevision() || speedsTimes_ != times) {
    for (int i = 0; i < mixer_.count(); ++i) mixer_.state(i).speed = states[i].speed * speed_;
    speedsOf_ = controller_->stateRevision();
    speedsTimes_ = times;
  }
  mixer_.advance(dt, seen());
  // State time runs at the same rate as the clip, so exit times follow the speed: 0.02 s at 1.5
  // times 2 adds 0.06. The transition below counts plain seconds instead.
  timeInState_ += dt * states[current_].speed * speed_;
  transitionLeft_ = std::max(0.0f, transitionLeft_ - dt);
}

void Animator::onEnable() {
  if (AnimationSystem* sys = engine().system<AnimationSystem>())
    sys->add(*this);
  else
    engine().log().write("animator: no animation system installed; \"" + gameObject().name() + "\" stays still");
}

// Only leaves the system's list; state, values and times are kept, so enabling again goes on from
// there.
void Animator::onDisable() {
  if (AnimationSystem* sys = engine().system<AnimationSystem>()) sys->remove(*this);
}

void Animator::inspect(DumpWriter& out) const {
  out.field("state", currentState());
  if (!controller_) return;
  const auto& params = controller_->parameters();
  for (size_t i = 0; i < params.size(); ++i) {
    // Turns the stored floats back into their declared kinds; a trigger shows as true while it
    // waits to be used.
    switch (params[i].type) {
      case ParameterType::Int:
        out.field(params[i].name, static_cast<int>(values_[i]));
        break;
      case ParameterType::Float:
        out.field(params[i].name, values_[i]);
        break;
      case ParameterType::Bool:
      case ParameterType::Trigger:
        out.field(params[i].name, values_[i] != 0);
        break;
    }
  }
}

}  // namespace eng
