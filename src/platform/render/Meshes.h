// Procedural mesh builders for low-poly props. Every shape is centred on the origin (boxes, spheres,
// cylinders, cones and capsules span -height/2..height/2 in Y) and painted in one vertex colour;
// `merge` joins placed, recoloured parts into one mesh so a prop costs one draw.
// `flat` shapes have one normal per face (the faceted look); smooth ones share normals.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/render/Mesh.h"

namespace eng::meshes {

struct BoxDef {
  Vec3 size{1};
  Color color{};
};
MeshPtr box(const BoxDef& def = {});

struct RoundedBoxDef {
  Vec3 size{1};
  float radius = 0.1f;  ///< edge radius, at most half the smallest side
  int segments = 3;     ///< steps around each rounded edge
  Color color{};
};
MeshPtr roundedBox(const RoundedBoxDef& def = {});

struct CylinderDef {
  float radius = 0.5f;
  float topRadius = -1;  ///< < 0: same as radius (a tapered trunk otherwise)
  float height = 1;
  int segments = 12;
  bool caps = true;
  bool flat = true;
  Color color{};
};
MeshPtr cylinder(const CylinderDef& def = {});

struct ConeDef {
  float radius = 0.5f;
  float height = 1;
  int segments = 12;
  bool cap = true;
  bool flat = true;
  Color color{};
};
MeshPtr cone(const ConeDef& def = {});

struct SphereDef {
  float radius = 0.5f;
  int segments = 12;  ///< around
  int rings = 8;      ///< pole to pole
  bool flat = false;
  Color color{};
};
MeshPtr sphere(const SphereDef& def = {});

struct CapsuleDef {
  float radius = 0.5f;
  float height = 2;  ///< end to end, at least 2 * radius
  int segments = 12;
  int capRings = 4;  ///< rings on each half sphere
  Color color{};
};
MeshPtr capsule(const CapsuleDef& def = {});

/// Flat rectangle in XZ facing +Y. UVs run 0..uvScale across it.
struct PlaneDef {
  Vec2 size{10};
  int cells = 1;
  Vec2 uvScale{1};
  Color color{};
};
MeshPtr plane(const PlaneDef& def = {});

/// Rectangle in XY facing -Z (towards a camera looking along +Z), UVs 0..1 with v = 1 at the top.
MeshPtr quad(Vec2 size = {1, 1}, Color color = {});

/// Height field over XZ centred on the origin, one pair of triangles per cell.
struct TerrainDef {
  Vec2 size{100};
  int cellsX = 32, cellsZ = 32;
  std::function<float(float x, float z)> height{};           ///< null: flat
  std::function<Color(Vec3 position, Vec3 normal)> color{};  ///< null: `baseColor`
  Color baseColor{};
  bool flat = true;
};
MeshPtr terrain(const TerrainDef& def);

/// A mesh placed by a local transform and tinted (vertex colours are multiplied by `color`).
struct Part {
  MeshPtr mesh{};
  Mat4 transform{1};
  Color color{};
};
/// One mesh from all parts; null parts are skipped. Mirroring transforms keep faces outward.
MeshPtr merge(std::span<const Part> parts, std::string name = {});
MeshPtr merge(std::initializer_list<Part> parts, std::string name = {});
/// merge() for a large mesh built once and never edited (the roads of a world): it keeps the parts
/// to build it again, so the GPU may hold its only copy (see Mesh::setSource).
MeshPtr mergeRebuildable(std::vector<Part> parts, std::string name = {});

/// Translation, then rotation (Euler degrees, the engine's order), then scale.
Mat4 trs(Vec3 position, Vec3 eulerDegrees = Vec3(0), Vec3 scale = Vec3(1));

}  // namespace eng::meshes
