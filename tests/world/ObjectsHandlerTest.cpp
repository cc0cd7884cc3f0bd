// The respawn queue: first in, first out; the distances 34 and 35; the camera plane; the copy at the
// recorded placement; kinds without a template.
#include <algorithm>

#include "WorldTestKit.h"
#include "platform/render/MeshRenderer.h"
#include "world/DebrisFade.h"

using namespace world_test;

namespace {

/// A world with the queue, a crate template for WOODENBOX, a goat object and a camera at the
/// origin looking along +Z.
struct QueueWorld : World {
  // The handler is a reference into the world, bound once the base class is built. Only the wooden
  // box slot gets a template, so the other kinds have nothing to be copied from.
  QueueWorld() : handler(queue()) {
    e.registerTemplate({"Crate", [](Engine& en) -> GameObject& {
                          GameObject& o = en.createObject("Crate");
                          auto& id = o.addComponent<ObjectID>();
                          id.mObjectType = eOBJECT_TYPE::WOODENBOX;
                          GameObject& plank = en.createObject("Plank", &o);
                          plank.addComponent<BoxCollider>();
                          id.objChildren.push_back(plank);
                          return o;
                        }});
    handler.mp_WoodenBox = e.findTemplate("Crate");
    goatObj = &e.createObject("Goat");
    handler.Character = *goatObj;
    camera({0, 0, 0}, {0, 0, 1});
  }

  // Builds each object from the crate template and then overwrites its kind, so kinds without a
  // template of their own can be queued too. The placement is passed to instantiate, which makes
  // it the object's first position.
  GameObject& object(eOBJECT_TYPE kind, Vec3 at, float yaw = 0) {
    GameObject& o = e.instantiate(*e.findTemplate("Crate"), at, quatFromEuler({0, yaw, 0}));
    o.getComponent<ObjectID>()->mObjectType = kind;
    return o;
  }
  void goatAt(Vec3 p) { goatObj->transform().setPosition(p); }
  void frame() { e.tick(e.time().fixedDeltaTime); }
  // Copies are created as children of the handler, while object() gives its objects no parent, so
  // the identities found below the handler are the respawned ones alone.
  std::vector<ObjectID*> copies() {
    std::vector<ObjectID*> out;
    handler.gameObject().getComponentsInChildren(out);
    return out;
  }

  ObjectsHandler& handler;
  GameObject* goatObj = nullptr;
};

}  // namespace

// The second call for the same parent, the object without an ObjectID and the null pointer must
// each leave the queue as it was. No frame runs, so nothing can leave it before it is counted.
TEST(ObjectsHandler, QueuesEachParentOnceAndOnlyWithAnIdentity) {
  QueueWorld w;
  GameObject& a = w.object(eOBJECT_TYPE::WOODENBOX, {0, 0, -50});
  GameObject& bare = w.e.createObject("NoIdentity");
  w.handler.OnDestroyObject(&a);
  w.handler.OnDestroyObject(&a);
  w.handler.OnDestroyObject(&bare);
  w.handler.OnDestroyObject(nullptr);
  EXPECT_EQ(w.handler.queueLength(), 1u);
  EXPECT_TRUE(w.handler.checkForObjectAlreadyAddedInQueueForRecreation(a));
  EXPECT_FALSE(w.handler.checkForObjectAlreadyAddedInQueueForRecreation(bare));
}

// The debris lies behind the camera, so distance alone decides. Both limits are inclusive: at 34
// the debris goes but its entry stays queued, and at 35 the copy appears and the entry is used up.
TEST(ObjectsHandler, RemovalNeedsThirtyFourAndRecreationThirtyFive) {
  struct Row {
    float distance;
    bool removed, recreated;
  };
  for (const Row& r : {Row{33.9f, false, false}, Row{34, true, false}, Row{34.9f, true, false}, Row{35, true, true}}) {
    SCOPED_TRACE(r.distance);
    QueueWorld w;
    const Vec3 at{0, 0, -40};  // behind the camera
    ObjectRef a = w.object(eOBJECT_TYPE::WOODENBOX, at);
    w.goatAt(at + Vec3(r.distance, 0, 0));
    w.handler.OnDestroyObject(a.get());
    // Removal and recreation happen in different frames, so one frame would not be enough to see
    // both.
    for (int i = 0; i < 5; ++i) w.frame();
    EXPECT_EQ(!a, r.removed);
    EXPECT_EQ(w.copies().size(), r.recreated ? 1u : 0u);
    EXPECT_EQ(w.handler.queueLength(), r.recreated ? 0u : 1u);
  }
}

