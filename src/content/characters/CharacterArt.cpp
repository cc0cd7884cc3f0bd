/*
 * Supplies what code-built characters are made of: faceted and painted meshes, noise-based fur, a
 * soft ground shadow, and helpers that assemble body parts, ragdoll joints and swaying animation.
 * A mesh goes through faceted() or flatten() first, because paintCoat() relies on triangles that
 * share no vertices and projectUvs() on a full UV array. Textures, shared materials and the shadow
 * mesh are built on first call and kept in function statics, so a change made to one shows on
 * everything that uses it.
 */
#include "content/characters/CharacterArt.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace content::characters {

Color rgb(int r, int g, int b) { return Color::rgb(r, g, b); }
// Alpha is kept and nothing is clamped, so k above 1 can exceed the 0..1 range.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {

// Hashes a grid point to a repeatable value from 0 to 1 inclusive. The arithmetic is unsigned, so
// overflow wraps and negative coordinates are fine; the low 24 bits are kept because a float holds
// them exactly.
float hash3(int x, int y, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(z) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Eases 0..1 with zero slope at both ends, so neighbouring noise cells meet without a visible
// crease.
float smooth(float t) { return t * t * (3 - 2 * t); }

// NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// Blends the hashes of the eight surrounding grid points along x, then y, then z, so the result
// stays within 0..1. Using floor rather than a plain cast keeps negatives right: -0.3 falls in
// cell -1 at 0.7, whereas a cast would give cell 0.
float noise3(Vec3 p) {
  const Vec3 f = glm::floor(p);
  const Vec3 t = p - f;
  const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
  float c[2][2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) c[i][j][k] = hash3(x + i, y + j, z + k);
  const float u = smooth(t.x), v = smooth(t.y), w = smooth(t.z);
  auto lerp = [](float a, float b, float s) { return a + (b - a) * s; };
  return lerp(lerp(lerp(c[0][0][0], c[1][0][0], u), lerp(c[0][1][0], c[1][1][0], u), v),
              lerp(lerp(c[0][0][1], c[1][0][1], u), lerp(c[0][1][1], c[1][1][1], u), v), w);
}

// Gives every triangle three vertices of its own, so normals and colours no longer blend across
// edges: a cube with 8 shared corners and 36 indices ends with 36 vertices. Corner order is kept,
// so the winding is unchanged.
void flatten(eng::Mesh& m) {
  std::vector<Vec3> p, n;
  std::vector<Color> c;
  std::vector<eng::Vec2> uv;
  std::vector<uint32_t> idx;
  const size_t n3 = m.indices.size();
  p.reserve(n3), n.reserve(n3), c.reserve(n3), uv.reserve(n3), idx.reserve(n3);
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
    const Vec3 cr = glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
    // A triangle without area has a zero cross product, which normalize() would turn into NaN, so
    // it gets the up vector.
    const Vec3 fn = glm::dot(cr, cr) > 0 ? glm::normalize(cr) : eng::kUp;
    for (uint32_t v : {a, b, d}) {
      idx.push_back(static_cast<uint32_t>(p.size()));
      p.push_back(m.positions[v]);
      n.push_back(fn);
      c.push_back(v < m.colors.size() ? m.colors[v] : Color{});
      uv.push_back(v < m.uvs.size() ? m.uvs[v] : eng::Vec2(0));
    }
  }
  m.positions = std::move(p), m.normals = std::move(n), m.colors = std::move(c), m.uvs = std::move(uv);
  m.indices = std::move(idx);
  m.changed();
}

// Run flatten() first. All three corners are written, so with shared vertices one triangle's paint
// would spill onto its neighbours and make them fail the test below. That test compares the first
// corner exactly with kCoat, so parts in other colours, and coat already painted, are left alone.
void paintCoat(eng::Mesh& m, const std::function<Color(Vec3, Vec3)>& paint) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
    if (!(m.colors[a] == kCoat)) continue;
    const Vec3 centroid = (m.positions[a] + m.positions[b] + m.positions[d]) / 3.0f;
    const Color c = paint(centroid, m.normals[a]);
    m.colors[a] = m.colors[b] = m.colors[d] = c;
  }
  m.changed();
}

// z feeds into both coordinates so that faces along any axis get a real area of texture instead of
// a single line. At scale 1, the point (1, 2, 1) maps to (1.7, 2.3).
void projectUvs(eng::Mesh& m, float scale) {
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3 p = m.positions[i];
    m.uvs[i] = eng::Vec2(p.x * 0.7f + p.z, p.y + p.z * 0.3f) * scale;
  }
  m.changed();
}

eng::MeshPtr faceted(std::initializer_list<eng::meshes::Part> parts, const char* name) {
  eng::MeshPtr m = eng::meshes::merge(parts, name);
  flatten(*m);
  return m;
}

eng::MaterialPtr paintedMaterial() {
  static const eng::MaterialPtr mat = eng::makeMaterial({.name = "CharacterPainted"});
  return mat;
}

