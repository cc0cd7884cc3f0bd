/*
 * Builds a still street scene that puts many renderer features in one view, and registers it by
 * name. build places the camera, sun, terrain, houses, trees and crates, sharing meshes and a
 * single material between props, and then calls buildScreenLayer for the overlapping images, texts
 * and animated score. Positions come from tables and index arithmetic, so the picture is
 * repeatable. The progress bar is a component that works out its fill from the engine's time and
 * draws itself in onGui, keeping the rectangles it drew in its fields.
 */
#include "content/dev/DevShowcase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/dev/DevArt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;
namespace m = eng::meshes;

const Color kSky = Color::rgb(172, 212, 238);
const Color kGrass = Color::rgb(118, 170, 72);
const Color kRoad = Color::rgb(214, 190, 140);
const Color kWall = Color::rgb(242, 230, 208);
const Color kWood = Color::rgb(122, 82, 48);
const Color kCrate = Color::rgb(196, 142, 78);
const Color kWindow = Color::rgb(92, 140, 180);

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Gentle hills away from the street, flat where the houses stand.
float groundHeight(float x, float z) {
  // Zero for x from -14 to 14, the strip that holds the road, crates and houses. Beyond it the
  // bracket below lies between 0 and 2, so the ground never dips under y = 0. At x = 24, for
  // example, the height is 0.8 times that bracket, at most 1.6.
  const float away = std::max(0.0f, std::abs(x) - 14.0f);
  return away * 0.08f * (1.0f + std::sin(z * 0.11f) * 0.6f + std::sin(x * 0.23f + z * 0.05f) * 0.4f);
}

eng::MeshPtr houseMesh(Color roof, float width, float depth, float height) {
  // The roof grows with the house: a width of 5 gives 2.75, so on walls of 3.2 the peak is at
  // 5.95.
  const float roofH = width * 0.55f;
  // The origin is on the ground at the centre of the house and the door side is local -Z, which
  // the yaw values in build rely on. Door and windows are 0.1 thick and centred 0.04 outside the
  // wall, so they sink 0.01 into it and stand 0.09 proud, with no faces in the same plane.
  return m::merge(
      {
          {m::box({.size = {width, height, depth}}), m::trs({0, height * 0.5f, 0}), kWall},
          // A four-sided cone turned 45 degrees is a hip roof.
          {m::cone({.radius = 0.5f, .height = 1, .segments = 4}),
           m::trs({0, height + roofH * 0.5f, 0}, {0, 45, 0}, {width * 1.5f, roofH, depth * 1.5f}), roof},
          {m::box({.size = {0.9f, 1.7f, 0.1f}}), m::trs({0, 0.85f, -depth * 0.5f - 0.04f}), kWood},
          {m::box({.size = {0.8f, 0.8f, 0.1f}}), m::trs({-width * 0.3f, height * 0.6f, -depth * 0.5f - 0.04f}),
           kWindow},
          {m::box({.size = {0.8f, 0.8f, 0.1f}}), m::trs({width * 0.3f, height * 0.6f, -depth * 0.5f - 0.04f}), kWindow},
          {m::box({.size = {0.5f, 1.2f, 0.5f}}), m::trs({width * 0.25f, height + roofH * 0.55f, depth * 0.1f}),
           shade(roof, 0.7f)},
      },
      "house");
}

eng::MeshPtr treeMesh(bool pine) {
  // Both kinds have their origin at the foot of the trunk, so a tree can be placed directly at the
  // ground height.
  if (pine) {
    return m::merge(
        {
            {m::cylinder({.radius = 0.18f, .topRadius = 0.12f, .height = 1.2f, .segments = 6}), m::trs({0, 0.6f, 0}),
             kWood},
            {m::cone({.radius = 1.3f, .height = 2.0f, .segments = 7}), m::trs({0, 2.0f, 0}), Color::rgb(62, 122, 70)},
            {m::cone({.radius = 1.0f, .height = 1.7f, .segments = 7}), m::trs({0, 3.0f, 0}, {0, 20, 0}),
             Color::rgb(72, 138, 78)},
        },
        "pine");
  }
  return m::merge(
      {
          {m::cylinder({.radius = 0.2f, .topRadius = 0.14f, .height = 1.8f, .segments = 6}), m::trs({0, 0.9f, 0}),
           kWood},
          {m::sphere({.radius = 1.2f, .segments = 7, .rings = 5, .flat = true}), m::trs({0, 2.4f, 0}),
           Color::rgb(96, 160, 60)},
          {m::sphere({.radius = 0.8f, .segments = 6, .rings = 4, .flat = true}), m::trs({0.5f, 3.2f, 0.2f}),
           Color::rgb(110, 176, 66)},
      },
      "tree");
}

