// The village world as the game's components need it: a template per kind set on the respawn queue,
// enough of every task kind, pieces built and tagged the way the collision handlers read them,
// the named zones, a ground that collides where it is drawn, and start places that are clear.
#include <map>
#include <set>

#include "WorldTestKit.h"
#include "content/village/Village.h"
#include "content/village/VillageProps.h"
#include "platform/core/WaypointPath.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "session/EnvironmentController.h"
#include "world/BlastEffect.h"
#include "world/GlowEffectController.h"

using namespace world_test;

namespace {

/// The tag every piece of a kind carries (carts have "Wheel" wheels besides).
const std::map<eOBJECT_TYPE, std::string>& tags() {
  using T = eOBJECT_TYPE;
  // Built on the first call and shared after that. Kinds may share a tag: the three fruit boxes
  // all read "FruitBox" and the four wooden box kinds "WoodenBox", so a tag alone does not tell
  // the kind; the tests go from kind to tag, not back.
  static const std::map<T, std::string> t = {
      {T::WOODENBOX, "WoodenBox"},
      {T::APPLE_FRUIT_BOX, "FruitBox"},
      {T::WATERMELON_BOX, "FruitBox"},
      {T::MANGO_BOX, "FruitBox"},
      {T::CART, "Cart"},
      {T::CART_WHEEL, "Wheel"},
      {T::BANANA_TREE, "BananaTree"},
      {T::FENCE, "Fence"},
      {T::GRAPES, "Grapes"},
      {T::PUMPKIN, "Pumpkin"},
      {T::CABBAGE, "Cabbage"},
      {T::SUNFLOWER, "Sunflower"},
      {T::REDFLOWER, "RedFlower"},
      {T::WOOD, "Wood"},
      {T::POT, "Pot"},
      {T::FRUIT_SHOP, "FruitShop"},
      {T::BARREL, "Barrel"},
      {T::WOODEN_BUCKET, "WoodenBucket"},
      {T::WOODEN_BOX_1, "WoodenBox"},
      {T::WOODEN_BOX_2, "WoodenBox"},
      {T::WOODEN_BOX_3, "WoodenBox"},
      {T::COIN_BOX, "CoinBox"},
  };
  return t;
}

// Loading the scene fills `world` through the registered builder, which holds `this`, so the
// fixture must stay where it was constructed; its non-copyable World member already rules out
// copying or moving it.
struct VillageScene {
  VillageScene() {
    w.e.registerScene("Village", [this](Engine& en) { world = content::buildVillage(en); });
    w.e.loadSceneNow("Village");
    // One fixed step runs before a test looks at anything, so the checks see the village after a
    // frame of play rather than just as built.
    w.e.tick(w.e.time().fixedDeltaTime);
  }
  /// Colliders (not triggers) touching a ball, other than the ground and those under `except`.
  std::vector<std::string> blockers(Vec3 at, float radius, const GameObject* except = nullptr) {
    std::vector<Collider*> hits;
    w.e.system<PhysicsWorld>()->overlapSphere(at, radius, hits);
    std::vector<std::string> out;
    for (Collider* c : hits) {
      GameObject& o = c->gameObject();
      // `except` takes the parent of a smashable object: its own pieces touch each other by design
      // and would otherwise be reported as blocking one another.
      if (o.compareTag("ground") || (except && o.isDescendantOf(*except))) continue;
      out.push_back(o.name() + "(" + o.tag() + ")");
    }
    return out;
  }
  // Declared before `world` so that the engine is constructed first and destroyed last, after the
  // references that `world` holds into its scene.
  World w;
  content::VillageWorld world;
};

}  // namespace