eng::TexturePtr shadowBlobTexture() {
  static const eng::TexturePtr tex = [] {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres map to -1..1, so r reaches 1 near the middle of each side and the corners,
        // beyond 1, are clamped to full transparency. The pixels are white; shadowBlobMaterial()
        // supplies the dark tint.
        const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(1 - r, 0.0f, 1.0f);
        uint8_t* p = &px[(y * n + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = byte(a * a * (3 - 2 * a) * 0.55f);
      }
    auto t = std::make_shared<eng::Texture>(n, n, std::move(px), "CharacterShadowBlob");
    return t;
  }();
  return tex;
}

eng::MaterialPtr shadowBlobMaterial() {
  static const eng::MaterialPtr mat = eng::makeMaterial({.name = "CharacterShadowBlob",
                                                         .mainTexture = shadowBlobTexture(),
                                                         .color = Color::rgb(20, 26, 18),
                                                         .unlit = true,
                                                         .transparent = true});
  return mat;
}

eng::MeshPtr shadowBlobMesh() {
  static const eng::MeshPtr mesh = eng::meshes::plane({.size = {1, 1}});
  return mesh;
}

eng::TexturePtr furTexture() {
  static const eng::TexturePtr tex = [] {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Soft streaks running down, plus a little grain: reads as fur at a few metres.
        const float streak = noise3({x * 0.5f, y * 0.08f, 0.5f});
        const float grain = noise3({x * 0.9f, y * 0.9f, 7.3f});
        const float v = 0.86f + 0.10f * streak + 0.04f * grain;
        uint8_t* p = &px[(y * n + x) * 4];
        p[0] = p[1] = p[2] = byte(v);
        p[3] = 255;
      }
    auto t = std::make_shared<eng::Texture>(n, n, std::move(px), "GoatFur");
    t->repeat = true;
    return t;
  }();
  return tex;
}

eng::TexturePtr groomedFurTexture() {
  static const eng::TexturePtr tex = [] {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Finer, longer streaks than the everyday fur and less grain, about as bright on average: the
        // texture multiplies the coat's colours, so a brighter or tinted one would recolour the goat.
        const float streak = noise3({x * 0.8f, y * 0.05f, 2.5f});
        const float grain = noise3({x * 0.9f, y * 0.9f, 7.3f});
        // With noise averaging 0.5 this comes to 0.87 + 0.055 + 0.01 = 0.935, against 0.93 in
        // furTexture(). Keep the two close when tuning either.
        const float v = 0.87f + 0.11f * streak + 0.02f * grain;
        uint8_t* p = &px[(y * n + x) * 4];
        p[0] = p[1] = p[2] = byte(v);
        p[3] = 255;
      }
    auto t = std::make_shared<eng::Texture>(n, n, std::move(px), "GoatFurGroomed");
    t->repeat = true;
    return t;
  }();
  return tex;
}

// A null mesh makes a bare pivot without a renderer, and a null material falls back to the shared
// painted one. Position and angles are relative to the parent.
eng::GameObject& part(eng::Engine& e, const char* name, eng::GameObject& parent, Vec3 localPos, eng::MeshPtr mesh,
                      eng::MaterialPtr material, Vec3 euler) {
  eng::GameObject& o = e.createObject(name, &parent);
  o.transform().setLocalPosition(localPos);
  if (euler != Vec3(0)) o.transform().setLocalEulerAngles(euler);
  if (mesh) o.addComponent<eng::MeshRenderer>(std::move(mesh), material ? std::move(material) : paintedMaterial());
  return o;
}

eng::RigidBody& bone(eng::GameObject& o, float mass) {
  // Held by the animation, a bone costs the simulation nothing: the character's own collider is
  // what the world touches until the ragdoll is let go.
  return o.addComponent<eng::RigidBody>(eng::RigidBodyDef{.mass = mass,
                                                          .linearDrag = 0.05f,
                                                          .angularDrag = 0.3f,
                                                          .isKinematic = true,
                                                          .inWorldWhileKinematic = false,
                                                          .ragdollPart = true});
}

// def is a copy, so the caller's definition is untouched. Its connectedBody is always replaced by
// `to`, while a non-zero solverIterations is respected.
eng::Joint& joint(eng::GameObject& o, eng::RigidBody& to, eng::JointDef def) {
  def.connectedBody = &to;
  // Half the world's passes: a limp body's joints hold as well to the eye, at a third less solver work.
  if (def.solverIterations == 0) def.solverIterations = 5;
  return o.addComponent<eng::Joint>(def);
}

// Adds eight keys per period, the last one clamped to the clip's end. The clip's length must be
// set beforehand and the period be positive. Phase counts in turns, so 0.25 starts at the peak; a
// loop closes smoothly only if the length is a whole number of periods.
void bob(eng::AnimationClip& c, const char* path, Vec3 rest, Vec3 amplitude, float period, float phase) {
  const float len = c.length(), step = period / 8;
  // The small subtraction stops rounding error from adding a spare key. Length 1 with period 0.6
  // gives a step of 0.075 and n = 14, and the last key lands on 1 instead of 1.05.
  const int n = static_cast<int>(std::ceil(len / step - 1e-4f));
  for (int i = 0; i <= n; ++i) {
    const float t = std::min(len, i * step);
    c.position(path, t, rest + amplitude * std::sin(6.28318530718f * (t / period + phase)));
  }
}

}  // namespace content::characters
