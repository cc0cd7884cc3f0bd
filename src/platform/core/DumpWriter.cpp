/*
 * Writes engine value types as JSON-like arrays under a key, and references as object names. Each
 * field call returns the writer so calls can be chained.
 */
#include "platform/core/DumpWriter.h"

#include "platform/core/Engine.h"

namespace eng {

DumpWriter& DumpWriter::field(std::string_view name, Vec2 v) {
  out_.key(name).beginArray().value(v.x).value(v.y).endArray();
  return *this;
}

DumpWriter& DumpWriter::field(std::string_view name, Vec3 v) {
  out_.key(name).beginArray().value(v.x).value(v.y).value(v.z).endArray();
  return *this;
}

DumpWriter& DumpWriter::field(std::string_view name, Color c) {
  out_.key(name).beginArray().value(c.r).value(c.g).value(c.b).value(c.a).endArray();
  return *this;
}

DumpWriter& DumpWriter::field(std::string_view name, const Rect& v) {
  out_.key(name).beginArray().value(v.x).value(v.y).value(v.width).value(v.height).endArray();
  return *this;
}

DumpWriter& DumpWriter::field(std::string_view name, const ObjectRef& v) {
  out_.key(name);
  element(v);
  return *this;
}

// Writes a value without a key, so field must write the key first. A reference that resolves to
// nothing still writes null, because a key needs its value.
void DumpWriter::element(const ObjectRef& v) {
  if (GameObject* o = v.get())
    out_.value(o->name());
  else
    out_.null();
}

DumpWriter& DumpWriter::componentRef(std::string_view name, HandleId id) {
  out_.key(name);
  elementComponent(id);
  return *this;
}

// A component appears under its object's name, not its type.
void DumpWriter::elementComponent(HandleId id) {
  if (Component* c = resolveComponent(id))
    out_.value(c->gameObject().name());
  else
    out_.null();
}

}  // namespace eng
