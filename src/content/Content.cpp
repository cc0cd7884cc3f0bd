#include "content/Content.h"

#include "content/dev/DevShowcase.h"
#include "platform/core/Engine.h"

namespace content {

void registerContent(eng::Engine& engine) {
  // An empty scene to start in until the game's scenes exist.
  engine.registerScene("DevEmpty", [](eng::Engine& e) { e.createObject("Main Camera"); });
  registerDevShowcase(engine);
}

std::string firstScene() { return "DevEmpty"; }

}  // namespace content
