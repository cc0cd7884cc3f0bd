// The runner's --dump: the loaded scenes' state as one JSON document.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace app {

/// {"scene", "frame", "time", "timeScale", "prefs", "log", "objects": [...]}; every object of the
/// loaded scenes, depth first, with each component's inspected fields under its type name.
std::string dumpJson(eng::Engine& engine);
bool writeDump(eng::Engine& engine, const std::string& path);

}  // namespace app
