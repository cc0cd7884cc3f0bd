/*
 * Holds the object's side of the hierarchy: links, lookup by name, attaching components and
 * sending messages by name. An object edits its own flags and links first, then calls the Engine,
 * which brings root lists, scene ids and activation into line. A parent_ link and the matching
 * children_ entry change together.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace eng {

ObjectRef::ObjectRef(const GameObject* object) {
  if (object) id_ = object->id();
}

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_.objectActivationChanged(*this);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isDescendantOf(*this)) return;  // would make a cycle
  // World values are read while the old parent is still linked; afterwards they would come from
  // the new one.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  GameObject* old = parent_;
  if (old) {
    auto& sib = old->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (keepWorld) {
    transform_.setPositionAndRotation(worldPos, worldRot);
    // Local scale is world scale divided by the parent's: world 6 under parent 2 gives 3. An axis
    // where the parent is 0 gets 0 instead of a division by zero.
    const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1);
    transform_.setLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                  ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  transform_.markDirty();
  // Comes last because the Engine reads the new parent_ and may run component hooks.
  engine_.reparented(*this, old);
}

// Takes the first name match at each level and does not backtrack: with two children "a", "a/b"
// searches only the first. An empty path gives null.
GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty() && o) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* ch : o->children_)
      if (ch->name_ == part) {
        next = ch;
        break;
      }
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return o == this ? nullptr : const_cast<GameObject*>(o);
}

GameObject* GameObject::findDescendant(std::string_view name) const {
  for (GameObject* ch : children_) {
    if (ch->name_ == name) return ch;
    if (GameObject* d = ch->findDescendant(name)) return d;
  }
  return nullptr;
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

Component& GameObject::attach(std::unique_ptr<Component> c, uint32_t hookMask) {
  Component& ref = *c;
  c->object_ = this;
  c->hookMask_ = hookMask;
  // Stored before the Engine is told, since awake() can run inside that call and may look the
  // component up.
  components_.push_back(std::move(c));
  engine_.attachComponent(*this, ref);
  return ref;
}

int GameObject::sendMessage(std::string_view name) {
  if (const messages::Sender* s = messages::findSender(name)) return (*s)(*this);
  engine_.log().write("message: nothing is registered under \"" + std::string(name) + "\"");
  return 0;
}

namespace messages {
namespace {
// A local static is built on first use, so registration works even during static initialisation
// elsewhere.
std::unordered_map<std::string, Sender>& senders() {
  static std::unordered_map<std::string, Sender> map;
  return map;
}
}  // namespace
void registerSender(std::string_view name, Sender sender) { senders()[std::string(name)] = std::move(sender); }
const Sender* findSender(std::string_view name) {
  auto it = senders().find(std::string(name));
  return it == senders().end() ? nullptr : &it->second;
}
}  // namespace messages

}  // namespace eng