eng::MeshPtr crateMesh() {
  // A box with darker slats on its faces.
  std::vector<m::Part> parts{{m::box({.size = Vec3(0.9f)}), eng::Mat4(1), kCrate}};
  const eng::MeshPtr slat = m::box({.size = {1.0f, 0.12f, 1.0f}});
  // One plate 1.0 wide goes right through the 0.9 box and shows as a slat on all four sides, 0.05
  // proud. The plates reach y = -0.48 and 0.48, so crates stacked 1.0 apart keep a gap of 0.04.
  for (float y : {-0.42f, 0.42f}) parts.push_back({slat, m::trs({0, y, 0}), shade(kCrate, 0.72f)});
  const eng::MeshPtr post = m::box({.size = {0.12f, 0.9f, 0.12f}});
  // The posts reach 0.51 from the centre, a little beyond the slats at 0.5, so their faces do not
  // coincide.
  for (float x : {-0.45f, 0.45f})
    for (float z : {-0.45f, 0.45f}) parts.push_back({post, m::trs({x, 0, z}), shade(kCrate, 0.72f)});
  return m::merge(parts, "crate");
}

eng::TexturePtr signTexture() {
  const int w = 64, h = 32;
  std::vector<uint8_t> px(w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(y * w + x) * 4];
      // Tested first when the colour is picked, so the frame of 3 pixels wins over the arrow and
      // the board.
      const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      // An arrow pointing right on a cream board.
      const int ax = x - 14, ay = std::abs(y - h / 2);
      // The shaft covers x 14 to 35 and is 7 rows high. The head starts at x = 36 with 23 rows and
      // loses one row above and below per column, until x = 47 holds the middle row alone. The
      // shape is the same above and below the middle, but for the border row order would not
      // matter either.
      const bool arrow = (ax >= 0 && ax < 22 && ay < 4) || (ax >= 22 && ax < 34 && ay < 34 - ax);
      const Color c = border ? Color::rgb(150, 60, 40) : arrow ? Color::rgb(60, 60, 70) : Color::rgb(250, 240, 215);
      p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255),
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  return std::make_shared<eng::Texture>(w, h, std::move(px), "DevShowcaseSign");
}

// ---- The screen-space layer.

const Color kPanel = Color::rgb(38, 52, 84);
const Color kPanelEdge = Color::rgb(96, 118, 160);
const Color kButton = Color::rgb(246, 156, 46);
const Color kButtonLip = Color::rgb(196, 108, 28);
const Color kBadge = Color::rgb(226, 54, 62);
const Color kInk = Color::rgb(24, 30, 44);
const Color kScore = Color::rgb(255, 214, 64);
const Color kTrack = Color::rgb(34, 42, 58);
const Color kFill = Color::rgb(86, 196, 80);
const Color kFillStripe = Color::rgb(112, 214, 98);

/// A pixel-sized image placed from the top-right corner: `r.x` is negative (left of the right
/// edge) and `r.y` counts down from the top, so the cluster stays in the corner on any screen.
eng::GameObject& cornerImage(eng::Engine& e, const char* name, eng::TexturePtr texture, eng::Rect r, float depth) {
  eng::GameObject& o = e.createObject(name);
  o.transform().setPosition({1, 1, depth});
  // With no scale the image takes nothing from the screen's size; its extent comes from pixelInset
  // alone.
  o.transform().setLocalScale(Vec3(0));
  auto& image = o.addComponent<eng::ui::ScreenImage>();
  image.texture = std::move(texture);
  // Insets count upwards from the anchor, while r.y counts down, hence the flip. The panel with y
  // = 56 and height 150 gets -206 as its lower edge, which puts its top edge 56 below the screen's
  // top.
  image.pixelInset = {r.x, -r.y - r.height, r.width, r.height};
  return o;
}

