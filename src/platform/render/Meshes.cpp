/*
 * Generates triangle meshes for basic solids, flat sheets and height-based ground, and merges
 * existing meshes into one. The shape functions lay out rows or rings of vertices and join them
 * through Builder, which drops zero-area triangles and winds the rest by their normals; finish()
 * then facets the result if asked, trims the arrays and computes the bounds. merge() bypasses
 * Builder and copies transformed arrays, so it handles winding and missing attributes itself.
 * terrain() and mergeRebuildable() also attach a source that repeats the build, which relies on
 * the captured inputs still giving the same arrays.
 */
#include "platform/render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace eng::meshes {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends vertices and triangles; triangles are turned to face along their vertices' normals, so
// the shapes below never have to get the winding right by hand.
struct Builder {
  Mesh& m;
  // Stamped on each vertex as it is added, so a change affects only later vertices; flat terrain
  // uses this to colour triangle by triangle.
  Color color;

  // Fills all four vertex arrays together, which keeps them equal in length; flatten() indexes
  // colours and UVs without checking and depends on that.
  uint32_t vert(Vec3 p, Vec3 n, Vec2 uv = Vec2(0)) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(color);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
  }
  void tri(uint32_t a, uint32_t b, uint32_t c) { tri(a, b, c, m.normals[a] + m.normals[b] + m.normals[c]); }
  // Takes the corners in either order and swaps two of them when the winding's normal points away
  // from `facing`. Only the sign of the dot product matters, so `facing` need not be unit length.
  void tri(uint32_t a, uint32_t b, uint32_t c, Vec3 facing) {
    const Vec3 e1 = m.positions[b] - m.positions[a], e2 = m.positions[c] - m.positions[a];
    const Vec3 n = glm::cross(e1, e2);
    // Degenerate (a pole, a collapsed edge): its area is nothing next to its edges.
    if (glm::dot(n, n) <= 1e-10f * glm::dot(e1, e1) * glm::dot(e2, e2)) return;
    if (glm::dot(n, facing) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // Corners must go round the outline, in either direction, as the split runs from a to c. Each
  // half is checked on its own, so a quad with two coinciding neighbours still yields one
  // triangle.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
};

MeshPtr make(const char* name) { return std::make_shared<Mesh>(name); }

// Gives every triangle its own three vertices and its face normal: the faceted low-poly look.
void flatten(Mesh& m) {
  std::vector<Vec3> p, n;
  std::vector<Color> c;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  const size_t n3 = m.indices.size();
  p.reserve(n3), n.reserve(n3), c.reserve(n3), uv.reserve(n3), idx.reserve(n3);
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
    // Normalising is only sound because Builder::tri() has already dropped triangles without area,
    // which would give a zero cross product. The corner order is kept, so the face normal agrees
    // with the winding.
    const Vec3 fn = glm::normalize(glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]));
    for (uint32_t v : {a, b, d}) {
      idx.push_back(static_cast<uint32_t>(p.size()));
      p.push_back(m.positions[v]);
      n.push_back(fn);
      c.push_back(m.colors[v]);
      uv.push_back(m.uvs[v]);
    }
  }
  m.positions = std::move(p), m.normals = std::move(n), m.colors = std::move(c), m.uvs = std::move(uv);
  m.indices = std::move(idx);
}

// Flattening has to come first, since it replaces all the arrays; changed() comes last so that the
// bounds describe the final positions.
MeshPtr finish(MeshPtr m, bool flat) {
  if (flat) flatten(*m);
  // Built by appending: give back what the arrays grew past their size (meshes are kept long).
  m->positions.shrink_to_fit(), m->normals.shrink_to_fit(), m->colors.shrink_to_fit(), m->uvs.shrink_to_fit();
  m->indices.shrink_to_fit();
  m->changed();
  return m;
}

}  // namespace

// Applied to a point from right to left: scale, then rotation, then translation, so the position
// is not affected by the scale.
Mat4 trs(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
  return glm::translate(Mat4(1), position) * glm::mat4_cast(quatFromEuler(eulerDegrees)) * glm::scale(Mat4(1), scale);
}