TEST(Village, EveryKindHasItsTemplateOnTheQueueAndEnoughCopiesToWinEveryTask) {
  VillageScene v;
  auto* handler = v.world.objectsHandler->getComponent<ObjectsHandler>();
  ASSERT_NE(handler, nullptr);
  // The kinds are walked by their numeric values, 1 to 21, so a change to the enum's numbering has
  // to be followed here. The coin box is looked up by its template name after the loop instead.
  for (int k = 1; k <= 21; ++k) {
    const eOBJECT_TYPE kind = static_cast<eOBJECT_TYPE>(k);
    const Template* t = handler->getPrefabToInstantiate(kind);
    ASSERT_NE(t, nullptr) << objectTypeName(kind);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: 0 when the name begins with "mp_", npos otherwise.
    EXPECT_EQ(t->name.rfind("mp_", 0), 0u) << t->name;
    // A copy from the template is an intact object of that kind.
    GameObject& copy = v.w.e.instantiate(*t);
    EXPECT_EQ(copy.getComponent<ObjectID>()->mObjectType, kind) << t->name;
    // A copy left in the scene would add one to its kind's count below.
    v.w.e.destroy(copy);
  }
  EXPECT_NE(v.w.e.findTemplate("CoinBox"), nullptr);

  std::map<eOBJECT_TYPE, int> count;
  for (ObjectID* id : v.w.e.findComponents<ObjectID>()) ++count[id->mObjectType];
  // Indexing the map makes a zero entry for a kind with no object, so a missing kind fails here
  // with its name instead of throwing.
  for (const auto& [kind, tag] : tags()) EXPECT_GE(count[kind], 1) << objectTypeName(kind);
  EXPECT_GE(count[eOBJECT_TYPE::FRUIT_SHOP], 8);
  EXPECT_GE(count[eOBJECT_TYPE::CART], 8);
  EXPECT_GE(count[eOBJECT_TYPE::BANANA_TREE], 10);
  EXPECT_GE(count[eOBJECT_TYPE::SUNFLOWER], 12);
}

TEST(Village, PiecesAreIntactTaggedChildrenWithCollidersAndAnIdleEffect) {
  VillageScene v;
  for (ObjectID* id : v.w.e.findComponents<ObjectID>()) {
    GameObject& o = id->gameObject();
    SCOPED_TRACE(objectTypeName(id->mObjectType));
    // Stops the test before `at()` below would throw for a kind that the table lacks.
    ASSERT_TRUE(tags().count(id->mObjectType));
    const std::string& tag = tags().at(id->mObjectType);
    EXPECT_GE(id->objChildren.size(), 3u);
    for (const ObjectRef& p : id->objChildren) {
      ASSERT_TRUE(p);
      EXPECT_EQ(p->parent(), &o);
      // The exception covers carts alone: their pieces may be body parts or wheels. A loose wheel
      // is a kind of its own, whose table entry is already "Wheel".
      EXPECT_TRUE(p->compareTag(tag) || (id->mObjectType == eOBJECT_TYPE::CART && p->compareTag("Wheel")))
          << p->name() << " " << p->tag();
      EXPECT_NE(p->getComponent<Collider>(), nullptr) << p->name();
      // An intact piece has a collider but no body of its own; the break test further down makes
      // pieces loose by adding one to each.
      EXPECT_EQ(p->getComponent<RigidBody>(), nullptr) << p->name();
    }
    ASSERT_TRUE(id->mg_Particle);
    EXPECT_FALSE(id->mg_Particle->activeSelf());
    EXPECT_NE(id->mg_Particle->getComponent<ParticleBurst>(), nullptr);
    EXPECT_FALSE(id->mb_ISCollided);
  }
}

TEST(Village, NothingSmashableStartsInsideSomethingElse) {
  VillageScene v;
  int checked = 0;
  for (ObjectID* id : v.w.e.findComponents<ObjectID>())
    for (const ObjectRef& p : id->objChildren) {
      const Collider* c = p->getComponent<Collider>();
      // The probe is a 5 cm ball at the centre of the piece's collider, so neighbours that merely
      // touch or overlap at their edges pass; it fails when something solid reaches the middle of
      // a piece.
      const auto hits = v.blockers(c->worldCenter(), 0.05f, &id->gameObject());
      EXPECT_TRUE(hits.empty()) << p->name() << " of " << objectTypeName(id->mObjectType) << " at "
                                << id->transform().position().x << ", " << id->transform().position().z << " touches "
                                << (hits.empty() ? "" : hits[0]);
      ++checked;
    }
  // Keeps the test from passing on an empty or sparsely filled village, where the loop would have
  // little to check.
  EXPECT_GT(checked, 500);
}

