/*
 * Builds the whole dump in memory with one JSON writer, then puts it on disk in a single step. The
 * writer is passed down through the nesting: engine values first, then each object, then each
 * component, whose inspect() adds fields to whatever JSON object is open at that moment. Every
 * begin call therefore needs its matching end in the right order. Nothing reaches the disk until
 * the document is complete.
 */
#include "app/Dump.h"

#include <cstdio>
#include <map>

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Renderer.h"

namespace app {

std::string dumpJson(eng::Engine& engine) {
  eng::JsonWriter j;
  j.beginObject();
  j.key("scene").value(engine.sceneName());
  j.key("frame").value(static_cast<int64_t>(engine.time().frameCount));
  j.key("time").value(engine.time().time);
  j.key("timeScale").value(engine.time().timeScale);
  j.key("screen").beginArray().value(engine.screenWidth()).value(engine.screenHeight()).endArray();
  j.key("prefs").beginObject();
  for (const auto& [k, v] : engine.prefs().all()) j.key(k).value(v);
  j.endObject();
  // What the last drawn frame cost, per pass (zeros headless: nothing is drawn).
  if (const eng::Renderer* r = engine.system<eng::Renderer>()) {
    const eng::RenderStats& st = r->stats();
    j.key("render").beginObject();
    j.key("cameras").value(st.cameras);
    j.key("main").beginObject();
    // The draw call total includes the shadow pass, so that share is taken off: 120 calls with 45
    // for shadows give 75 here. Triangles are counted apart and need no subtraction.
    j.key("drawCalls").value(st.drawCalls - st.shadowDrawCalls);
    j.key("triangles").value(st.triangles);
    j.key("batches").value(st.batches);
    j.key("instances").value(st.instances);
    j.key("culled").value(st.culled);
    j.key("particles").value(st.particles);
    j.endObject();
    j.key("shadow").beginObject();
    j.key("drawCalls").value(st.shadowDrawCalls);
    j.key("triangles").value(st.shadowTriangles);
    j.endObject();
    j.endObject();
  }
  j.key("log").beginArray();
  for (const auto& line : engine.log().lines()) j.value(line);
  j.endArray();
  j.key("objects").beginArray();
  engine.forEachObject([&](eng::GameObject& o) {
    j.beginObject();
    j.key("name").value(o.name());
    j.key("tag").value(o.tag());
    j.key("active").value(o.activeInHierarchy());
    j.key("activeSelf").value(o.activeSelf());
    j.key("persistent").value(o.persistent());
    // The objects come out as a flat list, so the parent's name is what shows the hierarchy; a
    // root gets null.
    if (o.parent())
      j.key("parent").value(o.parent()->name());
    else
      j.key("parent").null();
    const eng::Vec3 p = o.transform().position();
    const eng::Vec3 r = o.transform().eulerAngles();
    j.key("position").beginArray().value(p.x).value(p.y).value(p.z).endArray();
    j.key("rotation").beginArray().value(r.x).value(r.y).value(r.z).endArray();
    j.key("components").beginObject();
    // Counts types within one object, because JSON keys should not repeat: a second component of
    // type T becomes "T#2", a third "T#3".
    std::map<std::string, int> seen;
    for (const auto& c : o.components()) {
      std::string type = c->typeName();
      if (int n = ++seen[type]; n > 1) type += "#" + std::to_string(n);
      j.key(type).beginObject();
      j.key("enabled").value(c->enabled());
      // Wraps the same writer, so the component's fields land beside "enabled" in the object just
      // opened.
      eng::DumpWriter in(j);
      c->inspect(in);
      j.endObject();
    }
    j.endObject();
    j.endObject();
  });
  j.endArray();
  j.endObject();
  return j.str();
}

// Writes to a file beside the target and renames it, so a failed write leaves an earlier dump as
// it was.
bool writeDump(eng::Engine& engine, const std::string& path) {
  const std::string json = dumpJson(engine);
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size() && std::fputc('\n', f) != EOF;
  // fclose comes first in the test so the file is closed even after a failed write. It also
  // flushes, so a full disk may show only here.
  if (std::fclose(f) != 0 || !ok) {
    std::remove(tmp.c_str());
    return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace app