MeshPtr box(const BoxDef& def) {
  MeshPtr m = make("box");
  Builder b{*m, def.color};
  const Vec3 h = def.size * 0.5f;
  // Six faces with four vertices of their own, 24 in all: sharing corners would allow only one
  // normal per corner and round off the shading.
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n(0);
      n[axis] = s;
      // The two in-plane axes follow cyclically, so axis 1 (Y) gives 2 (Z) and 0 (X). Whichever
      // way that winds the face, Builder corrects it.
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      uint32_t v[4];
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int k = 0; k < 4; ++k) {
        Vec3 p = n * h;
        p[ua] = corners[k][0] * h[ua];
        p[va] = corners[k][1] * h[va];
        v[k] = b.vert(p, n, {corners[k][0] * 0.5f + 0.5f, corners[k][1] * 0.5f + 0.5f});
      }
      b.quad(v[0], v[1], v[2], v[3]);
    }
  }
  return finish(m, false);
}

MeshPtr roundedBox(const RoundedBoxDef& def) {
  // The tiny minimum keeps the UV divisions below away from zero for a flat or zero size.
  const Vec3 h = glm::max(def.size * 0.5f, Vec3(1e-4f));
  // A radius above the smallest half size would make `inner` negative and turn the clamp range
  // inside out.
  const float r = std::clamp(def.radius, 0.0f, std::min({h.x, h.y, h.z}));
  const int s = std::max(1, def.segments);
  const Vec3 inner = h - r;
  // Grid lines along each axis: dense across the rounded edges, none needed on the flat middle.
  std::vector<float> lines[3];
  for (int a = 0; a < 3; ++a) {
    // Runs from the outer face at -h to the start of the flat part at -inner; the next loop
    // mirrors it. With size 2, radius 0.5 and 2 segments the lines are -1, -0.854, -0.5, 0.5,
    // 0.854 and 1.
    for (int k = 0; k <= s; ++k) lines[a].push_back(-inner[a] - r * std::cos(k * kPi * 0.5f / s));
    for (int k = 0; k <= s; ++k) lines[a].push_back(inner[a] + r * std::sin(k * kPi * 0.5f / s));
  }
  MeshPtr m = make("roundedBox");
  Builder b{*m, def.color};
  for (int axis = 0; axis < 3; ++axis) {
    const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    for (float sign : {-1.0f, 1.0f}) {
      const uint32_t first = static_cast<uint32_t>(m->positions.size());
      const int nu = static_cast<int>(lines[ua].size()), nv = static_cast<int>(lines[va].size());
      for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
          Vec3 q(0);
          q[axis] = sign * h[axis];
          q[ua] = lines[ua][i];
          q[va] = lines[va][j];
          // Rounds the box by taking the nearest point of the inner box and going out from it by
          // r. Faces that meet at an edge start from the same q there, so they get equal positions
          // and normals and no seam shows.
          const Vec3 c = glm::clamp(q, -inner, inner);
          const Vec3 d = q - c;
          Vec3 n(0);
          n[axis] = sign;
          // With radius 0, q equals c and there is no direction to normalise, so the plain face
          // normal stays.
          if (glm::dot(d, d) > 1e-12f) n = glm::normalize(d);
          b.vert(c + n * r, n, {(q[ua] + h[ua]) / (2 * h[ua]), (q[va] + h[va]) / (2 * h[va])});
        }
      }
      for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
          const uint32_t v0 = first + j * nu + i;
          b.quad(v0, v0 + 1, v0 + nu + 1, v0 + nu);
        }
    }
  }
  return finish(m, false);
}