// The goat is at least 199 m from each object, far beyond both distances, so only the camera plane
// matters. An object at x 30 and z 0.5 is far off to the side yet counts as in view, and one
// exactly on the plane counts as out of view.
TEST(ObjectsHandler, NothingIsRemovedOrCreatedInFrontOfTheCameraPlane) {
  struct Row {
    Vec3 at;
    bool outOfView;
  };
  for (const Row& r :
       {Row{{0, 0, 0.5f}, false}, Row{{30, 0, 0.5f}, false}, Row{{40, 0, 0}, true}, Row{{0, 0, -60}, true}}) {
    SCOPED_TRACE(r.at.x + r.at.z);
    QueueWorld w;
    ObjectRef a = w.object(eOBJECT_TYPE::WOODENBOX, r.at);
    w.goatAt({0, 0, 200});
    w.handler.OnDestroyObject(a.get());
    for (int i = 0; i < 3; ++i) w.frame();
    EXPECT_EQ(!a, r.outOfView);
    // Debris removed by other means still waits for the plane before its copy appears.
    if (GameObject* o = a.get()) w.e.destroy(*o);
    for (int i = 0; i < 3; ++i) w.frame();
    EXPECT_EQ(w.copies().size(), r.outOfView ? 1u : 0u);
  }
}

// Both objects are about 117 m from the goat, so distance holds neither back. A is in front of the
// camera and blocks the head of the queue, which must also hold back B.
TEST(ObjectsHandler, StrictlyFirstInFirstOut) {
  QueueWorld w;
  ObjectRef a = w.object(eOBJECT_TYPE::WOODENBOX, {0, 0, 60});  // in view
  ObjectRef b = w.object(eOBJECT_TYPE::WOODENBOX, {0, 0, -60});
  w.goatAt({100, 0, 0});
  w.handler.OnDestroyObject(a.get());
  w.handler.OnDestroyObject(b.get());
  for (int i = 0; i < 5; ++i) w.frame();
  EXPECT_TRUE(a);
  EXPECT_TRUE(b) << "B waits behind A although it is far and out of view";

  // Walk the camera past A: A goes, comes back, and only then B.
  w.e.findWithTag("MainCamera")->transform().setPosition({0, 0, 100});
  // Exactly one frame, to catch the state in which A has been removed but its copy does not exist
  // yet.
  w.frame();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(w.copies().size(), 0u) << "a copy comes at the earliest in the frame after the removal";
  for (int i = 0; i < 5; ++i) w.frame();
  EXPECT_FALSE(b);
  ASSERT_EQ(w.copies().size(), 2u);
  // The order of the copies shows the order of the queue: A at z 60 first, then B at −60.
  EXPECT_NEAR(w.copies()[0]->transform().position().z, 60, 1e-3f);
  EXPECT_NEAR(w.copies()[1]->transform().position().z, -60, 1e-3f);
}

