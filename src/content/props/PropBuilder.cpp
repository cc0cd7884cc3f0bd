/*
 * Builds the object tree for one PropDef: a root with ObjectID, a child per piece and a dormant
 * particle child. buildProp lists the pieces in objChildren, which code breaking the object walks,
 * while addCollider falls back on the mesh where a piece gives no size or hull points.
 */
#include "content/props/Pieces.h"
#include "content/props/PropDef.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "world/ObjectID.h"

namespace content::props {

namespace {

void addCollider(eng::GameObject& o, const PieceDef& p) {
  switch (p.shape) {
    case PieceDef::Box: {
      eng::BoxColliderDef def;
      // Only an all-zero size takes this path, which needs a mesh and ignores the piece's own
      // center. Bounds 1 m wide give a 0.98 m collider.
      if (p.size == Vec3(0)) {
        const eng::Bounds& b = p.mesh->bounds();
        def.size = (b.max - b.min) * 0.98f;
        def.center = b.center();
      } else {
        def.size = p.size;
        def.center = p.center;
      }
      o.addComponent<eng::BoxCollider>(def);
      break;
    }
    case PieceDef::Sphere:
      o.addComponent<eng::SphereCollider>(eng::SphereColliderDef{.radius = p.radius, .center = p.center});
      break;
    case PieceDef::Hull:
      o.addComponent<eng::MeshCollider>(
          eng::MeshColliderDef{.vertices = p.hull.empty() ? hullPoints(p.mesh) : p.hull, .convex = true});
      break;
  }
}

}  // namespace

eng::GameObject& buildProp(eng::Engine& e, const PropDef& s, const eng::MaterialPtr& material) {
  eng::GameObject& root = e.createObject(s.objectName);
  auto& id = root.addComponent<ObjectID>();
  id.mObjectType = s.info.kind;
  for (const PieceDef& p : s.pieces) {
    eng::GameObject& piece = e.createObject(p.name, &root);
    piece.setTag(p.tag.empty() ? s.info.tag : p.tag);
    piece.transform().setLocalPosition(p.pos);
    piece.transform().setLocalEulerAngles(p.euler);
    piece.transform().setLocalScale(p.scale);
    piece.addComponent<eng::MeshRenderer>(p.mesh, material);
    addCollider(piece, p);
    id.objChildren.push_back(piece);
  }
  eng::GameObject& fx = e.createObject("Debris", &root);
  fx.transform().setLocalPosition({0, s.debrisHeight, 0});
  eng::ParticleBurstDef def = s.debris;
  // Set whatever the definition says, because activating the child is what sets off the burst.
  def.emitOnEnable = true;
  fx.addComponent<eng::ParticleBurst>(def);
  fx.setActive(false);
  id.mg_Particle = fx;
  return root;
}

}  // namespace content::props
