/*
 * Registers the scene that shows a loading page, and the template that builds the page. When the
 * scene is built, it creates its manager objects and hands the loading handler a pointer to the
 * template, which is registered on first request and looked up by name after that. The template's
 * builder makes a root with its own camera, backdrop, light, texts and a head from the supplied
 * builder. One layer number ties the camera's mask to all of these objects.
 */
#include "content/scenes/LoadingScene.h"

#include <utility>

#include "content/Sounds.h"
#include "content/art/UiArt.h"
#include "menu/GoatHeadAnimationHandler.h"
#include "menu/LoadingHandler.h"
#include "menu/LoadingPage.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/ui/ScreenText.h"
#include "session/GameManager.h"

using eng::Color;
using eng::GameObject;
using eng::Vec3;

namespace content {

namespace {

constexpr int kLoadingLayer = 5;
const Vec3 kStage{0, -500, 0};  // far below the worlds, seen only by the page's own camera

// Visits the object first, then its whole subtree, so parts nested inside the head get the layer
// too.
void setLayerRecursive(GameObject& o, int layer) {
  o.setLayer(layer);
  for (GameObject* c : o.children()) setLayerRecursive(*c, layer);
}

}  // namespace

const eng::Template& loadingPageTemplate(eng::Engine& e, const HeadBuilder& head) {
  // The first call decides the head: once the name is registered, a later call returns the
  // existing template and ignores its own `head` argument.
  if (const eng::Template* t = e.findTemplate("LoadingPage")) return *t;
  // The builder keeps its own copy of `head`, because it can run after the caller's reference has
  // gone.
  e.registerTemplate(
      {"LoadingPage", [head](eng::Engine& en) -> GameObject& {
         GameObject& root = en.createObject("LoadingPage");
         GameObject& camObj = en.createObject("LoadingCamera", &root);
         camObj.transform().setPosition(kStage + Vec3(0, 0.1f, -2.6f));
         auto& cam = camObj.addComponent<eng::Camera>();
         cam.depth = 10;
         cam.clear = eng::CameraClear::Color;
         cam.clearColor = Color::rgb(110, 180, 230);
         // A mask with one bit set: 1 << 5 is 32, so objects left on another layer don't show on
         // this page.
         cam.cullingMask = 1u << kLoadingLayer;
         cam.renderShadows = false;
         cam.farClip = 40;
         cam.fieldOfView = 40;
         cam.minAspect = 1.6f;  // the goat's head stays in view on a portrait screen

         GameObject& backdropObj = en.createObject("Backdrop", &root);
         backdropObj.transform().setPosition(kStage + Vec3(0, 0, 6));
         backdropObj.addComponent<eng::MeshRenderer>(
             eng::meshes::quad({40, 30}),  // covers the view on any screen shape
             eng::makeMaterial({.name = "Backdrop", .mainTexture = art::loadingBackdrop(), .unlit = true}));

         GameObject& lightObj = en.createObject("LoadingLight", &root);
         lightObj.transform().setEulerAngles({30, -35, 0});
         auto& light = lightObj.addComponent<eng::Light>();
         light.shadows = false;

         GameObject& h = head(en);
         h.setParent(&root, false);
         // Set after parenting, as a world position: 3.2 units further along z than the camera
         // (0.6 against -2.6) and well before the backdrop at 6.
         h.transform().setPosition(kStage + Vec3(0.9f, -0.35f, 0.6f));
         h.transform().setEulerAngles({0, 200, 0});
         h.addComponent<GoatHeadAnimationHandlerLoading>();

         auto& title = en.createObject("LoadingTitle", &root).addComponent<eng::ui::ScreenText>();
         title.transform().setLocalPosition({0.06f, 0.9f, 50});
         title.transform().setLocalScale(Vec3(0));
         title.text = "HORNCRASH";
         // Scales with the screen height when the page is built: 64 at 800, 96 at 1200.
         // Multiplying before dividing keeps precision if the height is an integer.
         title.fontSize = 64 * en.screenHeight() / 800;
         title.fontStyle = eng::ui::FontStyle::Bold;
         title.anchor = eng::ui::TextAnchor::MiddleLeft;
         auto& label = en.createObject("LoadingLabel", &root).addComponent<eng::ui::ScreenText>();
         label.transform().setLocalPosition({0.06f, 0.81f, 50});
         label.transform().setLocalScale(Vec3(0));
         label.text = "Loading the goat...";
         label.fontSize = 28 * en.screenHeight() / 800;
         label.anchor = eng::ui::TextAnchor::MiddleLeft;

         auto& page = root.addComponent<LoadingPage>();
         page.LoadingBar = {art::loadingBarFrame(), art::loadingBarFill()};
         page.fontStyle = {.fontSize = 20,
                           .colour = {1, 1, 1, 1},
                           .alignment = eng::ui::TextAnchor::UpperLeft,
                           .fontStyle = eng::ui::FontStyle::Bold};
         page.dLight = lightObj;
         // Must follow the creation of every child, since objects added later would keep their own
         // layer and miss the camera's mask.
         setLayerRecursive(root, kLoadingLayer);
         return root;
       }});
  return *e.findTemplate("LoadingPage");
}

void registerLoadingScene(eng::Engine& e, HeadBuilder head) {
  e.registerScene("LoadingScene", [head = std::move(head)](eng::Engine& en) {
    en.createObject("GameManager").addComponent<GameManager>();
    en.createObject("LoadingHandler").addComponent<LoadingHandler>().LoadingPage = &loadingPageTemplate(en, head);
  });
}

// Returns an unparented head; the page template parents, places and turns it.
GameObject& buildStandInHead(eng::Engine& e) {
  GameObject& head = e.createObject("GoatHead");
  head.addComponent<eng::MeshRenderer>(eng::meshes::sphere({.radius = 0.5f, .color = Color::rgb(240, 236, 226)}),
                                       eng::makeMaterial({.name = "Head"}));
  head.addComponent<eng::Animator>();
  return head;
}

}  // namespace content
