// The state-machine animator: parameters and conditions, any-state transitions, triggers and exit
// times, events in its clips, a switched-off animator, and bad definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/Install.h"
#include "platform/core/Engine.h"
#include "support/Yaw.h"

using namespace eng;

namespace {

// Message sent by a clip event. The clip knows it just by text, so `name` must match the string
// given to event() in ClipEventsReachTheObject.
struct OnHeadChange {
  static constexpr const char* name = "OnHeadChange";
};

struct HeadChangeCounter : Component, Receiver<OnHeadChange> {
  int calls = 0;
  void receive(const OnHeadChange&) override { ++calls; }
};

// A clip that holds the jaw at `yaw` degrees, so the pose tells which state shows.
AnimationClipPtr hold(const std::string& name, float yaw, float length = 1) {
  auto c = AnimationClip::make(name, {.length = length});
  // Two equal keys at the ends make any sampled time give the same yaw, while `length` still
  // decides how long the state takes to reach a normalised time of 1.
  c->eulers("Jaw", {{0, {0, yaw, 0}}, {length, {0, yaw, 0}}});
  return c;
}

class AnimatorFixture : public ::testing::Test {
 protected:
  // Animation is installed before a test can add an Animator. The jaw is a child of the head
  // because the clips address it by the name "Jaw" from the animator's object.
  AnimatorFixture() : e(quiet()) {
    installAnimation(e);
    head = &e.createObject("Head");
    jaw = &e.createObject("Jaw", head);
  }
  static EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
  }
  // Steps the engine in fixed frames. The 1e-4 slack keeps rounding in the summed `t` from adding
  // a frame: run(0.2f) gives four ticks, at t = 0, 0.05, 0.1 and 0.15. A time between frames is
  // rounded up, so 0.12 gives three.
  void run(float seconds, float dt = 0.05f) {
    for (float t = 0; t + 1e-4f < seconds; t += dt) e.tick(dt);
  }
  // Counts matching lines, not matches: the bool from find() adds 0 or 1, so a line that holds the
  // text twice still counts once.
  int logLines(std::string_view text) {
    int n = 0;
    for (const auto& l : e.log().lines()) n += l.find(text) != std::string::npos;
    return n;
  }

  Engine e;
  GameObject* head;
  GameObject* jaw;
};

// The menu head's machine: "IdelNo" 100 shows it, 10 sends it off, 0 hides it, 1..2 pick idles.
AnimatorControllerPtr headController() {
  auto c = std::make_shared<AnimatorController>();
  // Hidden is added first and is the state the animator starts in, which agrees with "IdelNo"
  // starting at 0. The values 1 and 2 have no any-state transition, so Hidden and Leave ignore
  // them. The 0.1 s fades last two of the fixture's default frames.
  c->addInt("IdelNo")
      .addState({.name = "Hidden", .clip = hold("Hidden", 0)})
      .addState({.name = "Show", .clip = hold("Show", 90, 0.5f), .loop = false})
      .addState({.name = "Leave", .clip = hold("Leave", -90)})
      .addState({.name = "Idle1", .clip = hold("Idle1", 10)})
      .addState({.name = "Idle2", .clip = hold("Idle2", 20)})
      .addTransition({.from = kAnyState, .to = "Show", .when = {Condition::equals("IdelNo", 100)}, .duration = 0.1f})
      .addTransition({.from = kAnyState, .to = "Leave", .when = {Condition::equals("IdelNo", 10)}, .duration = 0.1f})
      .addTransition({.from = kAnyState, .to = "Hidden", .when = {Condition::equals("IdelNo", 0)}, .duration = 0})
      .addTransition({.from = "Show", .to = "Idle1", .when = {Condition::equals("IdelNo", 1)}, .duration = 0.1f})
      .addTransition({.from = "Show", .to = "Idle2", .when = {Condition::equals("IdelNo", 2)}, .duration = 0.1f})
      .addTransition({.from = "Idle1", .to = "Idle2", .when = {Condition::equals("IdelNo", 2)}, .duration = 0.1f})
      .addTransition({.from = "Idle2", .to = "Idle1", .when = {Condition::equals("IdelNo", 1)}, .duration = 0.1f});
  return c;
}

}  // namespace

