/*
 * Keeps lists of the live screen elements and world texts and turns them into quads each frame,
 * sent to one sink: the one that was set, else a GL batch made on first need. draw() sends the
 * world texts, then the sorted elements, then runs the onGui drawers, which happens even without a
 * sink. Elements and texts come and go through add and remove, while drawers are collected by a
 * walk over the scene after one has been added. One text renderer, possibly null, serves all three
 * passes and measuring.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlBatch.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/WorldText.h"

namespace eng::ui {

// The canvas starts without anything to draw on; runDrawers gives it the current screen size, sink
// and text renderer before each round of onGui calls.
UiSystem::UiSystem(Engine& engine, UiDef def) : engine_(engine), def_(std::move(def)), canvas_({}, nullptr, nullptr) {
  // Fonts only where there is something to draw them on.
  if (def_.withGpu) text_ = TextRenderer::open(def_.font, engine_.log(), def_.textCacheSize);
  elements_.reserve(64);
  // Elements already live (made before the interface was installed) join now.
  engine_.forEachObject([this](GameObject& o) {
    for (const auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* e = dynamic_cast<ScreenElement*>(c.get())) add(*e);
      if (auto* t = dynamic_cast<WorldText*>(c.get())) add(*t);
    }
  });
}

UiSystem::~UiSystem() = default;

void UiSystem::add(ScreenElement& e) {
  if (std::find(elements_.begin(), elements_.end(), &e) == elements_.end()) elements_.push_back(&e);
}

void UiSystem::remove(ScreenElement& e) {
  auto it = std::find(elements_.begin(), elements_.end(), &e);
  if (it == elements_.end()) return;
  *it = elements_.back();  // order comes from the sort, not from this list
  elements_.pop_back();
  // drawOrder() hands this list out between frames, so a removed element must leave it at once.
  // Erasing, rather than swapping with the last, keeps the others in drawing order.
  std::replace(sorted_.begin(), sorted_.end(), &e, static_cast<ScreenElement*>(nullptr));
  sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), nullptr), sorted_.end());
}

void UiSystem::add(WorldText& t) {
  // A text already listed is left alone, so a repeated add does not draw it twice.
  if (std::find(worldTexts_.begin(), worldTexts_.end(), &t) == worldTexts_.end()) worldTexts_.push_back(&t);
}

void UiSystem::remove(WorldText& t) {
  auto it = std::find(worldTexts_.begin(), worldTexts_.end(), &t);
  if (it == worldTexts_.end()) return;
  *it = worldTexts_.back();
  worldTexts_.pop_back();
}

Vec2 UiSystem::measure(std::string_view text, int fontSize, FontStyle style) const {
  return text_ ? text_->measure(text, fontSize, style) : estimateTextSize(text, fontSize);
}

// Clearing glFailed_ gives a batch creation that failed earlier another try on the next draw.
void UiSystem::contextLost() {
  if (gl_) gl_->abandon();
  gl_.reset();
  glFailed_ = false;
}

// ---------------------------------------------------------------------------------------------

void UiSystem::draw() {
  const Vec2 screen(static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight()));
  if (text_) text_->beginFrame();

  QuadSink* sink = sink_;
  GlBatch* gl = nullptr;
  // A sink that was set wins over GL. A failed creation is remembered in glFailed_, so it is not
  // tried again each frame.
  if (!sink && def_.withGpu && !glFailed_ && engine_.drawing()) {
    if (!gl_) {
      gl_ = GlBatch::create(engine_.log());
      glFailed_ = !gl_;
    }
    if (gl_) {
      gl = gl_.get();
      gl->begin(screen);
      sink = gl;
    }
  }

  if (sink) {
    // Back to front by depth; equal depths keep creation order. With nowhere to draw (headless)
    // the order is not needed, so it is not worked out.
    keyed_.clear();
    for (ScreenElement* e : elements_) keyed_.push_back({e->depth(), e->sequence(), e});
    // std::sort is not stable, so the sequence has to settle ties itself; without it, overlapping
    // elements of equal depth could change places.
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
      return a.depth != b.depth ? a.depth < b.depth : a.sequence < b.sequence;
    });
    sorted_.clear();
    for (const Keyed& k : keyed_) sorted_.push_back(k.element);

    drawWorldTexts(*sink, screen);
    DrawContext context{*sink, text_.get(), screen};
    for (ScreenElement* e : sorted_) e->draw(context);
  }
  runDrawers(sink, screen);
  // The batch stays open until the drawers have run, because the canvas sends its quads to the
  // same sink.
  if (gl) gl->end();
}

void UiSystem::drawWorldTexts(QuadSink& sink, Vec2 screen) {
  if (worldTexts_.empty() || !worldView_ || !text_) return;
  WorldView view;
  if (!worldView_(view)) return;
  const Mat4 toClip = view.projection * view.view;
  // The columns of the inverse view matrix are the camera's axes and position in the world.
  // Corners laid out along its right and up axes give a text parallel to the screen, whatever the
  // object's own rotation.
  const Mat4 camera = glm::inverse(view.view);
  const Vec3 right = glm::normalize(Vec3(camera[0])), up = glm::normalize(Vec3(camera[1]));
  const Vec3 eye(camera[3]);

  far_.clear();
  for (WorldText* t : worldTexts_)
    if (!t->text.empty() && t->colour.a > 0) far_.push_back({glm::distance(eye, t->transform().position()), t});
  // Farthest first, so that a nearer text is sent after the ones behind it.
  std::sort(far_.begin(), far_.end(), [](const FarFirst& a, const FarFirst& b) { return a.distance > b.distance; });

  for (const FarFirst& f : far_) {
    const WorldText& t = *f.text;
    const RenderedText* r = text_->render(t.text, t.rasterSize(), t.fontStyle, t.alignment);
    if (!r || !r->texture) continue;
    const Vec3 scale = t.transform().lossyScale();
    const float k = t.unitsPerPixel();
    // Laid out around the origin in world units, so the anchor lands on the object's position.
    // With MiddleCenter, 100 by 20 pixels, k = 0.1 and scale 1, the corners run from (-5, -1) to
    // (5, 1).
    const Rect local = placeAtAnchor(Vec2(0), Vec2(r->width * k * scale.x, r->height * k * scale.y), t.anchor);
    const Vec3 origin = t.transform().position();
    const Vec2 corners[4] = {{local.x, local.y},
                             {local.x + local.width, local.y},
                             {local.x + local.width, local.y + local.height},
                             {local.x, local.y + local.height}};
    UiQuad q = makeQuad(r->texture.get(), {}, t.colour.vec());
    bool visible = true;
    for (int i = 0; i < 4 && visible; ++i) {
      const Vec4 c = toClip * Vec4(origin + right * corners[i].x + up * corners[i].y, 1);
      // Tested before the division by w, which would blow up near zero and mirror the point when
      // negative. One such corner drops the whole text.
      if (c.w <= 1e-4f) {
        visible = false;  // behind the camera
        break;
      }
      // The division gives -1 to 1 across the screen, which is then mapped to pixels: 0.5 on a
      // screen 800 wide becomes 600.
      q.corner[i] = {(c.x / c.w * 0.5f + 0.5f) * screen.x, (c.y / c.w * 0.5f + 0.5f) * screen.y};
    }
    if (visible) sink.quad(q);
  }
}

void UiSystem::componentAdded(Component& component) {
  // Only an arrival marks the list stale; drawers that are gone are dropped at the end of
  // runDrawers.
  if (dynamic_cast<GuiDrawer*>(&component)) drawersStale_ = true;
}

void UiSystem::runDrawers(QuadSink* sink, Vec2 screen) {
  // The list (in scene order) is made again only when a drawer came, not whenever some object is
  // made or destroyed during play.
  if (drawersStale_) {
    drawers_.clear();
    engine_.forEachObject([this](GameObject& o) {
      for (const auto& c : o.components())
        if (auto* d = dynamic_cast<GuiDrawer*>(c.get())) drawers_.push_back({c->id(), d});
    });
    // Cleared before any onGui runs, so a drawer added from inside one marks the list stale again
    // for the next frame.
    drawersStale_ = false;
  }
  canvas_.retarget(screen, sink, text_.get());
  bool gone = false;
  for (size_t i = 0; i < drawers_.size(); ++i) {
    // onGui may destroy or load anything: resolve each drawer afresh.
    Component* c = engine_.resolveComponent(drawers_[i].component);
    // A disabled drawer is skipped but keeps its place in the list; only one that no longer
    // resolves is erased after the loop.
    gone = gone || !c;
    if (!c || !c->isActiveAndEnabled()) continue;
    canvas_.reset();
    drawers_[i].drawer->onGui(canvas_);
    // reset() returns false when the drawer left a group open. This is logged once for the whole
    // system, so a faulty drawer does not fill the log every frame.
    if (!canvas_.reset() && !reportedOpenGroup_) {
      reportedOpenGroup_ = true;
      engine_.log().write("ui: " + c->typeName() + ".onGui left a canvas group open; closed it");
    }
  }
  // A destroyed drawer only leaves the list: the others keep their order, no walk is needed.
  if (gone) std::erase_if(drawers_, [this](const Drawer& d) { return !engine_.resolveComponent(d.component); });
}

std::optional<Rect> UiSystem::findDrawnRect(std::string_view name) const {
  // The first active object of that name, as a tap by name would find it...
  if (GameObject* o = engine_.find(name)) {
    if (auto* i = o->getComponent<ScreenImage>(); i && i->isActiveAndEnabled()) return i->screenRect();
    if (auto* t = o->getComponent<ScreenText>(); t && t->isActiveAndEnabled()) return t->screenRect();
  }
  // ...else any live element on an object of that name, images first.
  for (int pass = 0; pass < 2; ++pass)
    for (ScreenElement* e : elements_) {
      if (e->gameObject().name() != name) continue;
      // The first pass accepts only images and the second only other elements, so an image wins
      // even over a text listed before it.
      if ((pass == 0) == (dynamic_cast<ScreenImage*>(e) != nullptr)) return e->screenRect();
    }
  return std::nullopt;
}

std::optional<Rect> findDrawnRect(std::string_view objectName) {
  Engine* e = Engine::current();
  if (!e) return std::nullopt;
  // With a UiSystem its answer is final, even when empty. The direct lookup below serves an engine
  // without one.
  if (UiSystem* ui = e->system<UiSystem>()) return ui->findDrawnRect(objectName);
  GameObject* o = e->find(objectName);
  if (!o) return std::nullopt;
  if (auto* i = o->getComponent<ScreenImage>(); i && i->isActiveAndEnabled()) return i->screenRect();
  if (auto* t = o->getComponent<ScreenText>(); t && t->isActiveAndEnabled()) return t->screenRect();
  return std::nullopt;
}

}  // namespace eng::ui
