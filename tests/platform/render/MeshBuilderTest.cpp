// Procedural meshes: well-formed arrays, unit normals, faces wound outwards, bounds that match the
// asked size, and merge placing, tinting and re-indexing its parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/Meshes.h"

using namespace eng;

namespace {

// Every triangle's winding (cross(b - a, c - a)) must agree with its vertices' normals, so back-face
// culling keeps the outside.
::testing::AssertionResult wellFormed(const Mesh& m) {
  // An empty string from validate() means the arrays are sound; other text becomes the failure
  // message. It has to run first, because the loops below use the indices to reach into positions
  // and normals without checking them.
  if (const std::string why = m.validate(); !why.empty()) return ::testing::AssertionFailure() << why;
  // A mesh with no triangles would pass each loop below without a single check, so it is turned
  // down here.
  if (m.triangleCount() == 0) return ::testing::AssertionFailure() << "no triangles";
  for (size_t i = 0; i < m.normals.size(); ++i)
    if (std::abs(glm::length(m.normals[i]) - 1) > 1e-3f)
      return ::testing::AssertionFailure() << "normal " << i << " not unit";
  // Indices come in threes, one triangle per step, so t / 3 in the message is the triangle's
  // number.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // With a = (0, 0, 0), b = (0, 0, 1) and c = (1, 0, 0) the cross product is (0, 1, 0), so that
    // order of corners faces up.
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // Summing the three normals judges smooth shapes fairly, where a vertex normal leans away from
    // its face. A triangle of no area has a zero cross product, so <= also rejects collapsed
    // triangles, such as a sphere might get at its poles.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0)
      return ::testing::AssertionFailure() << "triangle " << t / 3 << " faces inwards";
  }
  // This catches bounds that are too small or out of date. Bounds that are too large pass here and
  // are left to expectBounds.
  for (const Vec3& p : m.positions)
    if (!m.bounds().contains(p)) return ::testing::AssertionFailure() << "bounds miss a vertex";
  return ::testing::AssertionSuccess();
}

// The checks are EXPECTs, so one call reports each axis that is off, not just the first.
void expectBounds(const Mesh& m, Vec3 min, Vec3 max, float tol = 1e-3f) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(m.bounds().min[i], min[i], tol) << m.name << " min axis " << i;
    EXPECT_NEAR(m.bounds().max[i], max[i], tol) << m.name << " max axis " << i;
  }
}

}  // namespace

