// Registers the game's scenes and object templates with an engine.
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

}  // namespace content
