// The component runtime: hook order within a frame, activation, deferred destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using namespace eng;

namespace {

// Steps an engine by hand and checks which hooks its components get, and in what order. Recorders
// append to this one shared trace, and tests mostly compare it whole, so a missing, extra or
// misplaced call fails. The trace is cleared before each test and again after set-up, leaving only
// the step under test. Other cases use plain counters, lookups and handles to check destruction,
// scene loads, templates, messages and transforms. Much of the engine's work waits for the end of
// a frame, so a tick often stands between a request and its check.
std::vector<std::string> gTrace;

// Writes "name.hook" for each hook it overrides; the name keeps several recorders apart in the
// shared trace.
struct Recorder : Component {
  explicit Recorder(std::string n) : name(std::move(n)) {}
  std::string name;
  void awake() override { gTrace.push_back(name + ".awake"); }
  void onEnable() override { gTrace.push_back(name + ".enable"); }
  void start() override { gTrace.push_back(name + ".start"); }
  void fixedUpdate() override { gTrace.push_back(name + ".fixed"); }
  void update() override { gTrace.push_back(name + ".update"); }
  void lateUpdate() override { gTrace.push_back(name + ".late"); }
  void onDisable() override { gTrace.push_back(name + ".disable"); }
  void onDestroy() override { gTrace.push_back(name + ".destroy"); }
};

struct UpdateOnly : Component {
  int updates = 0;
  void update() override { ++updates; }
};

struct Nothing : Component {};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gTrace.clear(); }
  EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
  }
};

}  // namespace

TEST_F(Lifecycle, HooksRunInFrameOrder) {
  Engine e(quiet());
  e.time().fixedDeltaTime = 0.02f;
  GameObject& o = e.createObject("a");
  o.addComponent<Recorder>("r");
  // Waking and enabling happen inside addComponent; start waits for the first tick.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"r.awake", "r.enable"}));
  gTrace.clear();
  e.tick(0.02f);  // exactly one physics step
  EXPECT_EQ(gTrace, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
  gTrace.clear();
  // Half a fixed step has gathered, too little to run one. Start is also absent, as it runs once.
  e.tick(0.01f);  // no physics step this frame
  EXPECT_EQ(gTrace, (std::vector<std::string>{"r.update", "r.late"}));
}

TEST_F(Lifecycle, OnlyOverriddenHooksAreListed) {
  EXPECT_EQ(hookMaskOf<UpdateOnly>(), uint32_t{kHookUpdate});
  EXPECT_EQ(hookMaskOf<Nothing>(), 0u);
  // Recorder overrides awake, start and the enable hooks too, but the mask lists only the three
  // hooks that run again and again.
  EXPECT_EQ(hookMaskOf<Recorder>(), uint32_t{kHookUpdate | kHookLateUpdate | kHookFixedUpdate});
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
  Engine e(quiet());
  GameObject& parent = e.createObject("parent");
  GameObject& child = e.createObject("child", &parent);
  // Must come before the component is added, or the component would wake at once.
  parent.setActive(false);
  child.addComponent<Recorder>("c");
  EXPECT_TRUE(gTrace.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  e.tick(0.016f);
  EXPECT_TRUE(gTrace.empty());
  parent.setActive(true);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"c.awake", "c.enable"}));
  gTrace.clear();
  parent.setActive(false);
  // Switching the parent off reaches the child's component, though the child's own active flag was
  // not touched.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"c.disable"}));
  gTrace.clear();
  e.tick(0.016f);
  EXPECT_TRUE(gTrace.empty()) << "a disabled component gets no hooks";
}

