// The state-machine animator. A shared AnimatorController defines parameters (int, bool, float,
// trigger) with defaults, states (a clip, a speed, looping or held at the end) and transitions
// (from a state or from any state, on conditions over parameters, with a cross-fade and an
// optional exit time). Each Animator holds its own parameter values and current state.
//
//   auto head = std::make_shared<AnimatorController>();
//   head->addInt("IdelNo")
//       .addState({.name = "Hidden", .clip = hiddenClip})
//       .addState({.name = "Show", .clip = showClip, .loop = false})
//       .addTransition({.from = kAnyState, .to = "Show", .when = {Condition::equals("IdelNo", 100)}});
//   obj.addComponent<Animator>(head).setInteger("IdelNo", 100);
//
// Disabling the component stops it advancing and writing transforms; parameters can still be set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipMixer.h"
#include "platform/core/Component.h"

namespace eng {

/// The `from` of a transition that may start in whatever state the animator is in.
inline constexpr const char* kAnyState = "Any State";

enum class ParameterType { Int, Float, Bool, Trigger };

struct Condition {
  enum class Op { Equals, NotEquals, Greater, Less, IsTrue, IsFalse, Triggered };
  std::string parameter;
  Op op = Op::IsTrue;
  float value = 0;  ///< compared with int and float parameters

  static Condition equals(std::string p, int v) { return {std::move(p), Op::Equals, static_cast<float>(v)}; }
  static Condition notEquals(std::string p, int v) { return {std::move(p), Op::NotEquals, static_cast<float>(v)}; }
  static Condition greater(std::string p, float v) { return {std::move(p), Op::Greater, v}; }
  static Condition less(std::string p, float v) { return {std::move(p), Op::Less, v}; }
  static Condition isTrue(std::string p) { return {std::move(p), Op::IsTrue, 0}; }
  static Condition isFalse(std::string p) { return {std::move(p), Op::IsFalse, 0}; }
  static Condition triggered(std::string p) { return {std::move(p), Op::Triggered, 0}; }
};

struct AnimatorStateDef {
  std::string name;
  AnimationClipPtr clip = nullptr;  ///< may be null: a state that poses nothing
  float speed = 1;
  bool loop = true;  ///< false: plays once and holds its last pose
};

struct TransitionDef {
  std::string from;  ///< a state's name, or kAnyState
  std::string to;
  std::vector<Condition> when = {};  ///< all must hold; triggers among them are used up
  float duration = 0.25f;            ///< cross-fade, seconds
  float exitTime = -1;               ///< >= 0: only once the source state has played this many lengths
  bool toSelf = false;               ///< an any-state transition may restart the state it is in
};

class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    ParameterType type;
    float value;  ///< default: ints and bools held as numbers
  };
  struct Transition {
    int from;  ///< -1: any state
    int to;
    struct Test {
      int parameter;
      Condition::Op op;
      float value;
    };
    std::vector<Test> tests;
    float duration;
    float exitTime;
    bool toSelf;
  };

  AnimatorController& addInt(std::string name, int value = 0);
  AnimatorController& addFloat(std::string name, float value = 0);
  AnimatorController& addBool(std::string name, bool value = false);
  AnimatorController& addTrigger(std::string name);
  /// The first state added is the default one, unless setDefaultState names another.
  AnimatorController& addState(AnimatorStateDef def);
  AnimatorController& setDefaultState(std::string_view name);
  /// Names must already exist; a transition naming an unknown state or parameter, or testing a
  /// parameter the wrong way, is dropped with a log line.
  AnimatorController& addTransition(TransitionDef def);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorStateDef>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  /// Places in transitions() of those from `state` (-1: from any state), in the order added.
  const std::vector<int>& transitionsFrom(int state) const;
  int defaultState() const { return defaultState_; }
  int parameterIndex(std::string_view name) const;
  /// Changes whenever a parameter is added or redefined (a nextStamp, so a revision always stands
  /// for the same list of parameters).
  uint64_t parameterRevision() const { return parameterRevision_; }
  /// The same for the states: changes whenever one is added or redefined.
  uint64_t stateRevision() const { return stateRevision_; }
  int stateIndex(std::string_view name) const;

 private:
  AnimatorController& addParameter(std::string name, ParameterType type, float value);
  std::vector<Parameter> parameters_;
  std::vector<AnimatorStateDef> states_;
  std::vector<Transition> transitions_;
  std::vector<int> fromAny_;
  std::vector<std::vector<int>> fromState_;
  int defaultState_ = -1;
  uint64_t parameterRevision_ = 0;
  uint64_t stateRevision_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

