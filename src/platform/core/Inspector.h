// Inspection of a component's fields, under the names the game uses for them (the runner's --dump).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace eng {

// Turns named fields into key and value pairs on a JsonWriter. It opens and closes no object
// itself, so the caller must have one open before the first field.
class Inspector {
 public:
  explicit Inspector(JsonWriter& out) : out_(out) {}
  Inspector& field(std::string_view name, int v) { out_.key(name).value(v); return *this; }
  Inspector& field(std::string_view name, int64_t v) { out_.key(name).value(v); return *this; }
  Inspector& field(std::string_view name, float v) { out_.key(name).value(v); return *this; }
  Inspector& field(std::string_view name, double v) { out_.key(name).value(v); return *this; }
  Inspector& field(std::string_view name, bool v) { out_.key(name).value(v); return *this; }
  // Needed besides the string_view overload: a const char* would otherwise convert to bool and
  // print true.
  Inspector& field(std::string_view name, const char* v) { out_.key(name).value(v); return *this; }
  Inspector& field(std::string_view name, std::string_view v) { out_.key(name).value(v); return *this; }
  Inspector& field(std::string_view name, const std::string& v) { out_.key(name).value(v); return *this; }
  Inspector& field(std::string_view name, Vec2 v);
  Inspector& field(std::string_view name, Vec3 v);
  Inspector& field(std::string_view name, Color v);
  /// An object reference: the object's name, or null when it is missing or destroyed.
  Inspector& field(std::string_view name, const ObjectRef& v);
  // Passes on the bare id, so the lookup needs no template and T may be incomplete here.
  template <class T>
  Inspector& field(std::string_view name, const Ref<T>& v) { return componentRef(name, v.id()); }
  // Writes items in list order, and an empty list as []. T must suit one of the private element
  // overloads, which write a value without a key.
  template <class T>
  Inspector& field(std::string_view name, const std::vector<T>& list) {
    out_.key(name).beginArray();
    for (const auto& item : list) element(item);
    out_.endArray();
    return *this;
  }
  // Direct access for shapes that field cannot express; the caller must then pair keys and values
  // itself.
  JsonWriter& raw() { return out_; }

 private:
  Inspector& componentRef(std::string_view name, HandleId id);
  void element(int v) { out_.value(v); }
  void element(float v) { out_.value(v); }
  void element(bool v) { out_.value(v); }
  void element(const std::string& v) { out_.value(v); }
  void element(const ObjectRef& v);
  template <class T>
  void element(const Ref<T>& v) { elementComponent(v.id()); }
  void elementComponent(HandleId id);
  // Not owned: the writer must outlive the inspector.
  JsonWriter& out_;
};

}  // namespace eng
