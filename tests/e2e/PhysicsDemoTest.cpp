// The "DevPhysics" playground through the game binary. Headless dumps: the ball knocks the pyramid
// over (with knocks), the walker keeps to its path, the dancer changes clip, and held keys drive the
// car. In a window: two screenshots show the stack's part of the picture changing in a drawn scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/dev/DevPhysics.h"
#include "e2e/DumpJson.h"
#include "e2e/GameRun.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

using e2e::Json;

namespace {

struct P {
  double x, y, z;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double length(P v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
P positionOf(const Json& object) {
  const Json& p = object["position"];
  return {p[0].num(), p[1].num(), p[2].num()};
}

// Distance from a point to a closed polyline, in the ground plane.
double distanceToLoop(P p, const std::vector<P>& loop) {
  double best = 1e9;
  for (size_t i = 0; i < loop.size(); ++i) {
    const P a = loop[i], b = loop[(i + 1) % loop.size()];
    const double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz)));
  }
  return best;
}

/// A headless run of the playground and its dump.
class PhysicsDump {
 public:
  PhysicsDump(long frames, const std::string& script = "") {
    std::string args =
        "--headless --scene DevPhysics --frames " + std::to_string(frames) + " --dump " + dir_.path("d.json");
    if (!script.empty()) {
      std::FILE* f = std::fopen(dir_.path("input.txt").c_str(), "w");
      if (f) std::fputs(script.c_str(), f), std::fclose(f);
      args += " --input " + dir_.path("input.txt");
    }
    const e2e::RunResult r = e2e::runGame(args);
    ok_ = r.status == 0 && e2e::JsonReader::parse(e2e::slurp(dir_.path("d.json")), dump_);
    if (!ok_) error_ = "run failed (" + std::to_string(r.status) + "): " + r.output;
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  std::vector<const Json*> all(std::string_view name) const {
    std::vector<const Json*> out;
    for (const Json& o : dump_["objects"].items)
      if (o["name"].str() == name) out.push_back(&o);
    return out;
  }
  const Json& one(std::string_view name) const {
    static const Json none;
    const auto found = all(name);
    return found.empty() ? none : *found.front();
  }
  std::vector<P> childPositions(std::string_view parent) const {
    std::vector<P> out;
    for (const Json& o : dump_["objects"].items)
      if (o["parent"].str() == parent) out.push_back(positionOf(o));
    return out;
  }
  /// A component field summed over every object that has it.
  double sum(std::string_view component, std::string_view field) const {
    double total = 0;
    for (const Json& o : dump_["objects"].items) total += o["components"][component][field].num();
    return total;
  }

 private:
  e2e::TempDir dir_;
  Json dump_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace

// Before the launch (1.2 s) everything stands still; by 3 s the ball has gone through the pyramid.
TEST(PhysicsDemoDump, BallToppleStackWalkerKeepsToPathDancerChangesClip) {
  const PhysicsDump before(55), after(180);
  ASSERT_TRUE(before.ok()) << before.error();
  ASSERT_TRUE(after.ok()) << after.error();

  // The ball waits, then rolls on through where the pyramid stood.
  EXPECT_FALSE(before.one("Ball")["components"]["BallLauncher"]["launched"].boolean);
  EXPECT_GT(length(positionOf(after.one("Ball")) - positionOf(before.one("Ball"))), 3) << "the ball never rolled";

  // The pyramid stood still while settling, then came apart: its top fell and many boxes moved.
  const auto boxesBefore = before.all("Box"), boxesAfter = after.all("Box");
  ASSERT_EQ(boxesBefore.size(), 15u);
  ASSERT_EQ(boxesAfter.size(), boxesBefore.size());
  size_t top = 0, moved = 0;
  for (size_t i = 0; i < boxesBefore.size(); ++i) {
    const Json& v = (*boxesBefore[i])["components"]["RigidBody"]["velocity"];
    EXPECT_LT(length({v[0].num(), v[1].num(), v[2].num()}), 0.05) << "box " << i << " moving before the launch";
    if (positionOf(*boxesBefore[i]).y > positionOf(*boxesBefore[top]).y) top = i;
    moved += length(positionOf(*boxesAfter[i]) - positionOf(*boxesBefore[i])) > 0.3;
  }
  EXPECT_GE(moved, 5u) << "the pyramid barely moved";
  EXPECT_LT(positionOf(*boxesAfter[top]).y, positionOf(*boxesBefore[top]).y - 1) << "the top box did not fall";

  // Settling is silent; the hard hits knock, each through its body's audio source.
  EXPECT_EQ(before.sum("ImpactKnock", "knocks"), 0);
  EXPECT_GT(after.sum("ImpactKnock", "knocks"), 0);
  EXPECT_EQ(after.sum("AudioSource", "oneShots"), after.sum("ImpactKnock", "knocks"));

  // The walker moved on, and both times it stood on its loop of waypoints.
  const std::vector<P> loop = after.childPositions("WalkerPath");
  ASSERT_EQ(loop.size(), 5u);
  const P w0 = positionOf(before.one("Walker")), w1 = positionOf(after.one("Walker"));
  EXPECT_GT(length(w1 - w0), 1.5);
  EXPECT_LT(distanceToLoop(w0, loop), 0.05);
  EXPECT_LT(distanceToLoop(w1, loop), 0.05);
  EXPECT_EQ(after.one("Walker")["components"]["PathMover"]["state"].str(), "moving");

  // The dancer cross-faded from its first clip to the second at 2 s.
  EXPECT_EQ(before.one("Dancer")["components"]["Animation"]["clip"].str(), "Wave");
  EXPECT_EQ(after.one("Dancer")["components"]["Animation"]["clip"].str(), "Dance");
  EXPECT_EQ(after.one("Dancer")["components"]["Animation"]["weight.Dance"].num(), 1) << "fade not finished";

  // Nobody drove: the car stayed where it was parked.
  EXPECT_LT(length(positionOf(after.one("Car")) - positionOf(before.one("Car"))), 0.2);
}

// Held keys feed the "Vertical" axis, which the car's driver component turns into throttle.
TEST(PhysicsDemoDump, HeldKeysDriveTheCarAlongItsHeading) {
  const PhysicsDump parked(1);
  ASSERT_TRUE(parked.ok()) << parked.error();
  const P start = positionOf(parked.one("Car"));
  const struct {
    const char* script;
    double minForward, maxForward;
  } cases[] = {
      {"at 0 key-down up\n", 8, 60},
      {"at 0 key-down w\n", 8, 60},
      {"at 0 key-down down\n", -30, -2},  // brakes, then reverses
  };
  for (const auto& c : cases) {
    const PhysicsDump run(180, c.script);
    ASSERT_TRUE(run.ok()) << run.error();
    const P moved = positionOf(run.one("Car")) - start;
    EXPECT_GT(moved.z, c.minForward) << c.script;
    EXPECT_LT(moved.z, c.maxForward) << c.script;
    EXPECT_LT(std::abs(moved.x), 1.0) << c.script << " the car should keep straight";
  }
}

TEST(PhysicsDemoShot, StackRegionChangesInADrawnScene) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (scripts/test does)";

  // Where the pyramid is on screen at the start: its boxes' corners projected by the scene's camera.
  eng::Rect stack;
  {
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    eng::Engine engine(cfg);
    eng::installPlatform(engine);
    content::registerDevPhysics(engine);
    engine.loadSceneNow("DevPhysics");
    engine.tick(0.016f);
    eng::Vec2 lo(1e9f), hi(-1e9f);
    engine.forEachObject([&](eng::GameObject& o) {
      if (o.name() != "Box") return;
      for (int corner = 0; corner < 8; ++corner) {
        const eng::Vec3 local((corner & 1) ? 0.45f : -0.45f, (corner & 2) ? 0.45f : -0.45f,
                              (corner & 4) ? 0.45f : -0.45f);
        const eng::Vec3 s = eng::Camera::main()->worldToScreenPoint(o.transform().transformPoint(local));
        lo = glm::min(lo, eng::Vec2(s)), hi = glm::max(hi, eng::Vec2(s));
      }
    });
    stack = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  ASSERT_GT(stack.width, 60) << "the pyramid is not in view";
  ASSERT_GT(stack.height, 60) << "the pyramid is not in view";
  ASSERT_TRUE(stack.x >= 0 && stack.y >= 0 && stack.x + stack.width <= 1280 && stack.y + stack.height <= 800);

  e2e::TempDir dir;
  auto shoot = [&](int frames) {
    const std::string png = dir.path("shot" + std::to_string(frames) + ".png");
    const e2e::RunResult r =
        e2e::runGame("--scene DevPhysics --frames " + std::to_string(frames) +
                     " --dt 0.016 --screen 1280x800 --prefs " + dir.path("prefs.db") + " --screenshot " + png);
    EXPECT_EQ(r.status, 0) << r.output;
    return png;
  };
  const e2e::Image early(shoot(30)), late(shoot(200));  // 0.5 s (standing) and 3.2 s (knocked over)
  ASSERT_TRUE(early.ok() && late.ok()) << "no readable screenshots";

  // Both frames are a lit scene: sky above, green ground below, the pyramid's toy colours in place.
  const e2e::Rgb sky{168, 206, 236};
  for (const e2e::Image* img : {&early, &late}) {
    EXPECT_TRUE(e2e::near(img->at(0.5, 0.12), sky, 10)) << "sky";
    const e2e::Rgb ground = img->at(0.3, 0.85);
    EXPECT_GT(ground.g, ground.r + 30) << "ground should be grass";
    EXPECT_GT(ground.g, ground.b + 50) << "ground should be grass";
  }
  EXPECT_FALSE(e2e::near(early.pixel(stack.center().x, stack.center().y, 2), early.at(0.3, 0.6), 30))
      << "the pyramid's middle looks like the grass around it";

  // The stack's rectangle changed a lot between the two frames.
  double diff = 0;
  long n = 0;
  for (int y = static_cast<int>(stack.y); y < stack.y + stack.height; ++y)
    for (int x = static_cast<int>(stack.x); x < stack.x + stack.width; ++x, ++n) {
      const e2e::Rgb a = early.exact(x, y), b = late.exact(x, y);
      diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
  EXPECT_GT(diff / n, 30) << "the pyramid's part of the picture hardly changed";
}