TEST(Village, ZonesStartPlacesAndRoutes) {
  VillageScene v;
  Engine& e = v.w.e;
  for (int i = 0; i < 8; ++i) {
    GameObject* zone = e.find("ENV" + std::to_string(i));
    ASSERT_NE(zone, nullptr) << i;
    EXPECT_NE(zone->getComponent<EnvironmentZone>(), nullptr);
    EXPECT_TRUE(zone->getComponent<Collider>()->isTrigger());
    ASSERT_TRUE(v.world.envSets[i]) << i;
    // Sets 0, 1 and 3 stand when the scene loads; the other five begin switched off.
    EXPECT_EQ(v.world.envSets[i]->activeSelf(), i == 0 || i == 1 || i == 3);
  }
  GameObject* water = e.findWithTag("Water");
  ASSERT_NE(water, nullptr);
  EXPECT_TRUE(water->getComponent<Collider>()->isTrigger());
  GameObject* fail = e.findWithTag("LevelFailTrigger");
  ASSERT_NE(fail, nullptr);
  EXPECT_TRUE(fail->getComponent<Collider>()->isTrigger());

  auto* bonfire = e.find("Bonfire")->getComponent<BlastEffect>();
  ASSERT_NE(bonfire, nullptr);
  EXPECT_TRUE(bonfire->isBoneFire);
  ASSERT_TRUE(bonfire->blastEffect);
  EXPECT_FALSE(bonfire->blastEffect->activeSelf());
  EXPECT_NE(bonfire->blastEffect->getComponent<ParticleBurst>(), nullptr);
  auto* grass = e.find("Grass")->getComponent<BlastEffect>();
  ASSERT_NE(grass, nullptr);
  // The body checked next sits on the first child of the effect object, so both must exist before
  // it is read.
  ASSERT_TRUE(grass->blastEffect && grass->blastEffect->child(0));
  auto* held = grass->blastEffect->child(0)->getComponent<RigidBody>();
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(held->useGravity());
  const size_t glows = e.findComponents<GlowEffectController>().size();
  EXPECT_GE(glows, 4u);
  EXPECT_LE(glows, 6u);
  GameObject* sun = e.find("Directional Light");
  ASSERT_NE(sun, nullptr);
  EXPECT_TRUE(sun->getComponent<Light>()->shadows);

  EXPECT_GE(v.world.pedestrians.size(), 5u);
  EXPECT_LE(v.world.pedestrians.size(), 8u);
  EXPECT_GE(v.world.sheep.size(), 4u);
  EXPECT_LE(v.world.sheep.size(), 6u);
  EXPECT_GE(v.world.rivalGoats.size(), 2u);
  EXPECT_LE(v.world.rivalGoats.size(), 3u);
  // Rival goats are counted above but left out here: the route checks cover pedestrians and sheep.
  std::vector<content::Spawn> routes = v.world.pedestrians;
  routes.insert(routes.end(), v.world.sheep.begin(), v.world.sheep.end());
  for (const content::Spawn& s : routes) {
    SCOPED_TRACE(s.pathName);
    WaypointPath* path = WaypointPath::find(s.pathName);
    ASSERT_NE(path, nullptr);
    // Looking a path up by name must give the very object the spawn refers to. Two paths sharing a
    // name would fail for at least one of them.
    EXPECT_EQ(&path->gameObject(), s.path.get());
    EXPECT_GE(path->worldPoints().size(), 4u);
    for (Vec3 p : path->worldPoints()) {
      // The ball spans 0.4 to 1.2 m above the waypoint, about body height, so low things underfoot
      // do not count. The points themselves are probed, not the stretches between them.
      const auto hits = v.blockers(p + Vec3(0, 0.8f, 0), 0.4f);
      // The message is evaluated only when the expectation fails, so `hits[0]` is read only when
      // there is a hit.
      EXPECT_TRUE(hits.empty()) << p.x << ", " << p.z << " blocked by " << hits[0];
    }
  }
  // The goat, the car and the bike start on clear ground.
  for (const content::Placement& p : {v.world.goatStart, v.world.carParking, v.world.bikeParking}) {
    // Centre height and radius are equal, so the ball reaches from the start position itself up to
    // 2.4 m above it; the ground it touches is left out by `blockers`.
    const auto hits = v.blockers(p.position + Vec3(0, 1.2f, 0), 1.2f);
    EXPECT_TRUE(hits.empty()) << p.position.x << ", " << p.position.z << " blocked by " << hits[0];
  }
}