// The x and y of position are screen fractions and z is the depth that orders the layers. The
// offset is in pixels with y upwards, so texts at the top edge use negative values.
eng::ui::ScreenText& screenText(eng::Engine& e, const char* name, Vec3 position, eng::Vec2 offset,
                                const std::string& text, int size, Color colour, eng::ui::TextAnchor anchor,
                                eng::ui::FontStyle style = eng::ui::FontStyle::Bold) {
  eng::GameObject& o = e.createObject(name);
  o.transform().setPosition(position);
  auto& t = o.addComponent<eng::ui::ScreenText>();
  t.text = text;
  t.fontSize = size;
  t.colour = colour;
  t.anchor = anchor;
  t.fontStyle = style;
  t.pixelOffset = offset;
  return t;
}

// Stacks the layers by depth: panel 1, button 2 and badge 3, with the text of each half a step
// above its image. A new element needs a depth that fits between these, wherever in the function
// it is created.
void buildScreenLayer(eng::Engine& e) {
  using eng::ui::TextAnchor;
  namespace art = dev::art;
  // Created front to back on purpose: the depths, not the creation order, decide what is on top.
  cornerImage(e, "ShowcaseBadge",
              art::roundedRect({.width = 52,
                                .height = 52,
                                .radius = 26,
                                .fill = kBadge,
                                .border = Color::rgb(255, 255, 255),
                                .borderWidth = 3}),
              {-158, 166, 52, 52}, 3);
  // Overlaps are intended, as they make a wrong draw order visible. The button spans 180 to 242
  // from the top and hangs over the panel's lower edge at 206, and the badge covers the button's
  // right end.
  cornerImage(e, "ShowcaseButton",
              art::roundedRect({.width = 190,
                                .height = 62,
                                .radius = 14,
                                .fill = kButton,
                                .border = kButtonLip,
                                .borderWidth = 2,
                                .lip = kButtonLip,
                                .lipHeight = 7}),
              {-324, 180, 190, 62}, 2);
  cornerImage(e, "ShowcasePanel",
              art::roundedRect(
                  {.width = 300, .height = 150, .radius = 16, .fill = kPanel, .border = kPanelEdge, .borderWidth = 3}),
              {-324, 56, 300, 150}, 1);

  const Vec3 corner{1, 1, 1.5f};
  screenText(e, "ShowcasePanelTitle", corner, {-304, -72}, "Village street", 24, {1, 1, 1, 1}, TextAnchor::UpperLeft);
  // The numbers are plain text that matches the street table and the loops in build; changing
  // those means changing this line.
  screenText(e, "ShowcasePanelLabel", corner, {-304, -106}, "8 houses  40 trees  240 crates", 16,
             Color::rgb(196, 210, 236), TextAnchor::UpperLeft, eng::ui::FontStyle::Normal);
  // The x offset is the button's centre, -324 + 95. The y offset is the middle of the 55 pixels
  // above the lip, about 208 from the top, rather than of the whole button, so the word looks
  // centred on its face.
  screenText(e, "ShowcaseButtonLabel", {1, 1, 2.5f}, {-229, -208}, "PLAY", 26, kInk, TextAnchor::MiddleCenter);
  screenText(e, "ShowcaseBadgeLabel", {1, 1, 3.5f}, {-132, -192}, "3", 24, {1, 1, 1, 1}, TextAnchor::MiddleCenter);

  // The title over the sky, with a soft drop shadow one layer below it.
  screenText(e, "ShowcaseTitleShadow", {0.5f, 1, 0.9f}, {2, -46}, "Horn Crash  engine showcase", 34,
             {0.1f, 0.16f, 0.28f, 0.55f}, TextAnchor::UpperCenter);
  screenText(e, "ShowcaseTitle", {0.5f, 1, 1}, {0, -44}, "Horn Crash  engine showcase", 34, {1, 1, 1, 1},
             TextAnchor::UpperCenter);

  // A score popping above the rock on the right, bobbing gently.
  eng::GameObject& score = e.createObject("ShowcaseScore");
  score.transform().setPosition({6, 1.5f, -6});
  auto scoreText = [&](eng::GameObject& o, Color colour) {
    auto& text = o.addComponent<eng::ui::WorldText>();
    text.text = "+10";
    text.fontSize = 64;
    text.characterSize = 0.12f;
    text.fontStyle = eng::ui::FontStyle::Bold;
    text.colour = colour;
  };
  scoreText(score, kScore);
  // Its shadow sits a little behind, right and down: world texts draw far to near.
  eng::GameObject& shadow = e.createObject("ShowcaseScoreShadow", &score);
  // As a child of the score it follows the bobbing without a tween of its own.
  shadow.transform().setLocalPosition({0.05f, -0.05f, 0.1f});
  scoreText(shadow, {0.12f, 0.16f, 0.1f, 0.6f});
  // Moves up from 1.5 to 1.75 in 0.9 s and back again, so a full bob takes 1.8 s.
  eng::tween::moveBy(score, {0, 0.25f, 0},
                     {.time = 0.9f, .ease = eng::tween::Ease::easeInOutSine, .loop = eng::tween::Loop::PingPong});

  // No transform is set, because the bar draws at its own track rectangle.
  e.createObject("ShowcaseProgress").addComponent<ShowcaseProgressBar>();
}