TEST_F(AnimatorFixture, IntParameterSelectsStates) {
  auto& anim = head->addComponent<Animator>(headController());
  EXPECT_EQ(anim.currentState(), "Hidden");
  struct Step {
    int idelNo;
    const char* state;
    float yaw;
  };
  // Idle1 is reached only from Show or Idle2, so 1 right after "Leave" stays there.
  const Step steps[] = {{100, "Show", 90}, {1, "Idle1", 10}, {2, "Idle2", 20}, {10, "Leave", -90},
                        {1, "Leave", -90}, {0, "Hidden", 0}, {100, "Show", 90}};
  // The steps share one animator, so each starts from the state the last one left; reordering the
  // rows changes what they should expect.
  for (const Step& s : steps) {
    anim.setInteger("IdelNo", s.idelNo);
    // Four ticks of 0.05 s are twice the longest fade, so the pose checked below belongs to the
    // target state alone.
    run(0.2f);
    EXPECT_EQ(anim.currentState(), s.state) << "IdelNo " << s.idelNo;
    EXPECT_NEAR(yawOf(*jaw), s.yaw, 0.01f) << "IdelNo " << s.idelNo;
    EXPECT_EQ(anim.getInteger("IdelNo"), s.idelNo);
  }
  // A condition that keeps holding does not restart the state it led to.
  const float before = anim.normalizedTime();
  run(0.1f);
  EXPECT_GT(anim.normalizedTime(), before);
}

TEST_F(AnimatorFixture, AnyStateTransitionCrossFades) {
  auto& anim = head->addComponent<Animator>(headController());
  e.tick(0.05f);
  anim.setInteger("IdelNo", 100);
  e.tick(0.05f);  // half of the 0.1 s fade from Hidden (0°) to Show (90°)
  EXPECT_TRUE(anim.isInTransition());
  EXPECT_NEAR(yawOf(*jaw), 45, 0.5f);
  // The second 0.05 s completes the 0.1 s fade, and the transition must end in that same frame,
  // leaving nothing of Hidden in the pose.
  e.tick(0.05f);
  EXPECT_FALSE(anim.isInTransition());
  EXPECT_NEAR(yawOf(*jaw), 90, 0.01f);
}

// One transition A -> B guarded by a single condition, for each kind of test.
struct ConditionCase {
  // Chooses which add and set calls the test makes. It must suit the condition, since a transition
  // that tests a parameter in the wrong way is dropped when it is added.
  ParameterType type;
  Condition condition;
  // One float serves the four types: it is cast for an int, compared with 0 for a bool, and for a
  // trigger any value but 0 means that it is set.
  float value;
  bool fires;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages, so it has to stay in the namespace of ConditionCase.
void PrintTo(const ConditionCase& c, std::ostream* os) {
  // Indexed by the numeric value of `op`, so the order must follow that enumeration; an operation
  // added there needs its text here, or the index runs past the end.
  static const char* ops[] = {"equals", "notEquals", "greater", "less", "isTrue", "isFalse", "triggered"};
  *os << ops[static_cast<int>(c.condition.op)] << " " << c.condition.value << " with " << c.value;
}

// AnimatorFixture is already a ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Conditions : public AnimatorFixture, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, GuardTheTransition) {
  const ConditionCase& c = GetParam();
  auto ctl = std::make_shared<AnimatorController>();
  // The parameter is declared before the transition is added, because addTransition checks the
  // condition against the parameter's type there and then.
  switch (c.type) {
    case ParameterType::Int:
      ctl->addInt("p");
      break;
    case ParameterType::Float:
      ctl->addFloat("p");
      break;
    case ParameterType::Bool:
      ctl->addBool("p");
      break;
    case ParameterType::Trigger:
      ctl->addTrigger("p");
      break;
  }
  // With a duration of 0 the change is finished within the single tick below. A has no other way
  // out, so a condition that fails leaves it current.
  ctl->addState({.name = "A", .clip = hold("A", 0)})
      .addState({.name = "B", .clip = hold("B", 90)})
      .addTransition({.from = "A", .to = "B", .when = {c.condition}, .duration = 0});
  auto& anim = head->addComponent<Animator>(ctl);
  switch (c.type) {
    case ParameterType::Int:
      anim.setInteger("p", static_cast<int>(c.value));
      break;
    case ParameterType::Float:
      anim.setFloat("p", c.value);
      break;
    case ParameterType::Bool:
      anim.setBool("p", c.value != 0);
      break;
    case ParameterType::Trigger:
      // A case with value 0 leaves the trigger untouched, which is how "not triggered" is
      // expressed.
      if (c.value != 0) anim.setTrigger("p");
      break;
  }
  e.tick(0.05f);
  EXPECT_EQ(anim.currentState(), c.fires ? "B" : "A");
}