// The object is moved and turned after it was created, so a copy made from its current transform
// would stand in the wrong place. The copy must use the recorded placement and start unbroken.
TEST(ObjectsHandler, TheCopyStandsWhereTheObjectFirstStoodAndIsQueuedAgainWhenHit) {
  QueueWorld w;
  const Vec3 at{5, 1, -40};
  GameObject& a = w.object(eOBJECT_TYPE::WOODENBOX, at, 30);
  // Saved now because the reference is invalid once the debris has been removed.
  const HandleId original = a.id();
  a.getComponent<ObjectID>()->mb_ISCollided = true;
  // The debris came to rest somewhere else.
  a.transform().setPosition({9, 0, -45});
  a.transform().setEulerAngles({80, 10, 0});
  w.goatAt({0, 0, 40});
  w.handler.OnDestroyObject(&a);  // `a` is gone after the next frames
  for (int i = 0; i < 4; ++i) w.frame();
  ASSERT_EQ(w.copies().size(), 1u);
  ObjectID& copy = *w.copies()[0];
  EXPECT_NE(copy.gameObject().id(), original);
  EXPECT_EQ(copy.gameObject().parent(), &w.handler.gameObject());
  EXPECT_NEAR(glm::distance(copy.transform().position(), at), 0, 1e-4f);
  EXPECT_NEAR(copy.transform().eulerAngles().y, 30, 1e-3f);
  // The copy has to record the same placement for itself, or a second respawn would drift away
  // from the first.
  EXPECT_NEAR(glm::distance(copy.mv_ObjectPosition, at), 0, 1e-4f);
  EXPECT_NEAR(copy.mv_ObjectRotation.y, 30, 1e-3f);
  EXPECT_FALSE(copy.mb_ISCollided);
  EXPECT_EQ(copy.mObjectType, eOBJECT_TYPE::WOODENBOX);
  // A length of 1 shows two things: the first entry left the queue when its copy was made, and the
  // copy is accepted as a new object.
  w.handler.OnDestroyObject(&copy.gameObject());
  EXPECT_EQ(w.handler.queueLength(), 1u);
}

// The object without a template stands first in the queue. Its debris must still go and its entry
// be dropped without a copy, or the crate behind it would never come back.
TEST(ObjectsHandler, KindsWithoutATemplateDoNotHoldUpTheQueue) {
  for (eOBJECT_TYPE kind : {eOBJECT_TYPE::COIN_BOX, eOBJECT_TYPE::NONE, eOBJECT_TYPE::FENCE /* empty slot */}) {
    SCOPED_TRACE(objectTypeName(kind));
    QueueWorld w;
    ObjectRef coin = w.object(kind, {0, 0, -50});
    ObjectRef crate = w.object(eOBJECT_TYPE::WOODENBOX, {3, 0, -50});
    w.goatAt({0, 0, 50});
    w.handler.OnDestroyObject(coin.get());
    w.handler.OnDestroyObject(crate.get());
    for (int i = 0; i < 6; ++i) w.frame();
    EXPECT_FALSE(coin);
    EXPECT_FALSE(crate);
    EXPECT_EQ(w.handler.queueLength(), 0u);
    ASSERT_EQ(w.copies().size(), 1u);
    EXPECT_EQ(w.copies()[0]->mObjectType, eOBJECT_TYPE::WOODENBOX);
  }
}

namespace {

/// A smashed object in the queue whose `pieces` move (floating, awake), in a grid of `columns`
/// 0.6 m apart facing the camera, centred on `at`.
std::vector<ObjectRef> movingDebris(QueueWorld& w, Vec3 at, int pieces, int columns) {
  GameObject& parent = w.e.createObject("Smashed");
  auto& id = parent.addComponent<ObjectID>();
  id.mObjectType = eOBJECT_TYPE::WOODENBOX;
  std::vector<ObjectRef> out;
  // Rounds up, so a last row that is not full still counts: 60 pieces in 10 columns make 6 rows,
  // and 61 would make 7.
  const int rows = (pieces + columns - 1) / columns;
  for (int i = 0; i < pieces; ++i) {
    GameObject& p = w.e.createObject("Piece", &parent);
    // Subtracting half the span centres the grid: with 10 columns, x runs from −2.7 to 2.7 around
    // the given point.
    p.transform().setPosition(
        at + Vec3((i % columns - (columns - 1) / 2.0f) * 0.6f, (i / columns - (rows - 1) / 2.0f) * 0.6f, 0));
    p.addComponent<BoxCollider>();
    // Without gravity the pieces stay where the test put them, and without sleep they go on
    // counting as moving, so the totals against the cap stay exact.
    p.addComponent<RigidBody>(RigidBodyDef{.useGravity = false, .canSleep = false});
    // The fade is read through the renderer's alpha, so each piece needs one.
    p.addComponent<MeshRenderer>();
    id.objChildren.push_back(p);
    out.push_back(p);
  }
  w.handler.OnDestroyObject(&parent);
  return out;
}

int alive(const std::vector<ObjectRef>& pieces) {
  return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const ObjectRef& p) { return bool(p); }));
}
// A piece fades while it carries a DebrisFade. Dead references are skipped first, since there is
// no component to ask for.
int fading(const std::vector<ObjectRef>& pieces) {
  return static_cast<int>(std::count_if(
      pieces.begin(), pieces.end(), [](const ObjectRef& p) { return p && p->getComponent<DebrisFade>() != nullptr; }));
}

}  // namespace

