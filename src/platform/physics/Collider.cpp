/*
 * Turns each kind of collider into a Bullet shape and passes its changes on to the physics world.
 * Enabling a collider hands it to the world; from then on the setters store the new value first
 * and then tell that world, and while there is no world they store it and nothing more. The world
 * asks for a shape through makeShape, giving the object's scale and whether the shape will move,
 * and gets null when the data cannot be used. Triangle meshes and height fields are built over
 * arrays the collider itself owns, so those must stay in place for as long as the shape is used.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng {

using physics::toBt;

namespace {

// Floor for shape dimensions, so that a size or scale of zero still gives Bullet a shape with some
// thickness.
constexpr float kMinDimension = 1e-3f;

// Drops mirroring and lifts zero: a scale of (-2, 0, 1) becomes (2, 0.001, 1).
Vec3 absScale(Vec3 s) { return glm::max(glm::abs(s), Vec3(kMinDimension)); }
float maxOf(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Thin shapes keep a margin well inside their size, or their corners round off.
void fitMargin(btCollisionShape& shape, float smallestHalf) { shape.setMargin(std::min(0.04f, 0.4f * smallestHalf)); }

// Null when the engine has no physics world, which onEnable has to handle.
PhysicsWorld* worldOf(Component& c) { return c.engine().system<PhysicsWorld>(); }

// Speaks once per run, for the first collider that finds no world; later ones stay silent so the
// log is not flooded.
void warnNoWorld(const Component& c) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  warn("physics: no physics world installed; " + c.typeName() + " on \"" + c.gameObject().name() +
       "\" does nothing (call installPhysics)");
}

}  // namespace

// --------------------------------------------------------------------------------------------
// Collider

Collider::Collider(Vec3 center, ColliderMaterial material)
    : center_(center), material_(material), state_(std::make_unique<physics::ColliderState>()) {}

// A derived class's members are already gone here, which is why colliders whose shape uses such
// members leave the world in their own destructors.
Collider::~Collider() {
  if (state_->world) state_->world->removeCollider(*this);
}

void Collider::onEnable() {
  if (PhysicsWorld* w = worldOf(*this))
    w->impl().addCollider(*this);
  else
    warnNoWorld(*this);
}

void Collider::onDisable() {
  if (state_->world) state_->world->removeCollider(*this);
}

// Setting the same value again returns early, sparing the world a needless change.
void Collider::setTrigger(bool trigger) {
  if (material_.isTrigger == trigger) return;
  material_.isTrigger = trigger;
  if (state_->world) state_->world->colliderChanged(*this);
}

// Negative friction becomes 0; there is no upper limit, unlike bounciness.
void Collider::setFriction(float friction) {
  material_.friction = std::max(0.0f, friction);
  if (state_->world) state_->world->materialChanged(*this);
}

void Collider::setBounciness(float bounciness) {
  material_.bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  if (state_->world) state_->world->materialChanged(*this);
}

void Collider::setCenter(Vec3 center) {
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (state_->world) state_->world->colliderChanged(*this);
}

// The body pointer is read just while the collider is in a world; outside one it counts as
// unattached, whatever the state still holds.
RigidBody* Collider::attachedBody() const { return state_->world ? state_->body : nullptr; }

Vec3 Collider::worldCenter() const { return transform().transformPoint(center_); }

// --------------------------------------------------------------------------------------------
// Box, sphere, capsule

BoxCollider::BoxCollider(const BoxColliderDef& def) : Collider(def.center, def.material), size_(def.size) {}

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  shapeChanged();
}

// Works in half sizes, as btBoxShape does. A size of (2, 0.1, 4) at scale 1 gives halves (1, 0.05,
// 2), and the margin drops from 0.04 to 0.4 * 0.05 = 0.02.
std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale, bool) {
  const Vec3 half = glm::max(glm::abs(size_) * absScale(scale) * 0.5f, Vec3(kMinDimension));
  auto shape = std::make_unique<btBoxShape>(toBt(half));
  fitMargin(*shape, std::min(half.x, std::min(half.y, half.z)));
  return shape;
}

float BoxCollider::smallestExtent() const {
  const Vec3 s = glm::abs(size_);
  return std::min(s.x, std::min(s.y, s.z));
}

SphereCollider::SphereCollider(const SphereColliderDef& def)
    : Collider(def.center, def.material), radius_(def.radius) {}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale, bool) {
  // A sphere stays round: the largest scale axis wins.
  return std::make_unique<btSphereShape>(std::max(kMinDimension, std::abs(radius_) * maxOf(absScale(scale))));
}

CapsuleCollider::CapsuleCollider(const CapsuleColliderDef& def)
    : Collider(def.center, def.material), radius_(def.radius), height_(def.height), axis_(std::clamp(def.axis, 0, 2)) {}

void CapsuleCollider::setDimensions(float radius, float height, int axis) {
  radius_ = radius;
  height_ = height;
  // Clamped because makeShape uses the axis as an index into the scale.
  axis_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

// The length follows the scale along the axis, the radius the larger of the other two. With radius
// 0.5, height 2, axis 1 and scale (1, 2, 3), r is 1.5 and the straight part 4 - 3 = 1. If the caps
// alone exceed the height, the straight part is 0 and a sphere remains.
std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale, bool) {
  const Vec3 s = absScale(scale);
  const float along = s[axis_];
  const float across = std::max(s[(axis_ + 1) % 3], s[(axis_ + 2) % 3]);
  const float r = std::max(kMinDimension, std::abs(radius_) * across);
  // The height counts the caps; Bullet's counts the straight part only.
  const float straight = std::max(0.0f, std::abs(height_) * along - 2 * r);
  std::unique_ptr<btCollisionShape> shape;
  switch (axis_) {
    case 0:
      shape = std::make_unique<btCapsuleShapeX>(r, straight);
      break;
    case 2:
      shape = std::make_unique<btCapsuleShapeZ>(r, straight);
      break;
    default:
      shape = std::make_unique<btCapsuleShape>(r, straight);
      break;
  }
  return shape;
}

// --------------------------------------------------------------------------------------------
// Mesh

struct MeshCollider::Data {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  // Holds raw pointers into the two vectors above; declared last, it is destroyed before them.
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

MeshCollider::MeshCollider(MeshColliderDef def)
    : Collider(Vec3(0), def.material), def_(std::move(def)), data_(std::make_unique<Data>()) {}

MeshCollider::~MeshCollider() {
  // The Bullet mesh points into data_: leave the world before it goes.
  if (state().world) state().world->removeCollider(*this);
}

// The new data is not checked here but in makeShape. Until that runs, data_ keeps the old scaled
// copy, so a shape already in the world still has its triangles.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  def_.vertices = std::move(vertices);
  def_.indices = std::move(indices);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale, bool onBody) {
  const auto& v = def_.vertices;
  const auto& ix = def_.indices;
  if (v.empty()) {
    warn("physics: mesh collider on \"" + gameObject().name() + "\" has no vertices; it is left out");
    return nullptr;
  }
  // The sign is put back so that a mirrored object gets a mirrored mesh: scale (-2, 1, 1) stays
  // (-2, 1, 1).
  const Vec3 s = glm::sign(scale) * absScale(scale);
  if (onBody || def_.convex) {
    static bool told = false;
    if (onBody && !def_.convex && !told) {
      told = true;
      warn("physics: a mesh collider on a moving body collides as its convex hull (\"" + gameObject().name() + "\")");
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : v) hull->addPoint(toBt(p * s), false);
    // The points were added with false, which puts off the bounds; they are computed once here
    // instead of once per point.
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  // Checked after the hull case, since a hull needs vertices but no indices.
  if (ix.size() < 3 || ix.size() % 3 != 0) {
    warn("physics: mesh collider on \"" + gameObject().name() + "\" needs three indices per triangle; it is left out");
    return nullptr;
  }
  // Bullet reads vertices by index without a bounds check, so a bad index has to be caught here.
  for (uint32_t i : ix) {
    if (i >= v.size()) {
      warn("physics: mesh collider on \"" + gameObject().name() + "\" has an index past its vertices; it is left out");
      return nullptr;
    }
  }
  // The mesh goes first, as it points into the vectors that are about to be refilled.
  data_->mesh.reset();
  data_->vertices.clear();
  data_->vertices.reserve(v.size() * 3);
  for (const Vec3& p : v) {
    const Vec3 q = p * s;
    data_->vertices.insert(data_->vertices.end(), {q.x, q.y, q.z});
  }
  data_->indices.assign(ix.begin(), ix.end());
  // The pointers are taken once both vectors are complete; growing either one later could move its
  // storage. The strides are three ints per triangle and three scalars per vertex.
  data_->mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(data_->indices.size() / 3), data_->indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(v.size()), data_->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
  return std::make_unique<btBvhTriangleMeshShape>(data_->mesh.get(), true);
}

// Takes the narrowest side of the unscaled bounds. A flat 10 by 10 sheet has a side of 0 and
// reports 0.001; a mesh without vertices reports 0.
float MeshCollider::smallestExtent() const {
  if (def_.vertices.empty()) return 0;
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : def_.vertices) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vec3 d = hi - lo;
  return std::max(kMinDimension, std::min(d.x, std::min(d.y, d.z)));
}

void MeshCollider::inspect(DumpWriter& out) const {
  out.fields(*this, Collider::inspected);
  out.field("vertexCount", static_cast<int>(def_.vertices.size()));
  out.field("triangleCount", static_cast<int>(def_.indices.size() / 3));
  out.field("convex", def_.convex);
}

// --------------------------------------------------------------------------------------------
// Terrain

TerrainCollider::TerrainCollider(TerrainColliderDef def) : Collider(Vec3(0), def.material), def_(std::move(def)) {
  // Set in the body because the centre is computed from def_, which is initialised after the base
  // class. No world holds the collider yet, so this just stores the value.
  setCenter(fieldCenter());
}

TerrainCollider::~TerrainCollider() {
  if (state().world) state().world->removeCollider(*this);
}

float TerrainCollider::height(int column, int row) const {
  if (column < 0 || row < 0 || column >= def_.columns || row >= def_.rows) return 0;
  // Row by row: with 4 columns, column 2 of row 1 is entry 6. The size test below covers a grid
  // whose heights are missing or too few.
  const size_t i = static_cast<size_t>(row) * def_.columns + column;
  return i < def_.heights.size() ? def_.heights[i] : 0;
}

void TerrainCollider::setHeights(std::vector<float> heights) {
  def_.heights = std::move(heights);
  // New heights can shift the vertical middle, so the centre is recomputed; setCenter also reports
  // the shape as changed.
  setCenter(fieldCenter());
}

// With 5 columns, 3 rows, cells of 2 by 2 and heights from 0 to 10, the centre is (4, 5, 2).
Vec3 TerrainCollider::fieldCenter() const {
  float lo = 0, hi = 0;
  if (!def_.heights.empty()) {
    auto [mn, mx] = std::minmax_element(def_.heights.begin(), def_.heights.end());
    lo = *mn;
    hi = *mx;
  }
  // Bullet centres a height field on its bounds; the object sits at the first corner instead.
  return {0.5f * (def_.columns - 1) * def_.cellSize.x, 0.5f * (lo + hi), 0.5f * (def_.rows - 1) * def_.cellSize.y};
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(Vec3 scale, bool onBody) {
  const std::string name = gameObject().name();
  if (onBody) {
    warn("physics: a terrain collider cannot move with a body (\"" + name + "\"); it is left out");
    return nullptr;
  }
  // The product is taken in size_t so that a large grid cannot overflow int. A default collider, 2
  // by 2 without heights, is refused here.
  if (def_.columns < 2 || def_.rows < 2 ||
      def_.heights.size() != static_cast<size_t>(def_.columns) * static_cast<size_t>(def_.rows)) {
    warn("physics: terrain collider on \"" + name + "\" needs columns × rows heights (at least 2 × 2); it is left out");
    return nullptr;
  }
  auto [mn, mx] = std::minmax_element(def_.heights.begin(), def_.heights.end());
  auto shape =
      std::make_unique<physics::TerrainShape>(def_.columns, def_.rows, def_.heights.data(), *mn, *mx, 1, false);
  const Vec3 s = absScale(scale);
  // The second cell size runs along z, and heights take the object's y scale alone.
  shape->setLocalScaling(btVector3(def_.cellSize.x * s.x, s.y, def_.cellSize.y * s.z));
  return shape;
}

}  // namespace eng
