/*
 * Turns sizes and colours into meshes, mergeable parts and particle settings. prism lists its
 * triangles in no particular winding and leaves their facing to convexSolid, which gives every
 * corner its own vertex. planks and part both stretch a one-metre box through a transform and
 * carry the colour beside it. hullPoints goes the other way, reducing a mesh to the points a
 * convex collider needs.
 */
#include "content/props/Pieces.h"

#include <algorithm>
#include <cmath>

namespace content::props {

MeshPtr convexSolid(const std::vector<std::array<Vec3, 3>>& triangles, Color color) {
  auto m = std::make_shared<eng::Mesh>("solid");
  Vec3 centre(0);
  for (const auto& t : triangles) centre += (t[0] + t[1] + t[2]) / 3.0f;
  // The floor of 1 keeps an empty triangle list from dividing by zero.
  centre /= std::max<size_t>(1, triangles.size());
  for (const auto& t : triangles) {
    Vec3 a = t[0], b = t[1], c = t[2];
    Vec3 n = glm::cross(b - a, c - a);
    // A normal pointing back towards the centroid means the face is wound inwards. Swapping two
    // corners reverses the winding, and negating n keeps the normal in step with it. The test
    // relies on the shape being convex.
    if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0) std::swap(b, c), n = -n;
    n = glm::normalize(n);
    for (Vec3 p : {a, b, c}) {
      m->indices.push_back(static_cast<uint32_t>(m->positions.size()));
      m->positions.push_back(p);
      m->normals.push_back(n);
      m->colors.push_back(color);
      m->uvs.push_back({0, 0});
    }
  }
  m->changed();
  return m;
}

MeshPtr prism(float length, float height, float depth, Color color) {
  const float x = length * 0.5f, z = depth * 0.5f;
  const Vec3 l0{-x, 0, -z}, l1{-x, 0, z}, la{-x, height, 0};
  const Vec3 r0{x, 0, -z}, r1{x, 0, z}, ra{x, height, 0};
  return convexSolid({{l0, l1, la},
                      {r0, r1, ra},  // gable ends
                      {l0, r0, ra},
                      {l0, ra, la},  // back slope
                      {l1, r1, ra},
                      {l1, ra, la},  // front slope
                      {l0, l1, r1},
                      {l0, r1, r0}},  // underside
                     color);
}

MeshPtr planks(Vec3 size, Color color, int count) {
  namespace m = eng::meshes;
  // Planks run along the longest horizontal-ish side; grooves are thin dark strips on both faces.
  int along = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
  int thin = size.x <= size.y && size.x <= size.z ? 0 : (size.y <= size.z ? 1 : 2);
  // The axis indices add up to 3, so subtraction leaves the remaining one: size (2, 0.1, 0.5)
  // gives along 0, thin 1, across 2.
  int across = 3 - along - thin;
  std::vector<m::Part> parts;
  const MeshPtr board = m::box({.size = Vec3(1)});
  count = std::max(1, count);
  const float w = size[across] / count;
  for (int i = 0; i < count; ++i) {
    Vec3 s = size, p(0);
    // Each plank fills 94% of its share and the rest is groove. Four planks across 1 m are 0.235
    // wide, centred at -0.375, -0.125, 0.125 and 0.375.
    s[across] = w * 0.94f;
    p[across] = -size[across] * 0.5f + w * (i + 0.5f);
    // The tone varies between 0.82 and 1.02 by index and length, without a random source, so equal
    // boards look alike on each run.
    const float k = 0.92f + 0.1f * std::sin(i * 2.3f + size[along] * 3.1f);
    parts.push_back({board, m::trs(p, Vec3(0), s), shade(color, k)});
  }
  // The gaps between planks show a darker core.
  Vec3 core = size * 0.985f;
  // Slightly smaller than the board, so the core's broad faces lie behind the planks' and show
  // only in the grooves.
  parts.push_back({board, m::trs(Vec3(0), Vec3(0), core), shade(color, 0.55f)});
  return m::merge(parts, "planks");
}

// Compares each position with those already kept, so the cost grows with the square of the count.
// A prism's 24 corners come back as 6 points.
std::vector<Vec3> hullPoints(const MeshPtr& mesh) {
  std::vector<Vec3> out;
  if (!mesh) return out;
  for (const Vec3& p : mesh->positions) {
    bool dup = false;
    for (const Vec3& q : out)
      if (glm::distance(p, q) < 1e-4f) {
        dup = true;
        break;
      }
    if (!dup) out.push_back(p);
  }
  return out;
}

MeshPtr unitBox() {
  // Shared by all callers, so changing this mesh would change every part that uses it.
  static MeshPtr b = eng::meshes::box({.size = Vec3(1)});
  return b;
}

eng::meshes::Part part(Vec3 pos, Vec3 size, Color color, Vec3 euler) {
  return {unitBox(), eng::meshes::trs(pos, euler, size), color};
}

MeshPtr cylinderY(float r, float h, Color c, int seg, float topR) {
  return eng::meshes::cylinder({.radius = r, .topRadius = topR, .height = h, .segments = seg, .color = c});
}

eng::ParticleBurstDef splinters(Color wood) {
  // The end colour differs from the start only in alpha, so the pieces fade without shifting hue.
  return {.count = 22,
          .spreadDegrees = 70,
          .speed = 4.5f,
          .lifetime = 0.9f,
          .startSize = 0.09f,
          .endSize = 0.03f,
          .startColor = wood,
          .endColor = {wood.r, wood.g, wood.b, 0},
          .emitRadius = 0.2f,
          .shape = eng::ParticleShape::Cube};
}
eng::ParticleBurstDef puff(Color c, int count) {
  return {.count = count,
          .spreadDegrees = 85,
          .speed = 2.2f,
          .gravity = {0, -2, 0},
          .drag = 1.5f,
          .lifetime = 0.9f,
          .startSize = 0.16f,
          .endSize = 0.05f,
          .startColor = c,
          .endColor = {c.r, c.g, c.b, 0},
          .emitRadius = 0.25f,
          .shape = eng::ParticleShape::Cube};
}
eng::ParticleBurstDef sparkle() {
  return {.count = 40,
          .spreadDegrees = 40,
          .speed = 5,
          .gravity = {0, -6, 0},
          .drag = 0.8f,
          .lifetime = 1.3f,
          .startSize = 0.16f,
          .endSize = 0.04f,
          .startColor = Color::rgb(255, 230, 90),
          .endColor = Color::rgb(255, 160, 40, 0),
          .emitRadius = 0.2f};
}

}  // namespace content::props