// The follow camera keeps clear only of what has a collider: the tall posts are solid to their
// tops (a lantern's arm and light, a parasol's canopy included), not only as high as the goat.
TEST(Village, TallPostsAreSolidToTheirTops) {
  VillageScene v;
  auto* physics = v.w.e.system<PhysicsWorld>();
  const std::set<std::string> posts = {"Lantern", "BuntingPole", "FlagPole", "Parasol", "Scarecrow"};
  for (int i = 0; i < 8; ++i)  // every environment set standing at once
    if (GameObject* set = v.w.e.findIncludingInactive("EnvSet" + std::to_string(i))) set->setActive(true);
  // The sets just switched on get a step before the rays are cast against them.
  v.w.e.tick(v.w.e.time().fixedDeltaTime);
  std::map<std::string, int> seen;
  for (GameObject* o : v.w.e.findAllWithTag("Static")) {
    if (!posts.count(o->name()) || !o->activeInHierarchy()) continue;
    auto* r = o->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr) << o->name();
    const Bounds b = r->worldBounds();
    const Vec3 p = o->transform().position();
    RaycastHit hit;
    // The ray starts 1 m above the drawn top and ends 2 m below it. For a post drawn to 5 m it
    // runs from 6 to 3 m, and the hit must lie at 4.7 m or higher; a collider only as high as a
    // goat is missed altogether.
    ASSERT_TRUE(physics->raycast({p.x, b.max.y + 1, p.z}, {0, -1, 0}, 3, &hit)) << o->name();
    EXPECT_GE(hit.point.y, b.max.y - 0.3f) << o->name() << " is drawn to " << b.max.y;
    ++seen[o->name()];
  }
  // Each of the five names must have turned up at least once, so a renamed or missing post fails
  // here instead of being skipped quietly.
  EXPECT_EQ(seen.size(), posts.size());
}

TEST(Village, TheGroundCollidesWhereItIsDrawn) {
  VillageScene v;
  auto* physics = v.w.e.system<PhysicsWorld>();
  // The last spot has fractional coordinates, so the height is also compared away from round
  // positions.
  for (Vec2 xz : {Vec2{0, -16}, Vec2{-56, 22}, Vec2{54, -50}, Vec2{-85, 70}, Vec2{80, -80}, Vec2{33.3f, 12.7f}}) {
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({xz.x, 60, xz.y}, {0, -1, 0}, 120, &hit)) << xz.x << ", " << xz.y;
    if (!hit.object->compareTag("ground")) continue;  // a prop stands there
    EXPECT_NEAR(hit.point.y, content::villageGroundHeight(xz.x, xz.y), 0.15f) << xz.x << ", " << xz.y;
  }
}

