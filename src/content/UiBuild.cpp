/*
 * Turns page descriptions into engine objects that carry ScreenImage and ScreenText components.
 * build() chooses a builder by the element's kind; buttons, plates, banners and panels are
 * composed from frame() and label() with their own art, default measures and padding. Pixel
 * measures are multiplied by stretch() while the object is made, whereas positions stay fractions
 * of the parent's space, which fitPage() can remap through the root. Children are found by name,
 * so a parent has to be built before the elements that sit in it.
 */
#include "content/UiBuild.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "ui/ButtonScalingAnimation.h"
#include "ui/GUISizeHandler.h"
#include "ui/mute.h"

namespace content::uib {

// Taking the smaller ratio keeps a reference layout within both axes: 1920 x 800 gives min(1.5, 1)
// = 1, and 800 x 1280 gives min(0.625, 1.6) = 0.625.
float stretch(const eng::Engine& e) {
  return std::min(static_cast<float>(e.screenWidth()) / 1280.0f, static_cast<float>(e.screenHeight()) / 800.0f);
}

namespace {
// Gives the rectangle relative to the position point, with x and y as its lower left corner and y
// growing upwards. With Top the image hangs below the point: 218 x 88 becomes {-109, -88, 218,
// 88}.
eng::Rect pivotInset(Pivot pivot, float w, float h) {
  switch (pivot) {
    case Pivot::Center:
      return {-w / 2, -h / 2, w, h};
    case Pivot::Left:
      return {0, -h / 2, w, h};
    case Pivot::BottomLeft:
      return {0, 0, w, h};
    case Pivot::Right:
      return {-w, -h / 2, w, h};
    case Pivot::Top:
      return {-w / 2, -h, w, h};
  }
  // Reached only by a value outside the enumerators, which is treated as Center.
  return {-w / 2, -h / 2, w, h};
}
}  // namespace

eng::GameObject& group(eng::Engine& e, const std::string& name, eng::GameObject* parent) {
  return e.createObject(name, parent);
}

eng::GameObject& image(eng::Engine& e, const std::string& name, eng::GameObject* parent, const ImageDef& def) {
  eng::GameObject& o = e.createObject(name, parent);
  o.transform().setLocalPosition(def.position);
  o.transform().setLocalScale(def.scale);
  auto& img = o.addComponent<eng::ui::ScreenImage>();
  img.texture = def.texture;
  img.colour = def.colour;
  // Without a texture both measures are 0, so the inset is empty and any extent has to come from
  // the scale.
  const float tw = def.texture ? static_cast<float>(def.texture->width()) : 0;
  const float th = def.texture ? static_cast<float>(def.texture->height()) : 0;
  img.pixelInset = pivotInset(def.pivot, tw, th);
  // Square art (round buttons, the joystick, icons, stars) stays square on any screen shape; tiny
  // square textures are plain fills that may be stretched.
  img.keepSquare = def.texture && tw == th && tw >= 24;
  // Only the offset is scaled here; width and height stay in texture pixels. A centred 100 x 60
  // texture at a stretch of 2 goes from an offset of {-50, -30} to {-100, -60}.
  if (def.referenceSized && def.texture) {
    // Keep the pivot while the size follows the screen.
    auto& sizer = o.addComponent<GUISizeHandler>();
    (void)sizer;
    const float s = stretch(e);
    img.pixelInset.x *= s;
    img.pixelInset.y *= s;
  }
  return o;
}

eng::GameObject& fullscreen(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::TexturePtr texture,
                            float depth, eng::Color colour) {
  eng::GameObject& o = e.createObject(name, parent);
  // Images grow about their position point: centred, a scale of one screen covers it all.
  o.transform().setLocalPosition({0.5f, 0.5f, depth});
  o.transform().setLocalScale({1, 1, 0});
  auto& img = o.addComponent<eng::ui::ScreenImage>();
  img.texture = std::move(texture);
  img.colour = colour;
  // With no pixel part the size comes from the scale alone, so stretch() plays no role here.
  img.pixelInset = {0, 0, 0, 0};
  return o;
}

eng::GameObject& text(eng::Engine& e, const std::string& name, eng::GameObject* parent, const TextDef& def) {
  eng::GameObject& o = e.createObject(name, parent);
  o.transform().setLocalPosition(def.position);
  o.transform().setLocalScale({0, 0, 0});
  auto& t = o.addComponent<eng::ui::ScreenText>();
  t.text = def.text;
  // Texts scale with the screen's lesser stretch from the reference, so a line that fits its
  // panel on the reference screen fits it on a wide or a portrait screen too.
  t.fontSize = std::max(8, static_cast<int>(std::lround(static_cast<float>(def.fontSize) * stretch(e))));
  t.colour = def.colour;
  t.anchor = def.anchor;
  // Derived from the anchor, so the two cannot disagree when a page changes one.
  t.alignment = eng::ui::alignmentOf(def.anchor);
  t.fontStyle = def.bold ? eng::ui::FontStyle::Bold : eng::ui::FontStyle::Normal;
  return o;
}

}  // namespace content::uib

