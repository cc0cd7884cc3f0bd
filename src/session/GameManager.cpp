#include "session/GameManager.h"

#include "platform/core/Engine.h"

namespace {
eng::Ref<GameManager> gInstance;
}

GameManager* GameManager::Instance() {
  if (GameManager* g = gInstance.get()) return g;
  // Resolved lazily: the first use searches the loaded scenes.
  if (eng::Engine* e = eng::Engine::current()) {
    for (GameManager* g : e->findComponents<GameManager>())
      if (!g->gameObject().destroyRequested()) {
        gInstance = g;
        return g;
      }
  }
  return nullptr;
}

void GameManager::awake() {
  GameManager* existing = gInstance.get();
  if (existing && existing != this) {
    // A newer copy arriving with a scene load gives way to the one that holds the tutorial step.
    engine().destroy(gameObject());
    return;
  }
  gInstance = this;
  engine().dontDestroyOnLoad(gameObject());
}

void GameManager::onDestroy() {
  if (gInstance.get() == this) gInstance.reset();
}
