// A transform change reaches every descendant, leaves and deeper parts alike: each one's serial
// grows (also when it was already marked changed), its watcher hears once until rearmed, in the
// order of a walk of the tree, and its world pose follows.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "support/TestConfig.h"

using namespace eng;

namespace {

struct Heard : Transform::Watcher {
  std::vector<uint32_t> cookies;
  void transformMoved(uint32_t cookie) override { cookies.push_back(cookie); }
};

}  // namespace

TEST(TransformChanges, ReachEveryDescendantOnceUntilRearmed) {
  Engine e(quiet());
  // Root / {A / {B, C / D}, E}: B, D and E are leaves.
  GameObject& root = e.createObject("Root");
  GameObject& a = e.createObject("A", &root);
  GameObject& b = e.createObject("B", &a);
  GameObject& c = e.createObject("C", &a);
  GameObject& d = e.createObject("D", &c);
  GameObject& leafE = e.createObject("E", &root);
  const std::map<char, GameObject*> parts = {{'R', &root}, {'A', &a}, {'B', &b}, {'C', &c}, {'D', &d}, {'E', &leafE}};
  Heard heard;
  for (const auto& [name, o] : parts) o->transform().watch(&heard, static_cast<uint32_t>(name));
  auto serials = [&] {
    std::map<char, uint32_t> s;
    for (const auto& [name, o] : parts) s[name] = o->transform().changeSerial();
    return s;
  };
  d.transform().setLocalPosition({0, 0, 1});
  c.transform().setLocalPosition({0, 1, 0});
  EXPECT_EQ(d.transform().position(), Vec3(0, 1, 1));  // everything clean again
  for (const auto& [name, o] : parts) o->transform().rearm();
  heard.cookies.clear();

  auto before = serials();
  a.transform().setLocalRotation(quatFromEuler({0, 90, 0}));
  EXPECT_EQ(heard.cookies, (std::vector<uint32_t>{'A', 'B', 'C', 'D'}));
  auto after = serials();
  for (char n : {'A', 'B', 'C', 'D'}) EXPECT_GT(after[n], before[n]) << n;
  for (char n : {'R', 'E'}) EXPECT_EQ(after[n], before[n]) << n;

  // Changed again before anyone looked: no watcher hears twice, but the serials still move.
  before = after;
  a.transform().setLocalPosition({2, 0, 0});
  EXPECT_EQ(heard.cookies.size(), 4u);
  after = serials();
  for (char n : {'A', 'B', 'C', 'D'}) EXPECT_GT(after[n], before[n]) << n;
  const Vec3 p = d.transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5f);  // (0, 1, 1) turned 90 degrees about Y is (1, 1, 0), then moved by 2
  EXPECT_NEAR(p.y, 1, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);

  // Rearmed, a leaf alone hears the next change above it; the root's change reaches the other leaf.
  heard.cookies.clear();
  b.transform().rearm();
  a.transform().setLocalScale({2, 2, 2});
  EXPECT_EQ(heard.cookies, (std::vector<uint32_t>{'B'}));
  leafE.transform().rearm();
  root.transform().setLocalPosition({0, 5, 0});
  EXPECT_EQ(heard.cookies, (std::vector<uint32_t>{'B', 'R', 'E'}));
  EXPECT_NEAR(leafE.transform().position().y, 5, 1e-6f);
  EXPECT_NEAR(b.transform().position().y, 5, 1e-6f);
}