// Follows the count of moving pieces around the cap of 200. It starts with 120 near and 60 behind,
// 180 in all; 60 far ones make 240, so 40 of those behind go; 60 farther ones make 260, so the
// last 20 behind go and 40 of the farthest start to fade.
TEST(ObjectsHandler, TheDebrisCapTakesUnseenPiecesFirstThenFadesTheFarthestAndNeverTouchesNearOnes) {
  static_assert(ObjectsHandler::kMaxMovingDebris == 200, "the counts below are set around the cap");
  QueueWorld w;  // camera and goat at the origin, looking along +Z
  const std::vector<ObjectRef> near = movingDebris(w, {0, 0, 8}, 120, 15);
  const std::vector<ObjectRef> behind = movingDebris(w, {0, 0, -10}, 60, 10);
  for (int i = 0; i < 3; ++i) w.frame();
  EXPECT_EQ(alive(near) + alive(behind), 180) << "under the cap nothing is taken";

  const std::vector<ObjectRef> far = movingDebris(w, {0, 0, 40}, 60, 10);
  w.frame();
  w.frame();
  EXPECT_EQ(alive(behind), 20) << "240 moving: the 40 over the cap are taken from the unseen ones";
  EXPECT_EQ(alive(far), 60);
  EXPECT_EQ(fading(far), 0);

  const std::vector<ObjectRef> farther = movingDebris(w, {0, 0, 45}, 60, 10);
  w.frame();
  w.frame();
  EXPECT_EQ(alive(behind), 0) << "the last unseen ones go first";
  EXPECT_EQ(fading(farther), 40) << "then the farthest in view fade, as many as are still over";
  EXPECT_EQ(fading(far), 0);
  EXPECT_EQ(alive(farther), 60) << "a piece in view fades out, it does not vanish";
  for (int i = 0; i < 10; ++i) w.frame();
  const auto faded = std::find_if(farther.begin(), farther.end(),
                                  [](const ObjectRef& p) { return p && p->getComponent<DebrisFade>(); });
  ASSERT_NE(faded, farther.end());
  const float alpha = (*faded)->getComponent<MeshRenderer>()->alpha();
  EXPECT_GT(alpha, 0.1f);
  EXPECT_LT(alpha, 0.9f) << "part way through its fade";
  // One full fade length on top of the ten frames already run, so the fades begun above are over.
  for (int i = 0; i < static_cast<int>(DebrisFade::kDuration / w.e.time().fixedDeltaTime); ++i) w.frame();
  // Just 40 of the 60 are gone. Pieces already fading must not count against the cap again, or
  // each frame of the fade would pick new ones.
  EXPECT_EQ(alive(farther), 20);
  EXPECT_EQ(alive(far), 60);
  EXPECT_EQ(alive(near), 120) << "pieces near the camera are never taken";
  // 40 and then 20 unseen pieces plus 40 faded ones make 100, which leaves 120 + 60 + 20 = 200,
  // exactly the cap.
  EXPECT_EQ(w.handler.trimmedPieces(), 100);
}
