/*
 * Connects the game's content to an engine and prepares a direct start into a session.
 * Registration switches text painting on or off, names the textures, then registers the scenes,
 * passing the same goat and head builders to each scene that shares them. The direct start checks
 * all its words before it writes to GlobalVariables, so refused words leave that shared state
 * untouched.
 */
#include "content/Content.h"

#include "content/art/Painter.h"
#include "content/art/UiArt.h"
#include "content/characters/Characters.h"
#include "content/dev/DevScenes.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/MenuScene.h"
#include "content/village/Village.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "session/GlobalVariables.h"

namespace content {

void registerContent(eng::Engine& engine) {
  // Interface images carry painted text only where a window shows them.
  const eng::Renderer* renderer = engine.system<eng::Renderer>();
  // A missing renderer counts as having no GPU; testing the pointer first keeps hasGpu() from
  // being called through null.
  art::Painter::enableText(renderer && renderer->hasGpu());
  art::registerNamedTextures();

  GameplayBuilders builders{
      .village = buildVillageWorld,
      .city = buildCityWorld,
      .goat = buildPlayerGoat,
  };
  HeadBuilder head = buildLoadingHead;
  registerLoadingScene(engine, head);
  registerMenuScene(engine, builders.goat, head);
  registerGameplayScenes(engine, builders);

  registerDevScenes(engine);
}

std::string firstScene() { return "LoadingScene"; }

bool applyPlayFlag(const std::vector<std::string>& words, std::string& error) {
  if (words.size() != 3) {
    error = "--play wants THEME MODE GOAT";
    return false;
  }
  const std::string& theme = words[0];
  const std::string& mode = words[1];
  if (theme != "village" && theme != "city") {
    error = "--play: THEME is village or city, not \"" + theme + "\"";
    return false;
  }
  if (mode != "timetrial" && mode != "freeroam") {
    error = "--play: MODE is timetrial or freeroam, not \"" + mode + "\"";
    return false;
  }
  const std::string& g = words[2];
  // The length test runs first, so g[0] is read only from a one-character word: "" and "10" are
  // both refused.
  if (g.size() != 1 || g[0] < '1' || g[0] > '5') {
    error = "--play: GOAT is 1 to 5, not \"" + g + "\"";
    return false;
  }
  GlobalVariables::mGameTheme = theme == "city" ? eGAME_THEME::CITY : eGAME_THEME::VILLAGE;
  // The city has one scene name for both modes, so there only this value tells free roam from a
  // time trial.
  GlobalVariables::mGamePlayMode = mode == "freeroam" ? eGAMEPLAY_MODE::FREE_ROAM : eGAMEPLAY_MODE::TIMETRIAL;
  GlobalVariables::g_iCurrentGoatSelected = g[0] - '0';
  // The menu's page animations have all finished by the time a session starts.
  GlobalVariables::g_bIsAnimationAvailable = false;
  // The scene the menu would pick: the village has a scene of its own for free roam.
  GlobalVariables::g_sSceneToBeLoaded = theme == "city"      ? "City_Theme"
                                        : mode == "freeroam" ? "Village_ThemeFreeMode"
                                                             : "Village_Theme";
  return true;
}

}  // namespace content