// The rows where the value equals the threshold pin down that greater and less are strict: 3 is
// neither greater nor less than 3. The generated names hold just letters and digits, as GoogleTest
// requires, and follow the row's position, so a row put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Tests, Conditions,
                         ::testing::Values(ConditionCase{ParameterType::Int, Condition::equals("p", 3), 3, true},
                                           ConditionCase{ParameterType::Int, Condition::equals("p", 3), 4, false},
                                           ConditionCase{ParameterType::Int, Condition::notEquals("p", 3), 4, true},
                                           ConditionCase{ParameterType::Int, Condition::notEquals("p", 3), 3, false},
                                           ConditionCase{ParameterType::Int, Condition::greater("p", 3), 4, true},
                                           ConditionCase{ParameterType::Int, Condition::greater("p", 3), 3, false},
                                           ConditionCase{ParameterType::Int, Condition::less("p", 3), 2, true},
                                           ConditionCase{ParameterType::Int, Condition::less("p", 3), 3, false},
                                           ConditionCase{ParameterType::Float, Condition::greater("p", 0.5f), 0.6f,
                                                         true},
                                           ConditionCase{ParameterType::Float, Condition::less("p", 0.5f), 0.6f, false},
                                           ConditionCase{ParameterType::Bool, Condition::isTrue("p"), 1, true},
                                           ConditionCase{ParameterType::Bool, Condition::isTrue("p"), 0, false},
                                           ConditionCase{ParameterType::Bool, Condition::isFalse("p"), 0, true},
                                           ConditionCase{ParameterType::Trigger, Condition::triggered("p"), 1, true},
                                           ConditionCase{ParameterType::Trigger, Condition::triggered("p"), 0, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AnimatorFixture, BoolFlagsMoveBetweenStates) {
  // A person's walk / idle / run machine, each state reached from the others by its flag.
  auto ctl = std::make_shared<AnimatorController>();
  // "Idle" starts true to agree with the starting state. "IdleNumber" guards no transition; it is
  // there to show that writing the flags leaves another parameter's value alone.
  ctl->addInt("IdleNumber").addBool("Idle", true).addBool("Walk").addBool("Run");
  ctl->addState({.name = "Idle", .clip = hold("Idle", 0)})
      .addState({.name = "Walk", .clip = hold("Walk", 30)})
      .addState({.name = "Run", .clip = hold("Run", 60)});
  // Flag and state share a name, so one string serves as both the target and the condition.
  for (const char* to : {"Idle", "Walk", "Run"})
    ctl->addTransition({.from = kAnyState, .to = to, .when = {Condition::isTrue(to)}, .duration = 0.1f});
  auto& anim = head->addComponent<Animator>(ctl);
  anim.setInteger("IdleNumber", 7);
  struct Flags {
    bool idle, walk, run;
    const char* state;
  };
  // The first three rows set exactly one flag, so the order of the transitions does not matter.
  // The last clears them all: no condition holds, and the animator must stay in Idle.
  for (const Flags& f : {Flags{false, true, false, "Walk"}, Flags{false, false, true, "Run"},
                         Flags{true, false, false, "Idle"}, Flags{false, false, false, "Idle"}}) {
    anim.setBool("Idle", f.idle);
    anim.setBool("Walk", f.walk);
    anim.setBool("Run", f.run);
    run(0.2f);
    EXPECT_EQ(anim.currentState(), f.state);
    EXPECT_EQ(anim.getBool("Walk"), f.walk);
  }
  EXPECT_EQ(anim.getInteger("IdleNumber"), 7);
}

TEST_F(AnimatorFixture, TriggerIsUsedUpAndExitTimeReturns) {
  auto ctl = std::make_shared<AnimatorController>();
  // The way back has no condition, just an exit time of 1, meaning one full pass of the 0.3 s
  // clip. The entering tick already plays 0.05 s, so four more ticks reach 0.25 s, still in Jump,
  // and the next three pass 0.3 s and return to Idle.
  ctl->addTrigger("Jump")
      .addState({.name = "Idle", .clip = hold("Idle", 0)})
      .addState({.name = "Jump", .clip = hold("Jump", 90, 0.3f), .loop = false})
      .addTransition({.from = "Idle", .to = "Jump", .when = {Condition::triggered("Jump")}, .duration = 0})
      .addTransition({.from = "Jump", .to = "Idle", .duration = 0, .exitTime = 1});
  auto& anim = head->addComponent<Animator>(ctl);
  anim.setTrigger("Jump");
  e.tick(0.05f);
  EXPECT_EQ(anim.currentState(), "Jump");
  run(0.2f);
  EXPECT_EQ(anim.currentState(), "Jump");  // 0.25 s of a 0.3 s clip
  run(0.15f);
  EXPECT_EQ(anim.currentState(), "Idle");
  run(0.5f);
  EXPECT_EQ(anim.currentState(), "Idle");  // the trigger was used once
}

TEST_F(AnimatorFixture, ClipEventsReachTheObject) {
  registerMessage<OnHeadChange>();
  auto show = AnimationClip::make("Show", {.length = 0.5f});
  // The clip loops every 0.5 s, so its event falls at 0.4, 0.9 and 1.4 s. The 1.2 s run ends well
  // between the last two, and frame rounding cannot alter the count.
  show->eulers("Jaw", {{0, {0, 0, 0}}, {0.5f, {0, 90, 0}}}).event(0.4f, "OnHeadChange");
  auto ctl = std::make_shared<AnimatorController>();
  ctl->addState({.name = "Show", .clip = show});
  // The counter sits on the head, beside the animator, since that is the object the clip's events
  // are delivered to, not the jaw that the clip moves.
  auto& counter = head->addComponent<HeadChangeCounter>();
  head->addComponent<Animator>(ctl);
  run(1.2f);
  EXPECT_EQ(counter.calls, 2);  // at 0.4 and 0.9
}

TEST_F(AnimatorFixture, SwitchedOffAnimatorKeepsStillButTakesParameters) {
  auto& anim = head->addComponent<Animator>(headController());
  e.tick(0.05f);
  anim.setEnabled(false);
  jaw->transform().setLocalEulerAngles({0, 45, 0});  // as a released ragdoll part would be
  // The value is accepted and kept while the animator is off, but nothing acts on it: the state
  // stays Hidden and the jaw keeps the 45 degrees set by hand.
  EXPECT_TRUE(anim.setInteger("IdelNo", 100));
  run(0.3f);
  EXPECT_EQ(anim.currentState(), "Hidden");
  EXPECT_NEAR(yawOf(*jaw), 45, 1e-3f);
  // No parameter is set again here. The stored 100 alone must start the move to Show once frames
  // count again.
  anim.setEnabled(true);
  run(0.2f);
  EXPECT_EQ(anim.currentState(), "Show");
}

TEST_F(AnimatorFixture, BadNamesAreLoggedAndRefused) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->addBool("Walk").addState({.name = "Idle", .clip = hold("Idle", 0)});
  // No state is called "Nowhere", so this transition is refused on being added; transitions() is
  // empty before any animator sees the controller.
  ctl->addTransition({.from = "Idle", .to = "Nowhere", .when = {Condition::isTrue("Walk")}});
  ctl->addTransition(
      {.from = "Idle", .to = "Idle", .when = {Condition::equals("Walk", 1)}});  // not how a bool is tested
  EXPECT_TRUE(ctl->transitions().empty());
  EXPECT_EQ(logLines("dropped"), 2);

  auto& anim = head->addComponent<Animator>(ctl);
  EXPECT_FALSE(anim.setInteger("Walk", 1));  // a bool, not an int
  // "Speed" is asked for three times, two writes and a read, to show that the warning is not
  // repeated. Reading the missing int gives 0.
  EXPECT_FALSE(anim.setInteger("Speed", 1));
  EXPECT_FALSE(anim.setInteger("Speed", 2));
  EXPECT_EQ(anim.getInteger("Speed"), 0);
  EXPECT_FALSE(anim.play("Nowhere"));
  EXPECT_EQ(logLines("parameter \"Speed\""), 1);  // once, however often it is asked for

  // An animator without a controller reports an empty state name and must get through a tick.
  auto& empty = e.createObject("Other").addComponent<Animator>();
  EXPECT_EQ(empty.currentState(), "");
  e.tick(0.05f);
}