eng::GameObject& prop(eng::Engine& e, const char* name, eng::MeshPtr mesh, eng::MaterialPtr mat, Vec3 pos,
                      float yaw = 0, float scale = 1) {
  eng::GameObject& o = e.createObject(name);
  o.transform().setPosition(pos);
  o.transform().setEulerAngles({0, yaw, 0});
  o.transform().setLocalScale(Vec3(scale));
  o.addComponent<eng::MeshRenderer>(std::move(mesh), std::move(mat));
  return o;
}

void build(eng::Engine& e) {
  // The scene can be built without render settings; it then keeps whatever look is in force. Fog
  // takes the sky's colour so the far end of the street fades out without an edge.
  if (eng::RenderSettings* s = eng::renderSettings(e)) {
    s->background = kSky;
    s->fog = true;
    s->fogColor = kSky;
    s->fogStart = 35;
    s->fogEnd = 150;
    s->ambientSky = Color::rgb(178, 200, 228);
    s->ambientGround = Color::rgb(110, 100, 80);
    s->ambientIntensity = 0.85f;
    s->shadows = true;
    s->shadowDistance = 70;
  }

  eng::GameObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 5.5f, -16});
  cam.transform().setEulerAngles({14, 0, 0});
  auto& camera = cam.addComponent<eng::Camera>();
  camera.fieldOfView = 60;
  camera.farClip = 400;

  eng::GameObject& sun = e.createObject("Sun");
  // Low and from behind-left, so shadows fall across the street towards the right.
  sun.transform().setEulerAngles({36, 58, 0});
  auto& light = sun.addComponent<eng::Light>();
  light.color = Color::rgb(255, 244, 226);
  light.intensity = 1.05f;
  light.shadowStrength = 0.7f;

  // One material for every vertex-coloured prop, so props share batches by mesh alone.
  const eng::MaterialPtr painted = eng::makeMaterial({.name = "Painted"});

  prop(e, "Ground",
       m::terrain({.size = {240, 240},
                   .cellsX = 60,
                   .cellsZ = 60,
                   .height = groundHeight,
                   .color =
                       [](Vec3 p, Vec3 n) {
                         // The road is painted on the terrain rather than being a mesh of its own,
                         // so it needs no height offset. It lies well inside the flat strip of
                         // groundHeight.
                         if (std::abs(p.x) < 3.2f) return kRoad;
                         // Slight variation per face keeps the faceted ground lively.
                         const float k = 0.94f + 0.08f * std::sin(p.x * 1.7f + p.z * 2.3f) + 0.06f * (n.y - 0.9f);
                         return shade(kGrass, k);
                       }}),
       painted, {0, 0, 0})
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;

  const eng::MeshPtr houses[] = {houseMesh(Color::rgb(196, 82, 60), 5, 4.5f, 3.2f),
                                 houseMesh(Color::rgb(70, 112, 150), 4.2f, 4, 2.8f),
                                 houseMesh(Color::rgb(150, 96, 62), 6, 5, 3.6f)};
  // kind is an index into houses. A yaw of -90 turns the door from -Z to +X, right for the houses
  // at negative x, and 90 does the reverse. The deepest house reaches x = 12.5, still on flat
  // ground, which is why y can be 0 throughout.
  const struct {
    int kind;
    Vec3 pos;
    float yaw;
  } street[] = {
      // Doors (local -Z) face the street.
      {0, {-9, 0, 4}, -90}, {1, {-9.5f, 0, 13}, -90}, {2, {-10, 0, 24}, -90}, {1, {-9, 0, 36}, -90},
      {2, {10, 0, 6}, 90},  {0, {9.5f, 0, 17}, 90},   {1, {9, 0, 27}, 90},    {0, {10, 0, 38}, 90},
  };
  for (const auto& h : street) prop(e, "House", houses[h.kind], painted, h.pos, h.yaw);

  const eng::MeshPtr trees[] = {treeMesh(false), treeMesh(true)};
  for (int i = 0; i < 40; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    // Trees begin 16 from the centre line, behind the houses, and stay under 38. Tree 1, for
    // example, stands at x = 16 + 7.3 = 23.3 and z = -6 + 11.7 = 5.7.
    const float x = side * (16 + std::fmod(i * 7.3f, 22.0f));
    const float z = -6 + std::fmod(i * 11.7f, 90.0f);
    // The kind changes every two trees while the side changes every tree. Using i % 2 for both
    // would put all the pines on one side.
    prop(e, "Tree", trees[(i / 2) % 2], painted, {x, groundHeight(x, z), z}, i * 37.0f,
         0.8f + std::fmod(i * 0.37f, 0.5f));
  }

  // Bushes and rocks in the foreground.
  const eng::MeshPtr bush =
      m::sphere({.radius = 0.9f, .segments = 7, .rings = 4, .flat = true, .color = Color::rgb(84, 150, 58)});
  const eng::MeshPtr rock =
      m::sphere({.radius = 0.6f, .segments = 6, .rings = 3, .flat = true, .color = Color::rgb(150, 150, 142)});
  const struct {
    bool isRock;
    Vec3 pos;
    float scale;
  } scatter[] = {
      {false, {-6.5f, 0.3f, -8}, 1.0f}, {false, {-7.8f, 0.3f, -6.5f}, 0.7f}, {true, {-5.2f, 0.1f, -11}, 0.8f},
      {false, {7, 0.3f, -9}, 0.9f},     {true, {6, 0.1f, -6}, 1.1f},         {false, {12, 0.3f, -3}, 1.2f},
      {true, {-12, 0.1f, 0}, 1.3f},     {false, {-13, 0.3f, -4}, 1.0f},
  };
  for (const auto& b : scatter) {
    eng::GameObject& o =
        prop(e, b.isRock ? "Rock" : "Bush", b.isRock ? rock : bush, painted, b.pos, b.pos.x * 40, b.scale);
    // Replaces the uniform scale set by prop to flatten the shape. A rock of scale 1.1 becomes
    // 0.66 high in scale, and its low centre leaves the underside buried so that it does not seem
    // to float.
    o.transform().setLocalScale(Vec3(b.scale, b.scale * (b.isRock ? 0.6f : 0.8f), b.scale));
  }

  // 240 identical crates along both kerbs, two high: one instanced draw.
  const eng::MeshPtr crate = crateMesh();
  // Rows run from z = 2 to 75.75. The step of 1.25 leaves a gap between crates that are 1.02
  // across, and the upper ones are turned 8 degrees so that the stacks look hand-laid. They all
  // pass the same mesh and material pointers, which is what lets them be drawn together.
  for (int i = 0; i < 60; ++i)
    for (int side = 0; side < 2; ++side)
      for (int level = 0; level < 2; ++level) {
        const float x = side ? 4.2f : -4.2f;
        const float z = 2 + i * 1.25f;
        prop(e, "Crate", crate, painted, {x, 0.5f + level * 1.0f, z}, level * 8.0f);
      }

  // A signpost: a sprite board on a post.
  prop(e, "Signpost", m::cylinder({.radius = 0.07f, .height = 2.2f, .segments = 6}), painted, {2.6f, 1.1f, -6});
  eng::GameObject& board = e.createObject("Sign");
  // The post has a radius of 0.07, so 0.08 towards the camera puts the board just clear of its
  // surface.
  board.transform().setPosition({2.6f, 2.3f, -6.08f});
  // Twice as wide as high, like the 64 by 32 texture, so the arrow is not stretched.
  board.addComponent<eng::SpriteRenderer>(signTexture(), eng::Vec2{1.4f, 0.7f});

  buildScreenLayer(e);
}

}  // namespace