TEST_F(Lifecycle, DisabledComponentStartsWhenEnabled) {
  Engine e(quiet());
  e.time().fixedDeltaTime = 1;  // keep physics steps out of the trace
  GameObject& o = e.createObject("o");
  auto& r = o.addComponent<Recorder>("r");
  r.setEnabled(false);
  // This tick passes while the component is disabled, so its start is still owed when it is
  // enabled later.
  e.tick(0.01f);
  gTrace.clear();
  r.setEnabled(true);
  e.tick(0.01f);
  // The enable entry comes from setEnabled itself, the other three from the tick.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(Lifecycle, SceneBuildWakesAfterEverythingIsCreated) {
  Engine e(quiet());
  e.registerScene("s", [](Engine& en) {
    en.createObject("a").addComponent<Recorder>("a");
    // Marks the moment after the component was added. It lands before "a.awake", unlike
    // addComponent outside a build, which wakes at once; an awake hook can therefore count on the
    // whole scene being there.
    gTrace.push_back("built a");
    en.createObject("b").addComponent<Recorder>("b");
  });
  e.loadSceneNow("s");
  EXPECT_EQ(gTrace, (std::vector<std::string>{"built a", "a.awake", "a.enable", "b.awake", "b.enable"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
  Engine e(quiet());
  e.time().fixedDeltaTime = 1;
  GameObject& parent = e.createObject("parent");
  GameObject& child = e.createObject("child", &parent);
  auto& r = child.addComponent<Recorder>("c");
  // Handles to the parent, the child and the component, to show that destroying the parent ends
  // all three.
  ObjectRef parentRef = parent, childRef = child;
  Ref<Recorder> recRef = r;
  e.tick(0.01f);
  gTrace.clear();
  e.destroy(parent);
  EXPECT_TRUE(childRef) << "still alive until the frame ends";
  e.tick(0.01f);
  // The doomed component still gets its update and late update in this frame; disable and destroy
  // follow at its end.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"c.update", "c.late", "c.disable", "c.destroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(e.find("child"), nullptr);
  // A new object may reuse the slot; the old handle must not resolve to it.
  GameObject& fresh = e.createObject("fresh");
  EXPECT_FALSE(parentRef);
  EXPECT_NE(ObjectRef(fresh), parentRef);
  EXPECT_EQ(parentRef, ObjectRef(parentRef)) << "a stale handle still compares equal to itself";
}

TEST_F(Lifecycle, DelayedDestructionUsesScaledTime) {
  Engine e(quiet());
  GameObject& o = e.createObject("o");
  ObjectRef ref = o;
  e.destroy(o, 1.0f);
  // Set after the destroy call and still honoured: the delay is counted in scaled time as it
  // passes. In unscaled time the object would be gone before the 1.5 s of the first loop are over.
  e.time().timeScale = 0.5f;
  for (int i = 0; i < 15; ++i) e.tick(0.1f);  // 0.75 s scaled
  EXPECT_TRUE(ref);
  for (int i = 0; i < 6; ++i) e.tick(0.1f);  // 1.05 s scaled
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentsAddedAndRemovedWhileRunning) {
  Engine e(quiet());
  struct Spawner : Component {
    int frames = 0;
    void update() override {
      // Frame 1 adds the component, frame 2 gives it its first update, and frame 3 asks for its
      // removal, which happens when that frame ends.
      if (++frames == 1) gameObject().addComponent<UpdateOnly>();
      if (frames == 3) engine().destroy(*gameObject().getComponent<UpdateOnly>());
    }
  };
  GameObject& o = e.createObject("o");
  o.addComponent<Spawner>();
  e.tick(0.01f);
  auto* added = o.getComponent<UpdateOnly>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->updates, 0) << "a component added during update starts next frame";
  // Needed because the raw pointer cannot tell that its component is gone; after the third tick
  // only the handle may be asked.
  Ref<UpdateOnly> ref = added;
  e.tick(0.01f);
  EXPECT_EQ(added->updates, 1);
  e.tick(0.01f);  // removed at the end of this frame
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.getComponent<UpdateOnly>(), nullptr);
}

TEST_F(Lifecycle, FindsByNameTagAndType) {
  Engine e(quiet());
  GameObject& a = e.createObject("A");
  a.setTag("Car");
  GameObject& hidden = e.createObject("Hidden", &a);
  hidden.addComponent<UpdateOnly>();
  hidden.setActive(false);
  EXPECT_EQ(e.find("A"), &a);
  // The scene-wide searches skip inactive objects unless told otherwise, while findChild and
  // child(i) below return them as well.
  EXPECT_EQ(e.find("Hidden"), nullptr);
  EXPECT_EQ(e.findIncludingInactive("Hidden"), &hidden);
  EXPECT_EQ(e.findWithTag("Car"), &a);
  EXPECT_EQ(e.findComponent<UpdateOnly>(), nullptr);
  EXPECT_NE(e.findComponent<UpdateOnly>(true), nullptr);
  EXPECT_EQ(a.findChild("Hidden"), &hidden);
  EXPECT_EQ(a.child(0), &hidden);
  // An index past the last child gives null.
  EXPECT_EQ(a.child(1), nullptr);
}

TEST_F(Lifecycle, SceneLoadKeepsPersistentObjects) {
  Engine e(quiet());
  e.registerScene("one", [](Engine& en) {
    en.createObject("keeper").addComponent<Recorder>("keeper");
    en.createObject("local").addComponent<Recorder>("local");
  });
  e.registerScene("two", [](Engine& en) { en.createObject("fresh"); });
  e.loadSceneNow("one");
  // Can only be done after the load, when the object exists; from then on it outlives the scene
  // that made it.
  e.dontDestroyOnLoad(*e.find("keeper"));
  e.tick(0.01f);
  gTrace.clear();
  e.loadScene("two");
  EXPECT_EQ(e.sceneName(), "one") << "a load waits for the end of the frame";
  e.tick(0.01f);
  EXPECT_EQ(e.sceneName(), "two");
  EXPECT_NE(e.find("keeper"), nullptr);
  EXPECT_EQ(e.find("local"), nullptr);
  EXPECT_NE(e.find("fresh"), nullptr);
  // The dropped object gets its destroy hook, and the kept one must not.
  EXPECT_NE(std::find(gTrace.begin(), gTrace.end(), "local.destroy"), gTrace.end());
  EXPECT_EQ(std::find(gTrace.begin(), gTrace.end(), "keeper.destroy"), gTrace.end());
  // An unknown scene leaves the current one loaded and puts the name in the log.
  e.loadScene("nowhere");
  e.tick(0.01f);
  EXPECT_EQ(e.sceneName(), "two");
  EXPECT_TRUE(e.log().contains("nowhere"));
}

TEST_F(Lifecycle, TemplatesMakeAwakeCopies) {
  Engine e(quiet());
  Template t{"Crate", [](Engine& en) -> GameObject& {
               GameObject& o = en.createObject("Crate");
               en.createObject("Piece", &o).addComponent<Recorder>("piece");
               return o;
             }};
  e.registerTemplate(t);
  GameObject& copy = e.instantiate(*e.findTemplate("Crate"), {1, 2, 3}, quatFromEuler({0, 90, 0}));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"piece.awake", "piece.enable"}));
  // The piece sits at the origin of its parent, and a turn about Y leaves heights alone, so it
  // takes the copy's height of 2.
  EXPECT_NEAR(copy.findChild("Piece")->transform().position().y, 2.0f, 1e-6);
  EXPECT_EQ(e.findTemplate("Nope"), nullptr);
}