TEST_F(AnimatorFixture, AParameterNamedOnceFollowsItsNameAcrossControllers) {
  // The same names at other places, of other types, or missing: a remembered place must never
  // read or write the wrong parameter.
  auto walkFirst = std::make_shared<AnimatorController>();
  // Walk is at place 0 here. In the next controller Speed is there and Walk is at place 2, so a
  // place remembered from this one would point at a float.
  walkFirst->addBool("Walk").addBool("Run").addFloat("Speed", 1.5f);
  auto walkSecond = std::make_shared<AnimatorController>();
  walkSecond->addFloat("Speed", 2.5f).addBool("Run").addBool("Walk");
  auto walkAnInt = std::make_shared<AnimatorController>();
  walkAnInt->addInt("Walk").addBool("Run").addFloat("Speed");
  auto noWalk = std::make_shared<AnimatorController>();
  noWalk->addBool("Run").addFloat("Speed");

  struct Case {
    const char* what;
    AnimatorControllerPtr controller;
    bool takesWalk;
    float speed;
  };
  // `walkFirst` comes back as the fourth case and again expects 1.5, not the 3 written in the
  // first round: taking a controller starts from its defaults.
  const Case cases[] = {{"walk first", walkFirst, true, 1.5f},
                        {"walk moved", walkSecond, true, 2.5f},
                        {"walk an int", walkAnInt, false, 0},
                        {"walk back first", walkFirst, true, 1.5f},
                        {"no walk", noWalk, false, 0}};
  auto& anim = head->addComponent<Animator>();
  // Made once, outside the loop, so that whatever the two remember from one controller is put to
  // the test by the next.
  const AnimatorParameter walk("Walk"), speed("Speed");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    anim.setController(c.controller);
    EXPECT_FLOAT_EQ(anim.getFloat(speed), c.speed);
    EXPECT_EQ(anim.setBool(walk, true), c.takesWalk);
    EXPECT_EQ(anim.getBool(walk), c.takesWalk);
    EXPECT_EQ(anim.getBool("Walk"), c.takesWalk) << "the same slot as by name";
    // In `noWalk` Run is at place 0, where Walk was in the case before, so a write through a stale
    // place would show up here.
    EXPECT_FALSE(anim.getBool("Run")) << "no other parameter written";
    EXPECT_TRUE(anim.setFloat(speed, 3));
    EXPECT_FLOAT_EQ(anim.getFloat("Speed"), 3);
  }
  // Two of the controllers refuse Walk as a bool, with three calls each, yet one line is logged
  // for the six.
  EXPECT_EQ(logLines("no bool parameter \"Walk\""), 1) << "warned once, as by name";
}

