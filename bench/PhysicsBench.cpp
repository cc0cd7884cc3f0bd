// Cost of one physics step with N loose debris boxes settling on the ground, awake and asleep:
// through the engine layer (objects, components, PhysicsWorld::fixedStep with its transform sync
// and contact gathering) against Bullet stepping the same bodies bare. The headline result is
// physics_overhead_<N> = engine time / bare time while the debris is awake; physics_overhead_asleep_<N>
// once it sleeps; physics_overhead_listening_<N> awake with one piece's contacts heard (the contact
// gathering then scans every manifold each step).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kPiece = 0.2f;  // debris boxes, metres
constexpr float kDrag = 0.1f;
constexpr float kMass = 0.25f;
constexpr int kPerCrate = 10;  // debris hangs under a crate object, as smashed objects do

// Where piece i starts: loose piles in a grid, a few layers high.
eng::Vec3 startOf(int i, int n) {
  const int side = std::max(1, static_cast<int>(std::sqrt(n / 4.0f)));
  const int layer = i / (side * side);
  const int cell = i % (side * side);
  return {(cell % side - side / 2) * 0.35f, 0.3f + layer * 0.3f, (cell / side - side / 2) * 0.35f};
}

// Steps to settle before measuring (awake: resting in piles) and a cap on waiting for sleep.
constexpr int kSettle = 150;
constexpr int kSleepCap = 3000;

// Hears its piece's contacts, as the goat's handler does: the world then scans every manifold.
struct Listener : eng::Component {
  int heard = 0;
  void onCollisionEnter(const eng::Collision&) override { ++heard; }
  void onCollisionStay(const eng::Collision&) override { ++heard; }
};

struct EngineScene {
  std::unique_ptr<eng::Engine> engine;
  eng::PhysicsWorld* world = nullptr;
  EngineScene(int n, bool canSleep, bool listen = false) {
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    engine = std::make_unique<eng::Engine>(cfg);
    eng::installPhysics(*engine);
    world = engine->system<eng::PhysicsWorld>();
    eng::GameObject& ground = engine->createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {100, 1, 100}});
    eng::GameObject* crate = nullptr;
    for (int i = 0; i < n; ++i) {
      if (i % kPerCrate == 0) crate = &engine->createObject("crate");
      eng::GameObject& p = engine->createObject("piece", crate);
      p.transform().setPosition(startOf(i, n));
      p.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = eng::Vec3(kPiece)});
      p.addComponent<eng::RigidBody>(
          eng::RigidBodyDef{.mass = kMass, .linearDrag = kDrag, .angularDrag = kDrag, .canSleep = canSleep});
      if (listen && i == 0) p.addComponent<Listener>();
    }
  }
  void step() { world->fixedStep(kStep); }
  int awake() const { return world->awakeBodyCount(); }
};

// The engine averages friction and bounce; the bare world must too, or it is a different scene.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getRestitution() + b->getRestitution());
}

// The same bodies in a bare Bullet world, set up as the engine sets up its own.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(50, 0.5f, 50)};
  btBoxShape pieceShape{btVector3(kPiece / 2, kPiece / 2, kPiece / 2)};
  btCollisionObject ground;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  RawScene(int n, bool canSleep) {
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    groundShape.setMargin(0.04f);
    pieceShape.setMargin(std::min(0.04f, 0.4f * kPiece / 2));
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground.setFriction(0.6f);
    ground.forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&ground);
    btVector3 inertia;
    pieceShape.calculateLocalInertia(kMass, inertia);
    const float damping = 1 - std::pow(1 - kDrag * kStep, 1 / kStep);
    for (int i = 0; i < n; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &pieceShape, inertia);
      auto b = std::make_unique<btRigidBody>(info);
      const eng::Vec3 p = startOf(i, n);
      b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      b->setFriction(0.6f);
      b->setDamping(damping, damping);
      b->setCcdMotionThreshold(0.5f * kPiece);
      b->setCcdSweptSphereRadius(0.4f * kPiece);
      if (!canSleep) b->forceActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(b.get());
      bodies.push_back(std::move(b));
    }
  }
  void step() { world.stepSimulation(kStep, 0, kStep); }
  int awake() const {
    int a = 0;
    for (const auto& b : bodies) a += b->isActive() ? 1 : 0;
    return a;
  }
};

double median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

template <class Scene>
double timedStep(Scene& scene) {
  const auto t0 = std::chrono::steady_clock::now();
  scene.step();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Both scenes hold the same bodies and run the same simulation bit for bit, so they are stepped in
// turn and compared step by step: load on the machine hits both alike.
void BM_PhysicsStep(benchmark::State& state, int n, bool asleep, bool listen) {
  EngineScene engine(n, asleep, listen);
  RawScene bare(n, asleep);
  for (int i = 0; i < kSettle; ++i) {
    engine.step();
    bare.step();
  }
  for (int i = 0; asleep && (engine.awake() > 0 || bare.awake() > 0) && i < kSleepCap; ++i) {
    engine.step();
    bare.step();
  }
  if (asleep && (engine.awake() > 0 || bare.awake() > 0)) state.SkipWithError("debris did not fall asleep");
  std::vector<double> engineUs, bareUs;
  engineUs.reserve(static_cast<size_t>(state.max_iterations));
  bareUs.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    engineUs.push_back(timedStep(engine));
    bareUs.push_back(timedStep(bare));
  }
  const double e = median(engineUs), b = median(bareUs);
  state.counters["engine_us"] = e;
  state.counters["bullet_us"] = b;
  state.counters["awake"] = engine.awake();
  const std::string kind = listen ? "listening_" : (asleep ? "asleep_" : "");
  const std::string tail = std::to_string(n);
  bench::report("physics_step_" + kind + "engine_" + tail, e, "us");
  bench::report("physics_step_" + kind + "bullet_" + tail, b, "us");
  bench::report("physics_overhead_" + kind + tail, e / b, "ratio");
}

[[maybe_unused]] const bool registered = [] {
  // Awake (the headline), asleep, and awake with one piece's contacts heard.
  for (int n : {100, 500, 2000}) {
    for (int kind = 0; kind < 3; ++kind) {
      const bool asleep = kind == 1, listen = kind == 2;
      std::string name = "BM_PhysicsStep/" + std::to_string(n);
      name += asleep ? "/asleep" : (listen ? "/listening" : "/awake");
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) { BM_PhysicsStep(st, n, asleep, listen); })
          ->Iterations(n >= 2000 && !asleep ? 200 : 500)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