namespace content::uib {

eng::GameObject& frame(eng::Engine& e, const std::string& name, eng::GameObject* parent, const FrameDef& def) {
  eng::GameObject& o = e.createObject(name, parent);
  o.transform().setLocalPosition(def.position);
  o.transform().setLocalScale(def.scale);
  auto& img = o.addComponent<eng::ui::ScreenImage>();
  img.texture = def.frame.texture;
  img.border = def.frame.border;
  img.colour = def.colour;
  const float s = stretch(e);
  // The border grows by the same factor as the frame, so corners keep their proportion to it.
  img.borderScale = s;
  // The pivot is applied to the scaled size and the offset is added afterwards. A centred 200 x 80
  // frame at a stretch of 1.5 gives {-150, -60, 300, 120}; an offset of {10, 0} then moves x to
  // -135.
  img.pixelInset = pivotInset(def.pivot, def.size.x * s, def.size.y * s);
  img.pixelInset.x += def.offset.x * s;
  img.pixelInset.y += def.offset.y * s;
  auto& sizer = o.addComponent<GUISizeHandler>();
  // The handler takes the size in reference pixels, unlike the inset above, which already includes
  // the stretch.
  sizer.referenceSize = def.size;
  return o;
}

// The object's own position and scale stay zero because the text is placed by the image it is laid
// in. Font size, padding and offset are all given in reference pixels and scaled here, so callers
// must not scale them first.
eng::GameObject& label(eng::Engine& e, const std::string& name, eng::GameObject& frameObject, const LabelDef& def) {
  eng::GameObject& o = e.createObject(name, &frameObject);
  o.transform().setLocalPosition(eng::Vec3(0));
  o.transform().setLocalScale(eng::Vec3(0));
  auto& t = o.addComponent<eng::ui::ScreenText>();
  const float s = stretch(e);
  t.text = def.text;
  t.fontSize = std::max(8, static_cast<int>(std::lround(static_cast<float>(def.fontSize) * s)));
  t.colour = def.colour;
  t.anchor = def.anchor;
  t.alignment = eng::ui::alignmentOf(def.anchor);
  t.fontStyle = def.bold ? eng::ui::FontStyle::Bold : eng::ui::FontStyle::Normal;
  // Taken from frameObject itself, not from its parents, so the object passed in should carry the
  // ScreenImage the text is to fill.
  t.frame = frameObject.getComponent<eng::ui::ScreenImage>();
  t.framePadding = def.padding * s;
  t.pixelOffset = def.offset * s;
  return o;
}

namespace {
// A size counts as unset only when both components are zero; {300, 0} is returned as it stands.
eng::Vec2 sizeOr(const Element& def, eng::Vec2 own) { return def.size == eng::Vec2(0) ? own : def.size; }
// Zero means unset, so pure black cannot be asked for through this number.
uint32_t rgbOr(const Element& def, uint32_t own) { return def.rgb == 0 ? own : def.rgb; }
}  // namespace

// Label measures follow the height unless a font size is given: at the default 88 the font is 35
// (35.2 cut down) and the padding min(26.4, 22) = 22. The label's name, the button's name plus
// "Text", is what soundSwitch() searches for.
eng::GameObject& button(eng::Engine& e, const std::string& name, eng::GameObject* parent, const Element& def) {
  const eng::Vec2 size = sizeOr(def, {218, 88});
  eng::GameObject& b = frame(e, name, parent,
                             {.position = def.position,
                              .frame = art::buttonFrame(rgbOr(def, 0x3aa84a)),
                              .size = size,
                              .pivot = def.pivot,
                              .scale = def.scale,
                              .colour = def.colour});
  // The label sits a little above the middle: the pill's lower rim is its shadow.
  label(e, name + "Text", b,
        {.text = def.text,
         .fontSize = def.fontSize > 0 ? def.fontSize : static_cast<int>(size.y * 0.4f),
         .padding = std::min(size.y * 0.3f, 22.0f),
         .offset = {0, 2}});
  return b;
}

// The animation goes on the frame's object, and the label follows because it is laid in that
// frame.
eng::GameObject& pressButton(eng::Engine& e, const std::string& name, eng::GameObject* parent, const Element& def) {
  eng::GameObject& b = button(e, name, parent, def);
  b.addComponent<ButtonScalingAnimation>();
  return b;
}

// Expects a button made by button(), since the label is found by the child name given there.
// Renaming the button in between would break that lookup.
void soundSwitch(eng::GameObject& button) {
  auto& m = button.addComponent<mute>();
  m.Mute = art::buttonFrame(0x7f8c8d).texture;
  m.Unmute = art::buttonFrame(0xf29b1d).texture;
  m.label = button.findChild(button.name() + "Text");
}

// Size and colour are used as given, with no fallback for zero. The caption scales with the
// height: a plate 60 high gets a font of 25 and a padding of 18.
eng::GameObject& plate(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Vec3 position,
                       eng::Vec2 size, uint32_t rgb, const std::string& caption) {
  eng::GameObject& p = frame(e, name, parent, {.position = position, .frame = art::plateFrame(rgb), .size = size});
  // An empty caption creates no child, so code that looks for one by name must allow for its
  // absence.
  if (!caption.empty())
    label(e, name + "Caption", p,
          {.text = caption,
           .fontSize = static_cast<int>(size.y * 0.42f),
           .anchor = eng::ui::TextAnchor::MiddleLeft,
           .padding = size.y * 0.3f,
           .offset = {0, 2}});
  return p;
}

eng::GameObject& banner(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Vec3 position,
                        const std::string& text, eng::Vec2 size, Pivot pivot, eng::Color colour) {
  // The folded ends take 66 reference pixels a side; the text sits on the face between them.
  eng::GameObject& b =
      frame(e, name, parent,
            {.position = position, .frame = art::bannerFrame(), .size = size, .pivot = pivot, .colour = colour});
  // The padding applies to both sides, so at the default width of 430 the text has 430 - 132 = 298
  // reference pixels. The default height of 96 gives a font of 42.
  label(e, name + "Text", b,
        {.text = text, .fontSize = static_cast<int>(size.y * 0.44f), .padding = 66, .offset = {0, 4}});
  return b;
}

// A frame supplied by the caller wins over the colour number; rgb matters only when that frame has
// no texture.
eng::GameObject& panel(eng::Engine& e, const std::string& name, eng::GameObject* parent, const Element& def) {
  const eng::Vec2 size = sizeOr(def, {640, 480});
  eng::GameObject& p = frame(e, name, parent,
                             {.position = def.position,
                              .frame = def.frame.texture ? def.frame : art::panelFrame(rgbOr(def, 0x2f5d8a)),
                              .size = size,
                              .pivot = def.pivot,
                              .colour = def.colour,
                              .offset = def.offset});
  if (!def.text.empty()) {
    // The band is placed by pixels from the panel's own position point, so it rides with it.
    auto* img = p.getComponent<eng::ui::ScreenImage>();
    const float s = stretch(e);
    // The band takes 60% of the panel's width up to a cap: 384 for the default 640, and 440 once
    // the panel is wider than about 733.
    const float bw = std::min(size.x * 0.6f, 440.0f), bh = 64;
    eng::GameObject& band = e.createObject(name + "TitleBand", &p);
    band.transform().setLocalScale(eng::Vec3(0));
    auto& bimg = band.addComponent<eng::ui::ScreenImage>();
    const art::Frame f = art::bandFrame(0xf0a020);
    bimg.texture = f.texture;
    bimg.border = f.border;
    bimg.borderScale = s;
    bimg.colour = def.colour;
    // This rectangle already includes the stretch and the panel's offset, so below only the band's
    // own measures are multiplied by s.
    const eng::Rect r = img->pixelInset;
    // Centres the band and leaves 14 reference pixels above it. For a centred 640 x 480 panel at a
    // stretch of 1, x is -320 + (640 - 384) / 2 = -192 and y is -240 + 480 - 78 = 162, so the
    // band's top lies at 226 under the panel's top at 240.
    bimg.pixelInset = {r.x + (r.width - bw * s) / 2, r.y + r.height - (14 + bh) * s, bw * s, bh * s};
    // Laid in the band rather than the panel, so the title is fitted to the band's width.
    label(e, name + "Title", band, {.text = def.text, .fontSize = 36, .padding = 20});
  }
  return p;
}

// One axis always comes out as 1 and the other at most 1: 1920 x 800 gives {0.667, 1}.
eng::Vec2 fitScale(const eng::Engine& e) {
  const float W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
  // A screen without area would lead to a division by zero, so it gets the identity scale.
  if (W <= 0 || H <= 0) return {1, 1};
  const float s = stretch(e);
  return {1280.0f * s / W, 800.0f * s / H};
}

void fitPage(eng::Engine& e, eng::GameObject& root) {
  const eng::Vec2 k = fitScale(e);
  const float ax = k.x, ay = k.y;
  // Keeps the middle fixed, since 0.5 - 0.5k + 0.5k = 0.5. On 1920 x 800 the page's x range of 0
  // to 1 lands on about 0.167 to 0.833. The root's earlier position and scale are overwritten, so
  // repeated calls do not add up.
  root.transform().setLocalPosition({0.5f - 0.5f * ax, 0.5f - 0.5f * ay, 0});
  root.transform().setLocalScale({ax, ay, 1});
}

}  // namespace content::uib