TEST(Village, EveryKindFallsApartInPlaceWhenItBreaks) {
  // All pieces become loose at once, as at a break: pieces built overlapping would fly apart.
  World w;
  // Only the templates are registered, without the village itself, so each object breaks on a flat
  // floor at y = 0 with nothing else around it.
  content::registerVillageTemplates(w.e);
  w.ground(0);
  struct Loose {
    std::string what;
    ObjectRef piece;
    Vec3 origin;
  };
  std::vector<Loose> loose;
  int n = 0;
  for (const content::village::PropInfo& info : content::village::propInfos()) {
    const std::string& name = info.templateName;
    // Six objects to a row, 8 m apart; the integer division picks the row. The eighth one (n = 7)
    // stands at x = 1 * 8 - 20 = -12, z = 1 * 8 - 12 = -4.
    const Vec3 at{(n % 6) * 8.0f - 20, 0, (n / 6) * 8.0f - 12};
    ++n;
    GameObject& o = w.e.instantiate(*w.e.findTemplate(name), at, Quat(1, 0, 0, 0));
    auto* id = o.getComponent<ObjectID>();
    const float m = id->getMassBasedOnObjectType();
    for (const ObjectRef& p : id->objChildren) {
      p->addComponent<RigidBody>(RigidBodyDef{.mass = m});
      loose.push_back({name + "/" + p->name(), p, at});
    }
  }
  w.e.tick(0);
  w.run(2.0f);
  for (const Loose& l : loose) {
    const Vec3 p = l.piece->transform().position();
    // The limit is below half the 8 m spacing, so a piece that passes has stayed within its own
    // object's square. Height is left out of the distance and checked separately.
    EXPECT_LT(glm::distance(Vec2(p.x, p.z), Vec2(l.origin.x, l.origin.z)), 3.5f) << l.what;
    EXPECT_GT(p.y, -0.3f) << l.what << " went through the ground";
    EXPECT_LT(glm::length(l.piece->getComponent<RigidBody>()->velocity()), 3.0f) << l.what;
  }
}

TEST(Village, AGoatBreaksAMarketStallAndFallsIntoThePond) {
  VillageScene v;
  GameplayManager& gm = v.w.session();
  // The goat floats without gravity at 4 m/s along Z, so it covers at most about 8 m in the two
  // seconds allowed. It gets a controller because the end of the test checks that the water
  // switches it off.
  GameObject& goat = v.w.goat({14, 0.6f, 3.5f}, {0, 0, 4}, true);
  ASSERT_TRUE(v.w.runUntil([&] { return gm.m_iCurrentScore > 0; }, 2));
  EXPECT_EQ(gm.m_iCurrentScore, 20) << "a fruit shop";
  EXPECT_EQ(v.world.objectsHandler->getComponent<ObjectsHandler>()->queueLength(), 1u);
  // Walk into the pond from its shore.
  auto* body = goat.getComponent<RigidBody>();
  // The pond is around (-56, 22), so this puts the goat 13 m to its +X side. Gravity has to be
  // turned on, as the fixture's goat would otherwise float across above the water.
  body->movePosition({-56 + 13, 0.6f, 22});
  body->setUseGravity(true);
  ASSERT_TRUE(v.w.runUntil(
      [&] {
        // The push is renewed before each tick so that contact with the ground cannot stop the
        // walk, while the vertical speed is kept to let gravity act. At 3 m/s the four seconds
        // allow about 12 m.
        body->setVelocity({-3, body->velocity().y, 0});
        return gm.state() == eGAME_STATE::GameOverState;
      },
      4))
      << "the water ends the session";
  EXPECT_FALSE(goat.getComponent<CharacterController>()->enabled());
}

