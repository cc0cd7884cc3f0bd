// Colliders: the shapes physics touches. A collider on the object of a RigidBody, or on any object
// below it without a body of its own in between, is part of that body; any other collider is static
// and follows its object when code moves it. The object's scale applies to the shape.
// Switching a collider off (setEnabled(false)) takes it out of the world: it neither collides nor
// reports. Triggers report overlaps (onTriggerEnter / onTriggerExit) and push nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

class btCollisionShape;

namespace eng {

class RigidBody;
namespace physics {
struct ColliderState;
}

/// Contact behaviour shared by every collider kind.
struct ColliderMaterial {
  bool isTrigger = false;
  float friction = 0.6f;  ///< combined with the other side's by averaging
  float bounciness = 0;   ///< 0..1, combined by averaging
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return material_.isTrigger; }
  void setTrigger(bool trigger);
  float friction() const { return material_.friction; }
  void setFriction(float friction);
  float bounciness() const { return material_.bounciness; }
  void setBounciness(float bounciness);
  /// Centre of the shape in the object's space.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);

  /// The body this collider is part of (or follows, for a trigger); null while static.
  RigidBody* attachedBody() const;
  /// The shape's centre in world space.
  Vec3 worldCenter() const;

  void onEnable() override;
  void onDisable() override;

  static constexpr std::tuple inspected{field("isTrigger", &Collider::isTrigger), field("enabled", &Collider::enabled),
                                        field("friction", &Collider::friction),
                                        field("bounciness", &Collider::bounciness), field("center", &Collider::center)};

  // Used by the physics world.
  physics::ColliderState& state() const { return *state_; }
  /// Builds the Bullet shape for the object's scale; null (with a log line) for unusable data.
  /// `onBody`: the shape will move (concave shapes then fall back to a convex one).
  virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale, bool onBody) = 0;
  /// The shape is at least this big along every axis (for swept tests); object space, unscaled.
  virtual float smallestExtent() const = 0;

 protected:
  Collider(Vec3 center, ColliderMaterial material);
  /// A dimension changed: the shape is rebuilt before the next step.
  void shapeChanged();

 private:
  Vec3 center_;
  ColliderMaterial material_;
  std::unique_ptr<physics::ColliderState> state_;
};

struct BoxColliderDef {
  Vec3 size{1};
  Vec3 center{0};
  ColliderMaterial material{};
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : BoxCollider(BoxColliderDef{}) {}
  explicit BoxCollider(const BoxColliderDef& def);
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale, bool onBody) override;
  float smallestExtent() const override;

  static constexpr auto inspected = std::tuple_cat(Collider::inspected, std::tuple{field("size", &BoxCollider::size)});

 private:
  Vec3 size_;
};

struct SphereColliderDef {
  float radius = 0.5f;
  Vec3 center{0};
  ColliderMaterial material{};
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : SphereCollider(SphereColliderDef{}) {}
  explicit SphereCollider(const SphereColliderDef& def);
  float radius() const { return radius_; }
  void setRadius(float radius);
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale, bool onBody) override;
  float smallestExtent() const override { return 2 * radius_; }

  static constexpr auto inspected =
      std::tuple_cat(Collider::inspected, std::tuple{field("radius", &SphereCollider::radius)});

 private:
  float radius_;
};

struct CapsuleColliderDef {
  float radius = 0.5f;
  float height = 2;  ///< end to end, caps included
  int axis = 1;      ///< 0 = X, 1 = Y, 2 = Z (object space)
  Vec3 center{0};
  ColliderMaterial material{};
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : CapsuleCollider(CapsuleColliderDef{}) {}
  explicit CapsuleCollider(const CapsuleColliderDef& def);
  float radius() const { return radius_; }
  float height() const { return height_; }
  int axis() const { return axis_; }
  void setDimensions(float radius, float height, int axis);
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale, bool onBody) override;
  float smallestExtent() const override { return 2 * radius_; }

  static constexpr auto inspected =
      std::tuple_cat(Collider::inspected,
                     std::tuple{field("radius", &CapsuleCollider::radius), field("height", &CapsuleCollider::height),
                                field("axis", &CapsuleCollider::axis)});

 private:
  float radius_;
  float height_;
  int axis_;
};

/// A triangle mesh in the object's space. Static meshes collide triangle by triangle; a mesh on a
/// body (or with `convex`) uses the convex hull of its vertices.
struct MeshColliderDef {
  std::vector<Vec3> vertices{};
  std::vector<uint32_t> indices{};  ///< three per triangle
  bool convex = false;
  ColliderMaterial material{};
};

class MeshCollider : public Collider {
 public:
  MeshCollider() : MeshCollider(MeshColliderDef{}) {}
  explicit MeshCollider(MeshColliderDef def);
  ~MeshCollider() override;
  const std::vector<Vec3>& vertices() const { return def_.vertices; }
  const std::vector<uint32_t>& indices() const { return def_.indices; }
  bool convex() const { return def_.convex; }
  void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale, bool onBody) override;
  float smallestExtent() const override;
  void inspect(DumpWriter& out) const override;

 private:
  struct Data;
  MeshColliderDef def_;
  std::unique_ptr<Data> data_;  // scaled copy the Bullet mesh points into
};

/// A height field: `columns` × `rows` heights, row by row (heights[row * columns + column]).
/// Column c lies at x = c * cellSize.x, row r at z = r * cellSize.y, in the object's space, so the
/// object sits at the field's first corner. Static only.
struct TerrainColliderDef {
  int columns = 2;
  int rows = 2;
  std::vector<float> heights{};
  Vec2 cellSize{1, 1};
  ColliderMaterial material{};
};

class TerrainCollider : public Collider {
 public:
  TerrainCollider() : TerrainCollider(TerrainColliderDef{}) {}
  explicit TerrainCollider(TerrainColliderDef def);
  ~TerrainCollider() override;
  int columns() const { return def_.columns; }
  int rows() const { return def_.rows; }
  /// Height at (column, row), 0 outside the grid.
  float height(int column, int row) const;
  void setHeights(std::vector<float> heights);
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale, bool onBody) override;
  float smallestExtent() const override { return std::min(def_.cellSize.x, def_.cellSize.y); }

 private:
  TerrainColliderDef def_;
  Vec3 fieldCenter() const;

 public:
  static constexpr auto inspected =
      std::tuple_cat(Collider::inspected,
                     std::tuple{field("columns", &TerrainCollider::columns), field("rows", &TerrainCollider::rows),
                                field("cellSize", &TerrainCollider::def_, &TerrainColliderDef::cellSize)});
};

}  // namespace eng