namespace content::uib {

eng::GameObject& build(eng::Engine& e, eng::GameObject* root, const Element& el) {
  eng::GameObject* parent = root;
  if (!el.in.empty()) {
    // With a root the search stays among its descendants, so equal names on other pages do not
    // interfere; without one the whole engine is searched, inactive objects included.
    parent = root ? root->findDescendant(el.in) : e.findIncludingInactive(el.in);
    if (!parent) {
      eng::warn("Page element " + el.name + ": no element named " + el.in + " to sit in");
      // An unknown name is not fatal: the element is still built, directly under the root.
      parent = root;
    }
  }
  // Each enumerator has a case that sets this. A new Kind needs one too, because the pointer is
  // dereferenced after the switch.
  eng::GameObject* made = nullptr;
  switch (el.kind) {
    case Kind::Image:
    case Kind::IconButton:
      made = &image(
          e, el.name, parent,
          {.position = el.position, .texture = el.texture, .pivot = el.pivot, .scale = el.scale, .colour = el.colour});
      if (el.kind == Kind::IconButton) made->addComponent<ButtonScalingAnimation>();
      break;
    case Kind::Button:
      made = &button(e, el.name, parent, el);
      break;
    case Kind::PressButton:
      made = &pressButton(e, el.name, parent, el);
      break;
    case Kind::Panel:
      made = &panel(e, el.name, parent, el);
      break;
    case Kind::Banner:
      made = &banner(e, el.name, parent, el.position, el.text, sizeOr(el, {430, 96}), el.pivot, el.colour);
      break;
    case Kind::Plate:
      made = &plate(e, el.name, parent, el.position, el.size, el.rgb, el.text);
      break;
    case Kind::Frame:
      made = &frame(e, el.name, parent,
                    {.position = el.position,
                     .frame = el.frame,
                     .size = sizeOr(el, {200, 80}),
                     .pivot = el.pivot,
                     .scale = el.scale,
                     .colour = el.colour,
                     .offset = el.offset});
      break;
    case Kind::Text:
      // Texts and labels take their colour from ink; the element's colour field tints images and
      // frames only.
      made = &text(e, el.name, parent,
                   {.position = el.position,
                    .text = el.text,
                    .fontSize = el.fontSize > 0 ? el.fontSize : 28,
                    .colour = el.ink,
                    .anchor = el.anchor,
                    .bold = el.bold});
      break;
    case Kind::Label:
      if (!parent) {
        eng::warn("Page element " + el.name + ": a label needs a frame to sit in");
        parent = &group(e, el.name + "Frame", nullptr);
      }
      made = &label(e, el.name, *parent,
                    {.text = el.text,
                     .fontSize = el.fontSize > 0 ? el.fontSize : 30,
                     .colour = el.ink,
                     .anchor = el.anchor,
                     .bold = el.bold,
                     .padding = el.padding,
                     .offset = el.offset});
      break;
    case Kind::Fullscreen:
      // Only the depth of the element's position is used; x and y are fixed at the screen's
      // middle.
      made = &fullscreen(e, el.name, parent, el.texture, el.position.z, el.colour);
      break;
  }
  // Deactivated only after it is complete, and before the callback, so the callback sees the final
  // state and may change it.
  if (!el.active) made->setActive(false);
  // Runs before later rows of the table are built, so children that name this element do not exist
  // yet.
  if (el.then) el.then(*made);
  return *made;
}

// Order matters: a row's "in" can find elements from earlier rows, but not from later ones.
void build(eng::Engine& e, eng::GameObject* root, std::span<const Element> page) {
  for (const Element& el : page) build(e, root, el);
}

}  // namespace content::uib
