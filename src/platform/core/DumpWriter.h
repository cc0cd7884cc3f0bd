// Inspection of a component's fields, under the names the game uses for them (the runner's --dump).
// A component lists its plain fields once, in a public static table after the members it names (a
// table out of reach is not seen), and is dumped from it:
//   static constexpr std::tuple inspected{eng::field("speed", &Mover::speed), eng::field("held", &Mover::held)};
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace eng {

/// One row of an `inspected` table: the dump key and the way from the component to the value, one
/// step or more: a data member, a const getter, then members of what those give
/// (`&RigidBody::def_, &RigidBodyDef::mass`); or, alone, a static variable's address or a free getter.
template <class... Path>
struct InspectedField {
  std::string_view key;
  std::tuple<Path...> path;
};

template <class... Path>
constexpr InspectedField<Path...> field(std::string_view key, Path... path) {
  static_assert(sizeof...(Path) > 0, "a field needs the member it reads");
  return {key, {path...}};
}

class DumpWriter {
 public:
  explicit DumpWriter(JsonWriter& out) : out_(out) {}
  DumpWriter& field(std::string_view name, int v) {
    out_.key(name).value(v);
    return *this;
  }
  DumpWriter& field(std::string_view name, int64_t v) {
    out_.key(name).value(v);
    return *this;
  }
  DumpWriter& field(std::string_view name, float v) {
    out_.key(name).value(v);
    return *this;
  }
  DumpWriter& field(std::string_view name, double v) {
    out_.key(name).value(v);
    return *this;
  }
  DumpWriter& field(std::string_view name, bool v) {
    out_.key(name).value(v);
    return *this;
  }
  DumpWriter& field(std::string_view name, const char* v) {
    out_.key(name).value(v);
    return *this;
  }
  DumpWriter& field(std::string_view name, std::string_view v) {
    out_.key(name).value(v);
    return *this;
  }
  DumpWriter& field(std::string_view name, const std::string& v) {
    out_.key(name).value(v);
    return *this;
  }
  DumpWriter& field(std::string_view name, Vec2 v);
  DumpWriter& field(std::string_view name, Vec3 v);
  DumpWriter& field(std::string_view name, Color v);
  /// [x, y, width, height]
  DumpWriter& field(std::string_view name, const Rect& v);
  /// An object reference: the object's name, or null when it is missing or destroyed.
  DumpWriter& field(std::string_view name, const ObjectRef& v);
  template <class T>
  DumpWriter& field(std::string_view name, const Ref<T>& v) {
    return componentRef(name, v.id());
  }
  /// An enumeration: its number.
  template <class E>
  requires std::is_enum_v<E> DumpWriter& field(std::string_view name, E v) { return field(name, static_cast<int>(v)); }
  template <class T>
  DumpWriter& field(std::string_view name, const std::vector<T>& list) {
    out_.key(name).beginArray();
    for (const auto& item : list) element(item);
    out_.endArray();
    return *this;
  }
  /// Every row of an `inspected` table, in order, read from obj.
  template <class C, class... Row>
  DumpWriter& fields(const C& obj, const std::tuple<Row...>& table) {
    std::apply([&](const Row&... row) { (write(obj, row), ...); }, table);
    return *this;
  }
  JsonWriter& raw() { return out_; }

 private:
  template <class C, class... Path>
  void write(const C& obj, const InspectedField<Path...>& row) {
    std::apply([&](Path... step) { read(row.key, obj, step...); }, row.path);
  }
  template <class T, class Step, class... Rest>
  void read(std::string_view key, const T& from, Step step, Rest... rest) {
    if constexpr (std::is_pointer_v<Step>) {
      static_assert(sizeof...(Rest) == 0, "a static variable or a free getter is read whole");
      if constexpr (std::is_function_v<std::remove_pointer_t<Step>>)
        field(key, step());
      else
        field(key, *step);
    } else if constexpr (sizeof...(Rest) == 0) {
      field(key, std::invoke(step, from));
    } else {
      read(key, std::invoke(step, from), rest...);
    }
  }
  DumpWriter& componentRef(std::string_view name, HandleId id);
  void element(int v) { out_.value(v); }
  void element(float v) { out_.value(v); }
  void element(bool v) { out_.value(v); }
  void element(const std::string& v) { out_.value(v); }
  void element(const ObjectRef& v);
  template <class T>
  void element(const Ref<T>& v) {
    elementComponent(v.id());
  }
  void elementComponent(HandleId id);
  JsonWriter& out_;
};

/// What a component with an `inspected` table and no `inspect` of its own writes.
template <class T>
void inspectTable(const Component& c, DumpWriter& out) {
  out.fields(static_cast<const T&>(c), T::inspected);
}

}  // namespace eng