// Every object a village task counts (fruit shops, carts, banana trees, sunflowers) can be walked to
// from the goat's start: a flood over a 0.5 m grid, where a cell is open when a ball as wide as the
// goat (0.9 m) at its chest height touches no solid scenery. A gap narrower than the goat, a walled
// garden only a jump gets into, shows here as an unreachable target.
TEST(Village, EveryTaskTargetCanBeWalkedToThroughGapsAsWideAsTheGoat) {
  VillageScene v;
  PhysicsWorld* world = v.w.e.system<PhysicsWorld>();
  // The grid covers 170 m each way, which makes N = 340 cells a side. Chest height less the radius
  // leaves the ball 0.1 m above the ground, so it does not count slight unevenness as a wall.
  constexpr float kCell = 0.5f, kHalf = 85, kGoatRadius = 0.45f, kChest = 0.55f, kReach = 1.2f;
  constexpr int N = static_cast<int>(2 * kHalf / kCell);
  // Cell 0 is centred at -84.75 and cell 170 at 0.25.
  auto centre = [&](int i, int j) { return Vec2(-kHalf + (i + 0.5f) * kCell, -kHalf + (j + 0.5f) * kCell); };
  std::vector<Collider*> hits;
  auto open = [&](int i, int j) {
    const Vec2 c = centre(i, j);
    RaycastHit down;
    const Vec3 top(c.x, 20, c.y);
    const QueryFilter groundOnly{.accept = [](const GameObject& o) { return o.compareTag("ground"); }};
    const float groundY = world->raycast(top, {0, -1, 0}, 40, &down, groundOnly) ? down.point.y : 0;
    hits.clear();
    world->overlapSphere({c.x, groundY + kChest, c.y}, kGoatRadius, hits);
    // Only pieces tagged "Static" close a cell. Smashable objects carry other tags and leave it
    // open, so a target or a crate does not block the way.
    for (Collider* h : hits)
      if (h->gameObject().compareTag("Static")) return false;
    return true;
  };
  const Vec3 start = v.world.goatStart.position;
  // Positions beyond the grid are clamped to its border cells: x = 0 gives cell 170, while x = 90
  // would give 350 and becomes 339. This keeps every index taken from a position inside `state`.
  auto cellOf = [&](float x) { return std::clamp(static_cast<int>((x + kHalf) / kCell), 0, N - 1); };
  std::vector<signed char> state(static_cast<size_t>(N) * N, -1);  // -1 unknown, 0 blocked, 1 reached
  std::vector<std::pair<int, int>> queue{{cellOf(start.x), cellOf(start.z)}};
  // The start cell counts as reached without being probed.
  state[static_cast<size_t>(queue[0].first) * N + queue[0].second] = 1;
  for (size_t q = 0; q < queue.size(); ++q) {
    // The pair is copied, not referenced, because the push below may reallocate the queue. Looping
    // by index up to the current size also takes in the cells added on the way.
    const auto [i, j] = queue[q];
    // Steps go to the four side neighbours only, so the flood cannot slip diagonally between two
    // blocked cells.
    for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int a = i + di, b = j + dj;
      if (a < 0 || b < 0 || a >= N || b >= N) continue;
      signed char& s = state[static_cast<size_t>(a) * N + b];
      // A cell is probed once at most, whether it turned out open or blocked, which bounds the
      // costly physics queries by the number of cells.
      if (s != -1) continue;
      s = open(a, b) ? 1 : 0;
      if (s == 1) queue.push_back({a, b});
    }
  }
  auto reached = [&](Vec3 at) {
    // A target counts as reached when some flooded cell's centre is within 1.2 m of it, since
    // scenery at the target may close the cells right under it. The loops scan the enclosing
    // square and the distance test cuts it to a circle.
    for (int i = cellOf(at.x - kReach); i <= cellOf(at.x + kReach); ++i)
      for (int j = cellOf(at.z - kReach); j <= cellOf(at.z + kReach); ++j)
        if (state[static_cast<size_t>(i) * N + j] == 1 && glm::distance(centre(i, j), Vec2(at.x, at.z)) <= kReach)
          return true;
    return false;
  };
  int targets = 0;
  for (ObjectID* id : v.w.e.findComponents<ObjectID>()) {
    using T = eOBJECT_TYPE;
    const T k = id->mObjectType;
    if (k != T::FRUIT_SHOP && k != T::CART && k != T::BANANA_TREE && k != T::SUNFLOWER) continue;
    const Vec3 at = id->transform().position();
    EXPECT_TRUE(reached(at)) << objectTypeName(k) << " at " << at.x << ", " << at.z << " cannot be walked to";
    ++targets;
  }
  // Without a minimum, a village lacking these objects would pass with nothing checked.
  EXPECT_GT(targets, 10);
}