TEST_F(AnimatorFixture, AParameterAddedToASharedControllerLaterIsUsable) {
  // The controller gains parameters after the animator took it; setting one before the next
  // frame must land in its own slot and survive that frame.
  auto ctl = std::make_shared<AnimatorController>();
  ctl->addBool("Walk").addState({.name = "Idle", .clip = hold("Idle", 0)});
  auto& anim = head->addComponent<Animator>(ctl);
  // Hides the fixture's run() in this test, so frames are stepped with e.tick(). The read below
  // happens before "Run" exists, and that failed lookup must not stick.
  const AnimatorParameter run("Run");
  EXPECT_FALSE(anim.getBool(run));
  // Jump, Run and Speed take places 1, 2 and 3, beyond the single value the animator had when it
  // took the controller.
  ctl->addBool("Jump").addBool("Run").addFloat("Speed", 2);
  EXPECT_TRUE(anim.setBool(run, true));
  EXPECT_TRUE(anim.setBool("Jump", true));
  EXPECT_FLOAT_EQ(anim.getFloat("Speed"), 2) << "a later parameter starts at its default";
  // The tick must not put the values back to their defaults: Run and Jump stay true, and Walk,
  // which was not written, stays false.
  e.tick(0.05f);
  EXPECT_TRUE(anim.getBool(run));
  EXPECT_TRUE(anim.getBool("Jump"));
  EXPECT_FALSE(anim.getBool("Walk"));
}