MeshPtr cylinder(const CylinderDef& def) {
  MeshPtr m = make("cylinder");
  Builder b{*m, def.color};
  const int seg = std::max(3, def.segments);
  const float r0 = std::max(0.0f, def.radius);
  // A negative top radius means a straight side; 0 is a real value and gives a point.
  const float r1 = def.topRadius < 0 ? r0 : def.topRadius;
  const float y0 = -def.height * 0.5f, y1 = def.height * 0.5f;
  // Upward tilt of the side normal, perpendicular to the slanted side: radius 1 narrowing to 0
  // over height 2 gives 0.5, a straight side gives 0.
  const float slope = def.height > 0 ? (r0 - r1) / def.height : 0;
  const uint32_t first = static_cast<uint32_t>(m->positions.size());
  // One column more than there are segments: the last repeats the first position with u = 1, so
  // the texture does not run backwards across the seam.
  for (int i = 0; i <= seg; ++i) {
    const float a = 2 * kPi * i / seg;
    const Vec3 dir(std::cos(a), 0, std::sin(a));
    const Vec3 n = glm::normalize(Vec3(dir.x, slope, dir.z));
    const float u = static_cast<float>(i) / seg;
    b.vert(dir * r0 + Vec3(0, y0, 0), n, {u, 0});
    b.vert(dir * r1 + Vec3(0, y1, 0), n, {u, 1});
  }
  for (int i = 0; i < seg; ++i) {
    // Bottom vertices sit at even offsets and top ones at odd. When the top radius is 0, v + 1 and
    // v + 3 coincide and Builder keeps one triangle per segment.
    const uint32_t v = first + 2 * i;
    b.quad(v, v + 2, v + 3, v + 1);
  }
  if (def.caps) {
    // Caps get their own rim vertices with vertical normals, which keeps the edge to the side
    // sharp. An end of zero radius needs no cap and is skipped.
    for (const auto& [y, rad, ny] : {std::tuple{y0, r0, -1.0f}, std::tuple{y1, r1, 1.0f}}) {
      if (rad <= 0) continue;
      const Vec3 n(0, ny, 0);
      const uint32_t c = b.vert({0, y, 0}, n, {0.5f, 0.5f});
      for (int i = 0; i <= seg; ++i) {
        const float a = 2 * kPi * i / seg;
        b.vert({std::cos(a) * rad, y, std::sin(a) * rad}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
      }
      for (int i = 0; i < seg; ++i) b.tri(c, c + 1 + i, c + 2 + i);
    }
  }
  return finish(m, def.flat);
}

MeshPtr cone(const ConeDef& def) {
  // The top radius must be exactly 0 here, since a negative one would make cylinder() build a
  // straight tube.
  MeshPtr m = cylinder({.radius = def.radius,
                        .topRadius = 0,
                        .height = def.height,
                        .segments = def.segments,
                        .caps = def.cap,
                        .flat = def.flat,
                        .color = def.color});
  m->name = "cone";
  return m;
}

MeshPtr sphere(const SphereDef& def) {
  MeshPtr m = make("sphere");
  Builder b{*m, def.color};
  const int seg = std::max(3, def.segments), rings = std::max(2, def.rings);
  for (int j = 0; j <= rings; ++j) {
    const float lat = kPi * j / rings;  // 0 at the top pole
    // Exact poles, so their triangles collapse cleanly instead of leaving slivers.
    const float sinLat = (j == 0 || j == rings) ? 0.0f : std::sin(lat);
    const float cosLat = j == 0 ? 1.0f : j == rings ? -1.0f : std::cos(lat);
    for (int i = 0; i <= seg; ++i) {
      const float lon = 2 * kPi * i / seg;
      const Vec3 n(sinLat * std::cos(lon), cosLat, sinLat * std::sin(lon));
      b.vert(n * def.radius, n, {static_cast<float>(i) / seg, 1 - static_cast<float>(j) / rings});
    }
  }
  const int row = seg + 1;
  // At the poles a whole row shares one point, so one half of each quad there is dropped: 8
  // segments and 4 rings give 48 triangles, not 64.
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < seg; ++i) {
      const uint32_t v = j * row + i;
      b.quad(v, v + 1, v + row + 1, v + row);
    }
  return finish(m, def.flat);
}

MeshPtr capsule(const CapsuleDef& def) {
  MeshPtr m = make("capsule");
  Builder b{*m, def.color};
  const float r = std::max(0.0f, def.radius);
  // The height includes both round ends. Below twice the radius this becomes 0 and the shape is a
  // plain sphere, its collapsed middle band dropped by Builder.
  const float half = std::max(0.0f, def.height * 0.5f - r);  // half length of the straight part
  const int seg = std::max(3, def.segments), cr = std::max(1, def.capRings);
  // Rings from the top pole to the bottom one; the equator appears twice (top and bottom of the tube).
  int rowsMade = 0;
  for (int hemi = 0; hemi < 2; ++hemi) {
    for (int j = 0; j <= cr; ++j) {
      // The upper half covers 0 to 90 degrees from the top pole and the lower half 90 to 180.
      // Joining the two equator rows, offset by +half and -half, forms the straight tube.
      const float lat = kPi * 0.5f * (hemi == 0 ? static_cast<float>(j) / cr : 1.0f + static_cast<float>(j) / cr);
      const float yOff = hemi == 0 ? half : -half;
      const bool pole = (hemi == 0 && j == 0) || (hemi == 1 && j == cr);
      const float sinLat = pole ? 0.0f : std::sin(lat), cosLat = pole ? (hemi == 0 ? 1.0f : -1.0f) : std::cos(lat);
      for (int i = 0; i <= seg; ++i) {
        const float lon = 2 * kPi * i / seg;
        const Vec3 n(sinLat * std::cos(lon), cosLat, sinLat * std::sin(lon));
        const Vec3 p = n * r + Vec3(0, yOff, 0);
        b.vert(p, n, {static_cast<float>(i) / seg, 0.5f + p.y / std::max(1e-4f, def.height)});
      }
      ++rowsMade;
    }
  }
  const int row = seg + 1;
  for (int j = 0; j + 1 < rowsMade; ++j)
    for (int i = 0; i < seg; ++i) {
      const uint32_t v = j * row + i;
      b.quad(v, v + 1, v + row + 1, v + row);
    }
  return finish(m, false);
}