namespace {
// The name is what lets the message be sent as a string as well as by type.
struct Ping {
  static constexpr const char* name = "Ping";
};
struct Pinged : Component, Receiver<Ping> {
  int count = 0;
  void receive(const Ping&) override { ++count; }
};
}  // namespace

TEST_F(Lifecycle, MessagesReachReceivers) {
  Engine e(quiet());
  // Ties the string "Ping" to the type; the send by name below relies on it.
  registerMessage<Ping>();
  GameObject& o = e.createObject("o");
  auto& p = o.addComponent<Pinged>();
  o.addComponent<UpdateOnly>();
  // Returns how many receivers were reached. UpdateOnly sits on the same object but does not
  // receive Ping, so the answer is 1.
  EXPECT_EQ(o.sendMessage(Ping{}), 1);
  EXPECT_EQ(o.sendMessage("Ping"), 1);
  EXPECT_EQ(p.count, 2);
  // A name that was never registered reaches nobody and is no error.
  EXPECT_EQ(o.sendMessage("Unknown"), 0);
}

TEST_F(Lifecycle, TransformHierarchyAndEuler) {
  Engine e(quiet());
  GameObject& parent = e.createObject("p");
  GameObject& child = e.createObject("c", &parent);
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  child.transform().setLocalPosition({0, 0, 1});
  const Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);  // +Z forward turned by +90 yaw points along +X
  EXPECT_NEAR(p.z, 0, 1e-5);
  // Angles read back within 0 to 360: -90 becomes 270, and 450 becomes 90.
  const struct {
    Vec3 in, out;
  } cases[] = {{{0, -90, 0}, {0, 270, 0}},
               {{10, 20, 30}, {10, 20, 30}},
               {{-6, 0, 0}, {354, 0, 0}},
               {{0, 0, -1}, {0, 0, 359}},
               {{0, 450, 0}, {0, 90, 0}}};
  for (const auto& c : cases) {
    parent.transform().setEulerAngles(c.in);
    const Vec3 got = parent.transform().eulerAngles();
    // The small offset keeps rounding at the wrap from failing the check: 359.9999 read for 0
    // becomes 360.0009, wraps to 0.0009 and lies close to the expected 0.001.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::fmod(got[i] + 0.001f, 360.f), c.out[i] + 0.001f, 1e-3) << i;
  }
  // With the parent's turn removed, local and world Z agree, so the child goes from 1 to 1 + 2 =
  // 3.
  parent.transform().setEulerAngles({0, 0, 0});
  child.transform().translate({0, 0, 2});
  EXPECT_NEAR(child.transform().position().z, 3, 1e-5);
  child.setParent(nullptr);
  EXPECT_NEAR(child.transform().position().z, 3, 1e-5) << "re-parenting keeps the world placement";
}