void registerDevShowcase(eng::Engine& engine) { engine.registerScene("DevShowcase", build); }

// Keeps the fractional part of the cycles passed, so the bar fills, drops to empty and starts
// again. A start of 0.25 with 4 s cycles gives 2.5 at 9 s, hence a fill of 0.5. The lower limit of
// 0.1 s prevents a division by zero. The result depends on the time alone, so skipped frames cause
// no drift.
float ShowcaseProgressBar::fillAt(double time) const {
  const double cycles = startFill + time / std::max(0.1f, cycleSeconds);
  return static_cast<float>(cycles - std::floor(cycles));
}

void ShowcaseProgressBar::onGui(eng::ui::Canvas& canvas) {
  const int w = static_cast<int>(track.width), h = static_cast<int>(track.height);
  // The null test comes first so that the size is not asked of a missing texture. Both textures
  // are replaced together because the strip's size derives from the track's; with a 300 by 28
  // track the strip is 292 by 32.
  if (!trackTexture_ || trackTexture_->width() != w || trackTexture_->height() != h) {
    // Painted at the size they are drawn at (on the reference canvas), once.
    // A corner radius of 8 keeps the clip's square corners (4 px in) inside the rounded track.
    trackTexture_ = dev::art::roundedRect(
        {.width = w, .height = h, .radius = 8, .fill = kTrack, .border = Color::rgb(236, 240, 248), .borderWidth = 2});
    // The strip is as wide as the clip and overhangs it by 6 px above and below.
    stripTexture_ =
        dev::art::stripes({.width = w - 8, .height = h - 8 + 12, .a = kFill, .b = kFillStripe, .period = 14});
  }
  const eng::Vec2 screen = canvas.screenSize();
  // Lets the rest of the method work in units of a 1280 by 800 canvas. The axes scale separately,
  // so at 1920 by 1080 the factors are 1.5 and 1.35. It must come before the first draw and before
  // toScreen.
  canvas.setMatrix(glm::scale(eng::Mat4(1), Vec3(screen.x / 1280, screen.y / 800, 1)));
  // Read once and kept, so that the strip, the recorded rectangle and the percentage agree within
  // one call.
  lastFill_ = fillAt(engine().time().time);

  canvas.drawTexture(track, trackTexture_);
  const eng::Rect inner{track.x + 4, track.y + 4, track.width - 8, track.height - 8};
  // Inside the group, coordinates count from the inner rectangle's corner and drawing is clipped
  // to it. The toScreen calls for clip_ and fill_ are made before endGroup for that reason, while
  // the label comes after it because it uses track coordinates.
  canvas.beginGroup(inner);
  clip_ = canvas.toScreen({0, 0, inner.width, inner.height});
  // The whole strip slides in from the left; only what is inside the group shows.
  canvas.drawTexture({(lastFill_ - 1) * inner.width, -6, inner.width, inner.height + 12}, stripTexture_);
  // Records the visible part of the strip. With a fill of 0.25 and an inner width of 300 the strip
  // starts at -225, so its right end and this rectangle's both lie at 75.
  fill_ = canvas.toScreen({0, 0, lastFill_ * inner.width, inner.height});
  canvas.endGroup();

  char percent[24];
  // The cast rounds down, so 0.999 shows as 99%. The longest normal text, with 100%, takes 14
  // bytes with its terminator and fits the buffer.
  std::snprintf(percent, sizeof percent, "Loading  %d%%", static_cast<int>(lastFill_ * 100));
  canvas.label({track.x + 4, track.y + track.height + 6, track.width, 24}, percent,
               {.fontSize = 18, .colour = Color::rgb(28, 44, 74), .fontStyle = eng::ui::FontStyle::Bold});
}

}  // namespace content
