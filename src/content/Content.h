// Registers the game's scenes, object templates and named textures with an engine.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace content {

void registerContent(eng::Engine& engine);
/// The scene the app starts in.
std::string firstScene();
/// Sets the shared state as the menu would for a direct start ("village timetrial 1") and returns
/// true; false with a message in `error` for words it does not know.
bool applyPlayFlag(const std::vector<std::string>& words, std::string& error);

}  // namespace content