MeshPtr plane(const PlaneDef& def) {
  MeshPtr m = make("plane");
  Builder b{*m, def.color};
  const int n = std::max(1, def.cells);
  // Vertices exceed cells by one each way, so 2 cells give 9 vertices and a row stride of n + 1.
  // The sheet is centred on the origin, with size.y measured along Z.
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      b.vert({(u - 0.5f) * def.size.x, 0, (v - 0.5f) * def.size.y}, kUp, {u * def.uvScale.x, v * def.uvScale.y});
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const uint32_t v = j * (n + 1) + i;
      b.quad(v, v + 1, v + n + 2, v + n + 1);
    }
  return finish(m, false);
}

MeshPtr quad(Vec2 size, Color color) {
  MeshPtr m = make("quad");
  Builder b{*m, color};
  // Faces -Z, so it is seen when looking along +Z, with UV (0, 0) at the lower left corner.
  const Vec3 n(0, 0, -1);
  const Vec2 h = size * 0.5f;
  const uint32_t a = b.vert({-h.x, -h.y, 0}, n, {0, 0});
  const uint32_t c = b.vert({h.x, -h.y, 0}, n, {1, 0});
  const uint32_t d = b.vert({h.x, h.y, 0}, n, {1, 1});
  const uint32_t e = b.vert({-h.x, h.y, 0}, n, {0, 1});
  b.quad(a, c, d, e);
  return finish(m, false);
}

namespace {

MeshPtr buildTerrain(const TerrainDef& def) {
  MeshPtr m = make("terrain");
  Builder b{*m, def.baseColor};
  const int nx = std::max(1, def.cellsX), nz = std::max(1, def.cellsZ);
  // Flat shading needs up to six vertices per cell, smooth shading one per grid point: a 2 by 2
  // grid reserves 24 or 9.
  const size_t verts = def.flat ? size_t(6) * nx * nz : size_t(nx + 1) * (nz + 1);
  m->positions.reserve(verts), m->normals.reserve(verts), m->colors.reserve(verts), m->uvs.reserve(verts);
  m->indices.reserve(size_t(6) * nx * nz);
  auto heightAt = [&](float x, float z) { return def.height ? def.height(x, z) : 0.0f; };
  // Neighbouring cells compute their shared corners separately in flat mode, so the height
  // function must return the same value for the same x and z, or cracks open between them.
  auto pointAt = [&](int i, int j) {
    const float x = (static_cast<float>(i) / nx - 0.5f) * def.size.x;
    const float z = (static_cast<float>(j) / nz - 0.5f) * def.size.y;
    return Vec3(x, heightAt(x, z), z);
  };
  auto paint = [&](Vec3 p, Vec3 n) { return def.color ? def.color(p, n) : def.baseColor; };
  if (def.flat) {
    // Each triangle gets its own vertices, its face normal and one colour from its centre.
    for (int j = 0; j < nz; ++j)
      for (int i = 0; i < nx; ++i) {
        const Vec3 p00 = pointAt(i, j), p10 = pointAt(i + 1, j), p01 = pointAt(i, j + 1), p11 = pointAt(i + 1, j + 1);
        // Alternate the diagonal so slopes do not all crease the same way.
        const bool alt = (i + j) % 2 == 0;
        // Even cells are split from p00 to p11, odd ones from p10 to p01.
        const Vec3 tris[2][3] = {{p00, p10, alt ? p11 : p01}, {alt ? p00 : p10, p11, p01}};
        for (const auto& t : tris) {
          Vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
          if (glm::dot(n, n) < 1e-14f) continue;
          n = glm::normalize(n);
          // The corner order used here gives a downward cross product on level ground; the normal
          // is turned up first because both the colour function and the winding use it.
          if (n.y < 0) n = -n;
          b.color = paint((t[0] + t[1] + t[2]) / 3.0f, n);
          const uint32_t a = b.vert(t[0], n, {t[0].x, t[0].z});
          const uint32_t c = b.vert(t[1], n, {t[1].x, t[1].z});
          const uint32_t d = b.vert(t[2], n, {t[2].x, t[2].z});
          b.tri(a, c, d, n);
        }
      }
    return finish(m, false);
  }
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      const Vec3 p = pointAt(i, j);
      b.vert(p, kUp, {p.x, p.z});
    }
  const int row = nx + 1;
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const uint32_t v = j * row + i;
      // Winding is settled against up here because recalculateNormals() below derives its normals
      // from it.
      b.tri(v, v + 1, v + row + 1, kUp);
      b.tri(v, v + row + 1, v + row, kUp);
    }
  m->recalculateNormals();
  // Painting waits for the real normals; until then the vertices carry a placeholder pointing up.
  for (size_t i = 0; i < m->positions.size(); ++i) m->colors[i] = paint(m->positions[i], m->normals[i]);
  return finish(m, false);
}

}  // namespace

