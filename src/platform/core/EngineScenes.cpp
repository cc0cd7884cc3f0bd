// Scenes: named builders, and loading one (at the end of a frame, or at once).
#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

// Keeps named builders and replaces the current scene by running one. A load is either requested
// with loadScene() and carried out by applySceneLoad(), or done at once by loadSceneNow(), which
// destroys the scene's roots, builds, then tells the systems; persistent roots stay.
void Engine::registerScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::hasScene(std::string_view name) const { return scenes_.count(std::string(name)) > 0; }

// A second request before the load is applied replaces the first.
void Engine::loadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::applySceneLoad() {
  if (pendingScene_.empty()) return;
  std::string name;
  // Clears the request before building, so a loadScene() made by the builder survives for the next
  // call.
  name.swap(pendingScene_);
  loadSceneNow(name);
}

void Engine::loadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log_.write("scene: no scene named \"" + name + "\"; staying in \"" + sceneName_ + "\"");
    return;
  }
  while (!sceneRoots_.empty()) destroyObjectNow(*sceneRoots_.back());
  flushDestroyed();
  delayedDestroy_.erase(
      std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(), [](const DelayedDestroy& d) { return !d.object; }),
      delayedDestroy_.end());
  sceneName_ = name;
  ++sceneLoads_;
  ++structureSerial_;
  {
    DeferAwake defer(*this);
    it->second(*this);
  }
  for (auto& s : systems_) s->sceneLoaded(name);
}

}  // namespace eng