TEST(MeshBuilders, ShapesAreWellFormedAndSized) {
  // The flat sphere has 6 segments with corners on the X axis, so it reaches 1 along X but only
  // cos 30 = 0.866 along Z. Its 4 rings put one ring of corners on the equator, where the radius
  // is full.
  const float c30 = std::cos(glm::radians(30.0f));  // a hexagon's extent across its flats
  // Triangle counts follow from the segments: a 12-sided cylinder has 12 * 2 on the side and 12 on
  // each cap, 48 in all, and a cone 12 + 12 = 24. The sphere has 12 * 2 * (6 - 1) = 120, as the
  // rings at the poles need one triangle per segment instead of two. The smooth cylinder names no
  // segments, so its 48 depends on the builder's default.
  const struct {
    const char* name;
    std::function<MeshPtr()> make;
    Vec3 min, max;
    size_t vertices, triangles;  // 0: not checked
  } cases[] = {
      {"box",
       [] {
         // Hard edges need a separate normal per face, so corners are not shared: 6 faces of 4
         // vertices make 24, and 2 triangles each make 12.
         return meshes::box({.size = {2, 4, 6}});
       },
       {-1, -2, -3},
       {1, 2, 3},
       24,
       12},
      {"roundedBox",
       [] {
         // Rounding must stay inside the asked size. The next case asks for a radius of 5 on a
         // unit box and still expects half extents of 0.5.
         return meshes::roundedBox({.size = {2, 1, 1}, .radius = 0.25f});
       },
       {-1, -0.5f, -0.5f},
       {1, 0.5f, 0.5f},
       0,
       0},
      {"roundedBox full radius", [] { return meshes::roundedBox({.size = Vec3(1), .radius = 5}); }, Vec3(-0.5f),
       Vec3(0.5f), 0, 0},
      {"cylinder",
       [] { return meshes::cylinder({.radius = 1, .height = 2, .segments = 12}); },
       {-1, -1, -1},
       {1, 1, 1},
       0,
       48},
      {"smooth cylinder",
       [] { return meshes::cylinder({.radius = 1, .height = 2, .flat = false}); },
       {-1, -1, -1},
       {1, 1, 1},
       0,
       48},
      {"cone",
       [] { return meshes::cone({.radius = 1, .height = 3, .segments = 12}); },
       {-1, -1.5f, -1},
       {1, 1.5f, 1},
       0,
       24},
      {"sphere", [] { return meshes::sphere({.radius = 2, .segments = 12, .rings = 6}); }, Vec3(-2), Vec3(2), 0, 120},
      {"flat sphere", [] { return meshes::sphere({.radius = 1, .segments = 6, .rings = 4, .flat = true}); },
       Vec3(-1, -1, -c30), Vec3(1, 1, c30), 0, 36},
      {"capsule",
       [] { return meshes::capsule({.radius = 0.5f, .height = 3, .segments = 12}); },
       {-0.5f, -1.5f, -0.5f},
       {0.5f, 1.5f, 0.5f},
       0,
       0},
      {"plane",
       [] {
         // Three cells a side need 4 * 4 = 16 shared vertices and 3 * 3 * 2 = 18 triangles.
         return meshes::plane({.size = {4, 2}, .cells = 3});
       },
       {-2, 0, -1},
       {2, 0, 1},
       16,
       18},
      {"quad",
       [] {
         return meshes::quad({2, 1});
       },
       {-1, -0.5f, 0},
       {1, 0.5f, 0},
       4,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshPtr m = c.make();
    // The lines below dereference m, so a null mesh ends the whole test here.
    ASSERT_TRUE(m);
    EXPECT_TRUE(wellFormed(*m));
    expectBounds(*m, c.min, c.max);
    if (c.vertices) {
      EXPECT_EQ(m->vertexCount(), c.vertices);
    }
    if (c.triangles) {
      EXPECT_EQ(m->triangleCount(), c.triangles);
    }
  }
}

TEST(MeshBuilders, QuadFacesMinusZAndPlaneFacesUp) {
  const MeshPtr q = meshes::quad();
  // The comparison is exact, so the builder has to give the axis itself and not a nearly unit
  // vector.
  for (const Vec3& n : q->normals) EXPECT_EQ(n, Vec3(0, 0, -1));
  const MeshPtr p = meshes::plane();
  for (const Vec3& n : p->normals) EXPECT_EQ(n, kUp);
}

TEST(MeshBuilders, TerrainFollowsItsHeightFunction) {
  for (bool flat : {true, false}) {
    SCOPED_TRACE(flat ? "flat" : "smooth");
    const MeshPtr t = meshes::terrain({.size = {10, 20},
                                       .cellsX = 5,
                                       .cellsZ = 4,
                                       .height = [](float x, float z) { return 0.1f * x + 0.05f * z * z; },
                                       .color =
                                           [](Vec3 p, Vec3) {
                                             return p.y > 1 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
                                           },
                                       .flat = flat});
    EXPECT_TRUE(wellFormed(*t));
    // Both styles cut each cell into two triangles; flat shading may add vertices but not
    // triangles.
    EXPECT_EQ(t->triangleCount(), 5u * 4u * 2u);
    for (size_t i = 0; i < t->vertexCount(); ++i) {
      const Vec3 p = t->positions[i];
      EXPECT_NEAR(p.y, 0.1f * p.x + 0.05f * p.z * p.z, 1e-4f);
      // A height function gives one height per point, so the ground can't overhang and each normal
      // has to point upwards.
      EXPECT_GT(t->normals[i].y, 0);
    }
    // Four cells along Z put a row of vertices at z = 0, where the lowest point lies: 0.1 * -5 + 0
    // = -0.5. The highest is at a corner: 0.5 + 0.05 * 100 = 5.5. An odd cellsZ would miss z = 0
    // and raise the minimum.
    expectBounds(*t, {-5, -0.5f, -10}, {5, 5.5f, 10});
  }
}

TEST(MeshBuilders, MergePlacesTintsAndReindexesParts) {
  const MeshPtr unit = meshes::box({.size = Vec3(1), .color = {0.5f, 1, 1, 1}});
  const MeshPtr merged = meshes::merge({
      {unit, meshes::trs({10, 0, 0}), {1, 0.5f, 1, 1}},
      {nullptr},  // skipped
      {unit, meshes::trs({0, 0, 0}, {0, 90, 0}, {2, 1, 1})},
      {unit, meshes::trs({0, 5, 0}, {}, {-1, 1, 1})},  // mirrored
  });
  // Mirroring turns a triangle's winding round, so this passes only if merge turns it back for the
  // third part. The stretched second part likewise needs its normals back at unit length.
  EXPECT_TRUE(wellFormed(*merged));
  ASSERT_EQ(merged->vertexCount(), 3 * unit->vertexCount());
  ASSERT_EQ(merged->indices.size(), 3 * unit->indices.size());
  // The second part's indices point at its own vertices, after the first part's.
  const size_t n = unit->vertexCount();
  // Parts are appended in order: a box has 24 vertices and 36 indices, so indices 36 to 71 must
  // lie between 24 and 47.
  for (size_t i = unit->indices.size(); i < 2 * unit->indices.size(); ++i) {
    EXPECT_GE(merged->indices[i], n);
    EXPECT_LT(merged->indices[i], 2 * n);
  }
  // Colours multiply; placement moves the first part, and a yaw of 90 swaps the second's X and Z size.
  EXPECT_EQ(merged->colors[0], (Color{0.5f, 0.5f, 1, 1}));
  Bounds first, second;
  for (size_t i = 0; i < n; ++i) first.add(merged->positions[i]), second.add(merged->positions[n + i]);
  EXPECT_NEAR(first.center().x, 10, 1e-4f);
  EXPECT_NEAR(second.extents().x, 0.5f, 1e-4f);
  EXPECT_NEAR(second.extents().z, 1.0f, 1e-4f);
  // The first part sets the far X (10 + 0.5), the turned one Z (2 / 2 = 1) and the mirrored one
  // the top (5 + 0.5).
  expectBounds(*merged, {-0.5f, -0.5f, -1}, {10.5f, 5.5f, 1});
}

TEST(MeshBuilders, IndexWidthFollowsVertexCount) {
  EXPECT_FALSE(meshes::box()->wideIndices());
  // Flat shading is what makes this mesh large enough: with shared vertices the grid would have
  // 201 * 201 = 40401, which still fits 16-bit indices.
  const MeshPtr big = meshes::terrain({.size = {10, 10}, .cellsX = 200, .cellsZ = 200, .flat = true});
  EXPECT_GT(big->vertexCount(), 65535u);
  EXPECT_TRUE(big->wideIndices());
  EXPECT_TRUE(big->validate().empty());
}