// The source keeps its own copy of `def`, as it can run long after this call. Whatever the height
// and colour functions refer to must live as long as the mesh and still give the same results.
MeshPtr terrain(const TerrainDef& def) {
  MeshPtr m = buildTerrain(def);
  // The ground is large and never edited: the GPU may hold its only copy, made again from `def`.
  m->setSource([def] { return buildTerrain(def); });
  return m;
}

// Reads the parts' CPU arrays, so they must still be present. Null meshes are skipped, and missing
// normals, colours and UVs become up, white and zero. With no parts the result is an empty mesh.
MeshPtr merge(std::span<const Part> parts, std::string name) {
  MeshPtr out = std::make_shared<Mesh>(name.empty() ? "merged" : std::move(name));
  size_t verts = 0, idx = 0;
  for (const Part& p : parts)
    if (p.mesh) verts += p.mesh->vertexCount(), idx += p.mesh->indices.size();
  out->positions.reserve(verts), out->normals.reserve(verts), out->colors.reserve(verts), out->uvs.reserve(verts);
  out->indices.reserve(idx);
  for (const Part& p : parts) {
    if (!p.mesh) continue;
    const Mesh& src = *p.mesh;
    // Shifts a part's indices past the vertices already written: after a 24-vertex box, index 0 of
    // the next part becomes 24.
    const uint32_t base = static_cast<uint32_t>(out->positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching X by 2
    // turns the direction (1, 1, 0) into (0.5, 1, 0) before normalising.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(p.transform)));
    // A mirroring transform reverses the winding, so two indices are swapped below to keep the
    // front faces outside.
    const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
    const Vec4 tint = p.color.vec();
    for (size_t i = 0; i < src.vertexCount(); ++i) {
      out->positions.push_back(Vec3(p.transform * Vec4(src.positions[i], 1)));
      const Vec3 n = normalMat * (i < src.normals.size() ? src.normals[i] : kUp);
      out->normals.push_back(glm::dot(n, n) > 1e-12f ? glm::normalize(n) : kUp);
      const Vec4 c = (i < src.colors.size() ? src.colors[i].vec() : Vec4(1)) * tint;
      out->colors.push_back({c.r, c.g, c.b, c.a});
      out->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2(0));
    }
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
      const uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
      out->indices.insert(out->indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
  }
  out->changed();
  return out;
}

// Lets callers pass a braced list; the span only views it, which is fine as the merge is done
// before the list goes away.
MeshPtr merge(std::initializer_list<Part> parts, std::string name) {
  return merge(std::span<const Part>(parts.begin(), parts.size()), std::move(name));
}

// Rebuilding merges the stored parts again, so their meshes must keep the same arrays for as long
// as a rebuild may be needed.
MeshPtr mergeRebuildable(std::vector<Part> parts, std::string name) {
  // Merges before both arguments are moved into the source, which would leave nothing to merge.
  MeshPtr m = merge(parts, name);
  m->setSource([parts = std::move(parts), name = std::move(name)] { return merge(parts, name); });
  return m;
}

}  // namespace eng::meshes