/// A parameter named once by a caller that reads or writes it every frame. The animator remembers
/// where the name sits in its controller along with the controller's parameter revision, and
/// searches again whenever the revision differs (another controller, or one that changed).
class AnimatorParameter {
 public:
  explicit AnimatorParameter(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  friend class Animator;
  std::string name_;
  mutable uint64_t revision_ = 0;  // no controller has revision 0
  mutable int index_ = -1;
};

class Animator final : public Component, public detail::Animated {
 public:
  explicit Animator(AnimatorControllerPtr controller = nullptr);

  /// Takes the controller's states and parameter defaults and enters its default state.
  void setController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }

  // Parameters by name. A setter returns false for an unknown name or another type (logged once).
  bool setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  bool setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  bool setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  bool setTrigger(std::string_view name);
  bool resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;
  // The same, for a parameter named once (same results, same warnings).
  bool setInteger(const AnimatorParameter& p, int value);
  int getInteger(const AnimatorParameter& p) const;
  bool setBool(const AnimatorParameter& p, bool value);
  bool getBool(const AnimatorParameter& p) const;
  bool setFloat(const AnimatorParameter& p, float value);
  float getFloat(const AnimatorParameter& p) const;

  /// Name of the state the animator is in (the destination during a cross-fade); "" without one.
  std::string_view currentState() const;
  bool isInTransition() const { return transitionLeft_ > 0; }
  /// Lengths of its clip the current state has played (grows past 1 for a looping state).
  float normalizedTime() const;
  /// Jumps to a state at once, or cross-fades to it, without a transition. False for an unknown state.
  bool play(std::string_view state);
  bool crossFade(std::string_view state, float duration);
  /// Multiplies every state's speed; 1 by default.
  void setSpeed(float s) { speed_ = s; }
  float speed() const { return speed_; }

  void onEnable() override;
  void onDisable() override;
  void inspect(DumpWriter& out) const override;
  void animate(float dt) override;

 private:
  int parameter(std::string_view name, ParameterType type) const;
  int parameter(const AnimatorParameter& p, ParameterType type) const;
  int found(int index) const { return static_cast<size_t>(index) < values_.size() ? index : grown(index); }
  int grown(int index) const;
  void sync();
  void enter(int state, float duration);
  bool conditionsHold(const AnimatorController::Transition& t) const;
  bool tryTransitions();

  AnimatorControllerPtr controller_;
  detail::ClipMixer mixer_;
  mutable std::vector<float> values_;  // grown when a parameter added later is first used
  int current_ = -1;
  float timeInState_ = 0;  // seconds of the state's clip played (speed applied)
  float transitionLeft_ = 0;
  float speed_ = 1;
  // The states' speeds in the mixer are their controller speeds times speed_, as of this state
  // revision and speed_ (its bits): set again only when either changed.
  uint64_t speedsOf_ = 0;
  uint32_t speedsTimes_ = 0;
  mutable std::vector<std::string> warned_;
  // What the last look at the transitions found none for: the state, the parameters' values and
  // the number of transitions. While all three stay the same and none of the transitions looked at
  // waits on an exit time, the answer is the same, so it is not worked out again.
  struct NoTransition {
    bool valid = false;
    int state = -1;
    size_t transitions = 0;
    std::vector<float> values;
  } noTransition_;
};

}  // namespace eng
