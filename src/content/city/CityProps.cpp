/*
 * Describes the city's smashable street objects, each a PropDef made of separately placed pieces,
 * and hands them to the shared props code as one library. One function per object fills in its
 * identity, pieces and debris; the fourteen street signs share a function that picks a plate and
 * draws a symbol on it. makeSpecs gathers the results, library() builds them once together with
 * the materials and the glow step, and both public functions read that one library. Heights count
 * up from the ground at y 0 and fronts look towards -Z. Pieces are stacked by hand-worked
 * positions, so a changed height has to be carried up to the pieces above it.
 */
#include "content/city/CityProps.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/props/Pieces.h"
#include "content/props/PropLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace content::city {

namespace {

namespace m = eng::meshes;
using eng::Color;
using eng::MeshPtr;
using eng::Vec3;
using props::cylinderY;
using props::part;
using props::PieceDef;
using props::PropDef;

// Paints shared between the props. Changing one recolours each object and debris puff that uses
// it: kRed, for example, is on signs, the mailbox, the path blocker, the cart and the barricade.
const Color kRed = Color::rgb(214, 40, 40);
const Color kWhite = Color::rgb(246, 246, 242);
const Color kBlue = Color::rgb(34, 92, 178);
const Color kBlack = Color::rgb(30, 30, 34);
const Color kYellow = Color::rgb(250, 204, 40);
const Color kSteel = Color::rgb(150, 156, 162);
const Color kDarkSteel = Color::rgb(74, 78, 84);
const Color kGreen = Color::rgb(46, 120, 70);
const Color kOrange = Color::rgb(240, 120, 30);
const Color kWood = Color::rgb(160, 108, 62);
const Color kWoodDark = Color::rgb(110, 72, 42);

/// A disc facing -Z (the sign's front), centred on the origin.
m::Part disc(float r, float t, Color c, int segments, float z = 0, float spin = 0) {
  // The cylinder is built along Y, so 90 degrees about X lays its axis along Z and turns a flat
  // end into the face. The segment count sets the outline: 3 gives a triangle, 8 an octagon, 20
  // passes for a circle. A negative z brings the disc forward.
  return {cylinderY(r, t, c, segments), m::trs({0, 0, z}, {90, spin, 0}), {}};
}

/// Segments of a seven-segment figure (a top, b top right, c bottom right, d bottom, e bottom
/// left, f top left, g middle), drawn with boxes on the front of a plate.
void segments(std::vector<m::Part>& out, const char* segs, float x, float y, float h, float z, Color c) {
  // Width and stroke follow from the height: h 0.2 gives a figure 0.11 wide between stroke
  // centres, with strokes 0.028 thick. The middle of the figure is at (x, y), and +X counts as the
  // reader's right.
  const float w = h * 0.55f, t = h * 0.14f;
  // Letters may come in any order, a letter outside a to g draws nothing, and an empty string adds
  // no parts.
  for (const char* s = segs; *s; ++s) {
    switch (*s) {
      case 'a':
        out.push_back(part({x, y + h / 2, z}, {w, t, 0.01f}, c));
        break;
      case 'd':
        out.push_back(part({x, y - h / 2, z}, {w, t, 0.01f}, c));
        break;
      case 'g':
        out.push_back(part({x, y, z}, {w, t, 0.01f}, c));
        break;
      case 'b':
        out.push_back(part({x + w / 2, y + h / 4, z}, {t, h / 2, 0.01f}, c));
        break;
      case 'c':
        out.push_back(part({x + w / 2, y - h / 4, z}, {t, h / 2, 0.01f}, c));
        break;
      case 'e':
        out.push_back(part({x - w / 2, y - h / 4, z}, {t, h / 2, 0.01f}, c));
        break;
      case 'f':
        out.push_back(part({x - w / 2, y + h / 4, z}, {t, h / 2, 0.01f}, c));
        break;
    }
  }
}

// Looks up which segments light for one decimal figure and draws them: 2 gives "abdeg", five
// boxes. The table has ten entries and d is not checked, so it must be 0 to 9; larger numbers are
// drawn one figure at a time, as the speed limits do.
void digit(std::vector<m::Part>& out, int d, float x, float y, float h, float z, Color c) {
  static const char* kDigits[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                    "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  segments(out, kDigits[d], x, y, h, z, c);
}

/// A white arrow on the front of a plate, pointing along `angle` degrees (0 up, 90 right).
void arrow(std::vector<m::Part>& out, float angle, float size, float z) {
  // Merged once, on the first call, and shared by every arrow. The two barbs lean inwards by 45
  // degrees, so their upper ends meet near y 0.24, just above the shaft's end at 0.2.
  static const MeshPtr up = m::merge({part({0, -0.1f, 0}, {0.14f, 0.6f, 0.01f}, kWhite),
                                      part({-0.14f, 0.08f, 0}, {0.13f, 0.46f, 0.01f}, kWhite, {0, 0, -45}),
                                      part({0.14f, 0.08f, 0}, {0.13f, 0.46f, 0.01f}, kWhite, {0, 0, 45})},
                                     "arrow");
  // A positive turn about Z runs anticlockwise from +X to +Y, while the angle here is counted
  // clockwise, hence the minus sign. The size scales the arrow's thickness along with its outline.
  out.push_back({up, m::trs({0, 0, z}, {0, 0, -angle}, Vec3(size)), {}});
}

// Outlines for plate(). Octagon, Square and Wide have a fixed white border and ignore the rim
// colour; Circle and the two triangles use it.
enum class Plate { Octagon, Circle, TriangleUp, TriangleDown, Square, Wide };

/// The plate of a sign, front towards -Z, its middle at the origin.
std::vector<m::Part> plate(Plate shape, Color face, Color rim) {
  std::vector<m::Part> p;
  // Each plate is two layers of this thickness. The border layer's front is at z -0.015, and the
  // face layer, moved forward by 0.006, ends at -0.021, so the face covers the middle and leaves
  // the border showing. With equal z the two fronts would coincide and flicker.
  const float t = 0.03f;
  switch (shape) {
    case Plate::Octagon:
      // 22.5 is half the 45 degree step between an octagon's corners. Both layers need the same
      // spin, or the white border would be uneven.
      p.push_back(disc(0.34f, t, kWhite, 8, 0, 22.5f));
      p.push_back(disc(0.31f, t, face, 8, -0.006f, 22.5f));
      break;
    case Plate::Circle:
      p.push_back(disc(0.32f, t, rim, 20));
      p.push_back(disc(0.26f, t, face, 20, -0.006f));
      break;
    case Plate::TriangleUp:
    case Plate::TriangleDown: {
      // The two spins are 60 degrees apart, half of the 120 between a triangle's corners, which
      // turns one plate into the other upside down.
      const float spin = shape == Plate::TriangleUp ? 30 : -30;
      // These radii reach to the corners; a triangle's sides lie at half that distance. The sides
      // are therefore at 0.21 and 0.15, which leaves a rim 0.06 wide, the same as on the round
      // plate.
      p.push_back(disc(0.42f, t, rim, 3, 0, spin));
      p.push_back(disc(0.3f, t, face, 3, -0.006f, spin));
      break;
    }
    case Plate::Square:
      p.push_back(part({0, 0, 0}, {0.6f, 0.6f, t}, kWhite));
      p.push_back(part({0, 0, -0.006f}, {0.54f, 0.54f, t}, face));
      break;
    case Plate::Wide:
      p.push_back(part({0, 0, 0}, {0.8f, 0.32f, t}, kWhite));
      p.push_back(part({0, 0, -0.006f}, {0.74f, 0.26f, t}, face));
      break;
  }
  return p;
}

// Builds sign `number`, 1 to 14: the plate's layers go into p first, then the symbol's parts, and
// all of them are merged into a single Plate piece on a two-part pole. The signs share one tag and
// object name and differ in kind, template name and plate mesh.
PropDef streetSign(int number) {
  // Relies on the fourteen sign kinds being consecutive in eOBJECT_TYPE: number 3 becomes
  // CITY_STREETSIGN_1 plus 2. Inserting another value among them would give later signs the wrong
  // kind without any compile error.
  const eOBJECT_TYPE kind = static_cast<eOBJECT_TYPE>(static_cast<int>(eOBJECT_TYPE::CITY_STREETSIGN_1) + number - 1);
  PropDef s{.info = {kind, "mp_CITY_StreetSign" + std::to_string(number), "StreetSign", 0.5f},
            .objectName = "StreetSign"};
  // Middle of the symbols' depth. A symbol 0.01 thick spans -0.03 to -0.02, so it starts just
  // inside the face, whose front is at -0.021, and stands out by 0.009.
  const float front = -0.025f;
  std::vector<m::Part> p;
  auto add = [&](std::vector<m::Part> more) { p.insert(p.end(), more.begin(), more.end()); };
  switch (number) {
    case 1:  // stop
      add(plate(Plate::Octagon, kRed, kWhite));
      p.push_back(part({0, 0, front}, {0.42f, 0.1f, 0.01f}, kWhite));
      break;
    case 2:  // give way
      add(plate(Plate::TriangleDown, kWhite, kRed));
      break;
    case 3:  // no entry
      add(plate(Plate::Circle, kRed, kRed));
      p.push_back(part({0, 0, front}, {0.38f, 0.1f, 0.01f}, kWhite));
      break;
    case 4:  // one way
      add(plate(Plate::Wide, kBlue, kWhite));
      arrow(p, 90, 0.5f, front);
      break;
    case 5:  // parking
      add(plate(Plate::Square, kBlue, kWhite));
      segments(p, "abefg", 0, 0, 0.34f, front, kWhite);  // P
      break;
    case 6:
    case 7:
    case 8: {  // speed limits 20, 30, 50
      add(plate(Plate::Circle, kWhite, kRed));
      // Only the first figure differs between these three signs: 6 gives 2, 7 gives 3 and 8 gives
      // 5, each followed by the same 0.
      const int tens = number == 6 ? 2 : number == 7 ? 3 : 5;
      // At height 0.2 a figure with its strokes is 0.138 wide, so centres 0.15 apart leave a gap
      // of 0.012 between the two.
      digit(p, tens, -0.075f, 0, 0.2f, front, kBlack);
      digit(p, 0, 0.075f, 0, 0.2f, front, kBlack);
      break;
    }
    case 9:  // pedestrian crossing
      add(plate(Plate::Square, kBlue, kWhite));
      // Three layers are stacked here: the blue square, this white triangle with its front at
      // -0.03, and the black figure 0.006 further forward, ending at -0.036.
      p.push_back(disc(0.22f, 0.01f, kWhite, 3, front, 30));
      p.push_back(part({0, -0.03f, front - 0.006f}, {0.05f, 0.16f, 0.01f}, kBlack));
      p.push_back(part({0, 0.08f, front - 0.006f}, {0.06f, 0.06f, 0.01f}, kBlack));
      break;
    case 10:  // no parking
      add(plate(Plate::Circle, kBlue, kRed));
      // Half the bar's length, 0.25, stays within the blue face's radius of 0.26, so the slanted
      // bar ends at the rim.
      p.push_back(part({0, 0, front}, {0.07f, 0.5f, 0.01f}, kRed, {0, 0, 45}));
      break;
    case 11:  // turn left
      add(plate(Plate::Circle, kBlue, kBlue));
      arrow(p, -90, 0.4f, front);
      break;
    case 12:  // turn right
      add(plate(Plate::Circle, kBlue, kBlue));
      arrow(p, 90, 0.4f, front);
      break;
    case 13:  // children / danger
      add(plate(Plate::TriangleUp, kWhite, kRed));
      // The white triangle reaches only 0.15 below its middle, half its corner radius of 0.3. The
      // dot at -0.1 ends at -0.125 and still fits; moving the mark down by more than 0.025 would
      // run it into the rim.
      p.push_back(part({0, 0.02f, front}, {0.05f, 0.16f, 0.01f}, kBlack));
      p.push_back(part({0, -0.1f, front}, {0.05f, 0.05f, 0.01f}, kBlack));
      break;
    // Number 14 arrives here, as would any number without a case of its own.
    default:  // ahead only
      add(plate(Plate::Circle, kBlue, kBlue));
      arrow(p, 0, 0.4f, front);
      break;
  }
  const MeshPtr pole = cylinderY(0.04f, 1.2f, kSteel, 8);
  // The lower half spans 0 to 1.2 and the upper one 1.205 to 2.405. The 0.005 between them keeps
  // the two pieces from touching, and the same small gap recurs in the other stacked props.
  s.pieces.push_back({.name = "PoleLow", .mesh = pole, .pos = {0, 0.6f, 0}, .size = {0.1f, 1.2f, 0.1f}});
  s.pieces.push_back({.name = "PoleHigh", .mesh = pole, .pos = {0, 1.805f, 0}, .size = {0.1f, 1.2f, 0.1f}});
  // The pole's front is at z -0.04 and the plate's back at -0.045, so the plate hangs just clear
  // of the pole instead of cutting into it.
  s.pieces.push_back(
      {.name = "Plate", .mesh = m::merge(p, "sign" + std::to_string(number)), .pos = {0, 2.25f, -0.06f}});
  s.debris = props::puff(kSteel, 14);
  s.debrisHeight = 2;
  return s;
}

// A base, a body and a domed cap stacked as three pieces: the base ends at 0.2, the body runs from
// 0.205 to 1.205 and the cap starts at 1.21. The slot and label are merged into the body, so they
// go wherever it goes.
PropDef mailBox() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_MAILBOX, "mp_CITY_MailBox", "MailBox", 0.6f}, .objectName = "MailBox"};
  s.pieces.push_back({.name = "Base", .mesh = cylinderY(0.3f, 0.2f, kBlack, 14), .pos = {0, 0.1f, 0}});
  const MeshPtr body = m::merge({{cylinderY(0.26f, 1.0f, kRed, 14), eng::Mat4(1), {}},
                                 part({0, 0.25f, -0.25f}, {0.26f, 0.05f, 0.03f}, kBlack),
                                 part({0, 0.05f, -0.25f}, {0.18f, 0.14f, 0.02f}, kWhite)},
                                "mailbody");
  s.pieces.push_back({.name = "Body", .mesh = body, .pos = {0, 0.705f, 0}, .size = {0.52f, 1.0f, 0.52f}});
  const MeshPtr cap = m::merge({{cylinderY(0.3f, 0.06f, kRed, 14), eng::Mat4(1), {}},
                                {m::sphere({.radius = 0.27f, .segments = 14, .rings = 6, .color = kRed}),
                                 m::trs({0, 0.03f, 0}, {0, 0, 0}, {1, 0.5f, 1}),
                                 {}}},
                               "mailcap");
  // The dome rises above the cap's origin, so the box is lifted by 0.07. It then spans 1.21 to
  // 1.41, from the cap's underside to just over the dome's top at 1.405.
  s.pieces.push_back(
      {.name = "Cap", .mesh = cap, .pos = {0, 1.24f, 0}, .size = {0.6f, 0.2f, 0.6f}, .center = {0, 0.07f, 0}});
  s.debris = props::puff(kRed);
  s.debrisHeight = 1;
  return s;
}

// City.h ties template names to the ObjectsHandler's fields, so the spelling of the name here, and
// of the other names like it, can only change together with the matching field.
PropDef garbageCollector() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_GARBAGECOLLECTOR, "mp_CITY_GarbbageCollector", "GarbageCollector", 1.2f},
            .objectName = "GarbageCollector"};
  const MeshPtr body = m::merge({part({0, 0, 0}, {1.6f, 1.0f, 1.0f}, kGreen),
                                 part({0, 0.2f, -0.51f}, {1.5f, 0.06f, 0.02f}, Color::rgb(30, 90, 50)),
                                 part({0, -0.2f, -0.51f}, {1.5f, 0.06f, 0.02f}, Color::rgb(30, 90, 50)),
                                 part({0, 0.3f, 0.52f}, {1.0f, 0.05f, 0.05f}, kDarkSteel)},
                                "dumpster");
  s.pieces.push_back({.name = "Bin", .mesh = body, .pos = {0, 0.68f, 0}});
  const MeshPtr lid = m::merge({part({0, 0, 0}, {0.8f, 0.06f, 1.06f}, Color::rgb(36, 100, 60)),
                                part({0, 0.04f, -0.5f}, {0.3f, 0.04f, 0.06f}, kDarkSteel)},
                               "dumpsterlid");
  // The bin ends at 1.18 and the lids start at 1.185. Each lid is 0.8 wide and set 0.4 from the
  // middle, so the pair covers the bin's full 1.6 and the two can come away separately.
  s.pieces.push_back({.name = "LidL", .mesh = lid, .pos = {-0.4f, 1.215f, 0}});
  s.pieces.push_back({.name = "LidR", .mesh = lid, .pos = {0.4f, 1.215f, 0}});
  std::vector<m::Part> wheels;
  for (float x : {-0.65f, 0.65f})
    for (float z : {-0.38f, 0.38f})
      wheels.push_back({cylinderY(0.09f, 0.06f, kBlack, 10), m::trs({x, 0, z}, {0, 0, 90}), {}});
  // All four wheels are one piece. With radius 0.09 and centre 0.09 they stand on the ground and
  // reach 0.18, exactly the underside of the bin.
  s.pieces.push_back({.name = "Wheels", .mesh = m::merge(wheels, "dumpsterwheels"), .pos = {0, 0.09f, 0}});
  s.debris = props::puff(Color::rgb(120, 140, 90), 20);
  s.debrisHeight = 1;
  return s;
}

// The stand ends at 0.4, the body spans 0.405 to 1.005 and the top starts at 1.01, so a change to
// the stand's height moves both pieces above it.
PropDef paperBox() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_PAPERBOX, "mp_CITY_PaperBox", "PaperBox", 0.5f}, .objectName = "PaperBox"};
  const Color paint = Color::rgb(40, 110, 190);
  s.pieces.push_back({.name = "Stand",
                      .mesh = m::merge({part({0, 0, 0}, {0.08f, 0.4f, 0.08f}, kDarkSteel),
                                        part({0, -0.19f, 0}, {0.4f, 0.03f, 0.36f}, kDarkSteel)},
                                       "paperstand"),
                      .pos = {0, 0.2f, 0},
                      .size = {0.4f, 0.4f, 0.36f}});
  // The front is layered by small steps in z: body at -0.21, window at -0.225, newspaper at
  // -0.227. The paper is smaller than the window and 0.002 ahead of it, so the window shows as a
  // frame round it.
  const MeshPtr body = m::merge({part({0, 0, 0}, {0.48f, 0.6f, 0.42f}, paint),
                                 part({0, 0.08f, -0.215f}, {0.36f, 0.26f, 0.02f}, Color::rgb(190, 215, 230)),
                                 part({0, 0.08f, -0.222f}, {0.3f, 0.2f, 0.01f}, Color::rgb(235, 232, 220)),
                                 part({0, -0.17f, -0.22f}, {0.16f, 0.04f, 0.03f}, kDarkSteel)},
                                "paperbody");
  s.pieces.push_back({.name = "Body", .mesh = body, .pos = {0, 0.705f, 0}});
  s.pieces.push_back({.name = "Top",
                      .mesh = m::merge({part({0, 0, 0}, {0.52f, 0.06f, 0.46f}, props::shade(paint, 0.8f))}, "papertop"),
                      .pos = {0, 1.04f, 0}});
  s.debris = props::puff(kWhite, 20);
  s.debrisHeight = 0.8f;
  return s;
}

// The can is split across the middle into two pieces. The lower half widens from radius 0.26 to
// 0.28 and the upper one goes on from 0.28 to 0.3, so the shared 0.28 must stay equal on both for
// the wall to look continuous.
PropDef dustbin() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_DUSTBIN, "mp_CITY_DustBin", "Dustbin", 0.5f}, .objectName = "Dustbin"};
  const MeshPtr low = m::merge({{cylinderY(0.26f, 0.45f, kSteel, 12, 0.28f), eng::Mat4(1), {}},
                                {cylinderY(0.285f, 0.04f, kDarkSteel, 12), m::trs({0, 0.1f, 0}), {}}},
                               "binlow");
  const MeshPtr high = m::merge({{cylinderY(0.28f, 0.4f, kSteel, 12, 0.3f), eng::Mat4(1), {}},
                                 {cylinderY(0.305f, 0.04f, kDarkSteel, 12), m::trs({0, 0.1f, 0}), {}}},
                                "binhigh");
  s.pieces.push_back({.name = "BodyLow", .mesh = low, .pos = {0, 0.225f, 0}});
  s.pieces.push_back({.name = "BodyHigh", .mesh = high, .pos = {0, 0.655f, 0}});
  const MeshPtr lid = m::merge({{cylinderY(0.32f, 0.05f, kDarkSteel, 12), eng::Mat4(1), {}},
                                {m::sphere({.radius = 0.3f, .segments = 12, .rings = 5, .color = kSteel}),
                                 m::trs({0, 0.02f, 0}, {0, 0, 0}, {1, 0.3f, 1}),
                                 {}},
                                part({0, 0.12f, 0}, {0.14f, 0.04f, 0.04f}, kDarkSteel)},
                               "binlid");
  s.pieces.push_back(
      {.name = "Lid", .mesh = lid, .pos = {0, 0.88f, 0}, .size = {0.64f, 0.16f, 0.64f}, .center = {0, 0.05f, 0}});
  s.debris = props::puff(Color::rgb(140, 130, 110));
  s.debrisHeight = 0.6f;
  return s;
}

// Three copies of one bag mesh, each a piece of its own. They are rounded, so they use a sphere as
// their shape where the other props leave the default.
PropDef garbageBag() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_GARBAGEBAG, "mp_CITY_GarbbageBag", "GarbageBag", 0.7f},
            .objectName = "GarbageBags"};
  const MeshPtr bag =
      m::merge({{m::sphere({.radius = 0.25f, .segments = 9, .rings = 6, .flat = true, .color = kBlack}),
                 m::trs({0, 0, 0}, {0, 0, 0}, {1, 1.15f, 0.9f}),
                 {}},
                {m::cone({.radius = 0.07f, .height = 0.14f, .segments = 5, .color = Color::rgb(44, 44, 50)}),
                 m::trs({0, 0.32f, 0}),
                 {}}},
               "bag");
  const Vec3 at[] = {{-0.25f, 0.27f, 0}, {0.24f, 0.27f, 0.1f}, {0.02f, 0.27f, 0.36f}};
  // Each bag is turned by a further 70 degrees and shrunk by a further 0.12, giving scales of 1,
  // 0.88 and 0.76, and the last one also leans by 12 degrees. This hides that the mesh is the
  // same.
  for (int i = 0; i < 3; ++i)
    s.pieces.push_back({.name = "Bag" + std::to_string(i),
                        .mesh = bag,
                        .pos = at[i],
                        .euler = {0, i * 70.0f, i == 2 ? 12.0f : 0},
                        .scale = Vec3(1 - 0.12f * i),
                        .shape = PieceDef::Sphere,
                        .radius = 0.25f});
  s.debris = props::puff(Color::rgb(90, 90, 96));
  s.debrisHeight = 0.3f;
  return s;
}

// Two posts and the chain between them are three pieces, so one post can go while the rest stays.
// Both posts share a mesh.
PropDef pathBlocker() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_PATHBLOCKER, "mp_CITY_PathBlocker", "PathBlocker", 1.1f},
            .objectName = "PathBlocker"};
  std::vector<m::Part> post{{cylinderY(0.1f, 0.9f, kWhite, 10), eng::Mat4(1), {}}};
  // The red bands have radius 0.104 against the post's 0.1. Standing out by 0.004 keeps them
  // visible; at equal radius the surfaces would coincide and flicker.
  for (float y : {-0.25f, 0.1f}) post.push_back({cylinderY(0.104f, 0.16f, kRed, 10), m::trs({0, y, 0}), {}});
  post.push_back({cylinderY(0.16f, 0.06f, kDarkSteel, 10), m::trs({0, -0.42f, 0}), {}});
  const MeshPtr bollard = m::merge(post, "bollard");
  s.pieces.push_back({.name = "BollardL", .mesh = bollard, .pos = {-0.75f, 0.45f, 0}, .size = {0.24f, 0.9f, 0.24f}});
  s.pieces.push_back({.name = "BollardR", .mesh = bollard, .pos = {0.75f, 0.45f, 0}, .size = {0.24f, 0.9f, 0.24f}});
  std::vector<m::Part> chain;
  for (int i = 0; i < 9; ++i) {
    // The links hang on a parabola that is deepest in the middle and reaches zero at x 0.65 either
    // way. The middle link (i 4, x 0) hangs 0.12 down, the end links at 0.6 only about 0.018.
    const float x = -0.6f + i * 0.15f, sag = 0.12f * (1 - std::pow((x / 0.65f), 2.0f));
    chain.push_back(part({x, -sag, 0}, {0.12f, 0.03f, 0.03f}, i % 2 ? kRed : kWhite, {0, 0, -x * 20}));
  }
  // Positioned at the height of the chain's ends, with the box moved down by 0.06 to follow the
  // sag. It reaches 0.135 below the position, exactly the underside of the middle link.
  s.pieces.push_back({.name = "Chain",
                      .mesh = m::merge(chain, "chain"),
                      .pos = {0, 0.75f, 0},
                      .size = {1.3f, 0.15f, 0.05f},
                      .center = {0, -0.06f, 0}});
  s.debris = props::puff(kRed);
  return s;
}

// A stall on two wheels with a counter, a handle and an umbrella on a pole, seven pieces in all.
// The yellow and red boards on the -Z side are part of the body mesh.
PropDef woodenCart() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_WOODENCARTE, "mp_CITY_WoodenCarte", "WoodenCart", 1.6f},
            .objectName = "WoodenCart"};
  const MeshPtr body = m::merge({{props::planks({1.4f, 0.7f, 0.8f}, kWood, 6), eng::Mat4(1), {}},
                                 part({0, 0.37f, 0}, {1.5f, 0.05f, 0.9f}, Color::rgb(210, 180, 130)),
                                 part({0, 0.1f, -0.41f}, {1.1f, 0.3f, 0.02f}, kYellow),
                                 part({0, 0.1f, -0.425f}, {0.9f, 0.08f, 0.02f}, kRed)},
                                "cartbody");
  s.pieces.push_back({.name = "Body", .mesh = body, .pos = {0, 0.8f, 0}});
  // The steel ring is larger than the wood (0.33 against 0.32) but thinner, so it shows only as a
  // tyre round the edge. The hub is the thickest and stands out on both sides.
  const MeshPtr wheel = m::merge({{cylinderY(0.32f, 0.07f, kWoodDark, 12), m::trs({0, 0, 0}, {90, 0, 0}), {}},
                                  {cylinderY(0.33f, 0.04f, kDarkSteel, 12), m::trs({0, 0, 0}, {90, 0, 0}), {}},
                                  {cylinderY(0.07f, 0.1f, kDarkSteel, 8), m::trs({0, 0, 0}, {90, 0, 0}), {}}},
                                 "cartwheel");
  // The height equals the steel ring's radius, 0.33, which puts the wheels on the ground.
  s.pieces.push_back({.name = "WheelL", .mesh = wheel, .pos = {0.2f, 0.33f, -0.46f}, .size = {0.66f, 0.66f, 0.08f}});
  s.pieces.push_back({.name = "WheelR", .mesh = wheel, .pos = {0.2f, 0.33f, 0.46f}, .size = {0.66f, 0.66f, 0.08f}});
  s.pieces.push_back({.name = "Handle",
                      .mesh = m::merge({part({0, 0, -0.3f}, {0.6f, 0.05f, 0.05f}, kWoodDark),
                                        part({0, 0, 0.3f}, {0.6f, 0.05f, 0.05f}, kWoodDark),
                                        part({0.28f, 0, 0}, {0.05f, 0.05f, 0.65f}, kWoodDark)},
                                       "carthandle"),
                      .pos = {-1.0f, 0.95f, 0}});
  s.pieces.push_back({.name = "Pole",
                      .mesh = cylinderY(0.025f, 1.3f, kDarkSteel, 6),
                      .pos = {0, 1.83f, 0},
                      .size = {0.06f, 1.3f, 0.06f}});
  s.pieces.push_back({.name = "Umbrella",
                      .mesh = m::cone({.radius = 0.95f, .height = 0.35f, .segments = 8, .color = kRed}),
                      .pos = {0, 2.55f, 0},
                      .size = {1.8f, 0.35f, 1.8f}});
  s.debris = props::splinters(kWood);
  s.debrisHeight = 1;
  return s;
}

PropDef barricade() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_BARRICADE, "mp_CITY_Barriacade", "Barricade", 1.2f}, .objectName = "Barricade"};
  std::vector<m::Part> stripes;
  stripes.reserve(6);
  // Six stripes, each 0.3 wide and centred from -0.75 to 0.75, join without gaps into a board 1.8
  // long. Even ones are red, so the board starts red and ends white.
  for (int i = 0; i < 6; ++i)
    stripes.push_back(part({-0.75f + i * 0.3f, 0, 0}, {0.3f, 0.2f, 0.04f}, i % 2 ? kWhite : kRed));
  const MeshPtr board = m::merge(stripes, "barricadeboard");
  s.pieces.push_back({.name = "BoardHigh", .mesh = board, .pos = {0, 0.95f, -0.02f}});
  s.pieces.push_back({.name = "BoardLow", .mesh = board, .pos = {0, 0.55f, -0.02f}});
  const MeshPtr leg = m::merge({part({0, 0, -0.15f}, {0.06f, 1.1f, 0.05f}, kWhite, {-12, 0, 0}),
                                part({0, 0, 0.15f}, {0.06f, 1.1f, 0.05f}, kWhite, {12, 0, 0}),
                                part({0, -0.3f, 0}, {0.05f, 0.05f, 0.3f}, kDarkSteel)},
                               "barricadeleg");
  s.pieces.push_back({.name = "LegL", .mesh = leg, .pos = {-0.7f, 0.55f, 0.03f}, .size = {0.08f, 1.1f, 0.5f}});
  s.pieces.push_back({.name = "LegR", .mesh = leg, .pos = {0.7f, 0.55f, 0.03f}, .size = {0.08f, 1.1f, 0.5f}});
  // The position is the middle of the lamp disc, but the stalk hangs below it, so the box is
  // lowered by 0.03 to take in both.
  s.pieces.push_back({.name = "Lamp",
                      .mesh = m::merge({{cylinderY(0.08f, 0.06f, kOrange, 10), m::trs({0, 0, 0}, {90, 0, 0}), {}},
                                        part({0, -0.08f, 0}, {0.03f, 0.1f, 0.03f}, kBlack)},
                                       "barricadelamp"),
                      .pos = {0.6f, 1.15f, -0.02f},
                      .size = {0.16f, 0.22f, 0.08f},
                      .center = {0, -0.03f, 0}});
  s.debris = props::splinters(kRed);
  return s;
}

// Base, body and cap are stacked as on the mailbox, with the side and front outlets merged into
// the body.
PropDef fireHydrant() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_FIREHYDRANT, "mp_CITY_FireHydrant", "FireHydrant", 0.45f},
            .objectName = "FireHydrant"};
  const Color paint = Color::rgb(220, 50, 36);
  s.pieces.push_back(
      {.name = "Base", .mesh = cylinderY(0.17f, 0.1f, props::shade(paint, 0.8f), 10), .pos = {0, 0.05f, 0}});
  const MeshPtr body = m::merge({{cylinderY(0.12f, 0.5f, paint, 10), eng::Mat4(1), {}},
                                 {cylinderY(0.05f, 0.36f, kYellow, 8), m::trs({0, 0.08f, 0}, {0, 0, 90}), {}},
                                 {cylinderY(0.06f, 0.08f, kYellow, 8), m::trs({0, 0.08f, -0.13f}, {90, 0, 0}), {}}},
                                "hydrant");
  s.pieces.push_back({.name = "Body", .mesh = body, .pos = {0, 0.355f, 0}, .size = {0.36f, 0.5f, 0.3f}});
  const MeshPtr cap = m::merge({{cylinderY(0.14f, 0.05f, paint, 10), eng::Mat4(1), {}},
                                {m::sphere({.radius = 0.12f, .segments = 10, .rings = 5, .color = paint}),
                                 m::trs({0, 0.02f, 0}, {0, 0, 0}, {1, 0.7f, 1}),
                                 {}},
                                {cylinderY(0.03f, 0.06f, kYellow, 6), m::trs({0, 0.11f, 0}), {}}},
                               "hydrantcap");
  s.pieces.push_back(
      {.name = "Cap", .mesh = cap, .pos = {0, 0.63f, 0}, .size = {0.28f, 0.2f, 0.28f}, .center = {0, 0.05f, 0}});
  // A jet of water in place of the usual puff. Leaving out drag, a drop going straight up at 6
  // peaks after 0.67 seconds about 2 units up, and is still 0.72 above its start when it ends at
  // 1.2 seconds, faded out by the zero alpha.
  s.debris = {.count = 40,
              .spreadDegrees = 25,
              .speed = 6,
              .gravity = {0, -9, 0},
              .drag = 0.3f,
              .lifetime = 1.2f,
              .startSize = 0.12f,
              .endSize = 0.05f,
              .startColor = Color::rgb(170, 210, 250),
              .endColor = Color::rgb(220, 240, 255, 0),
              .emitRadius = 0.1f};
  s.debrisHeight = 0.6f;
  return s;
}

// The base ends at 0.5, the pole halves span 0.505 to 2.505 and 2.51 to 4.51, and the head sits on
// top. The debris starts at 4.4, near the lamp rather than the foot.
PropDef streetLamp() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_STREETLAMP, "mp_CITY_StreetLamp", "StreetLamp", 0.8f},
            .objectName = "StreetLamp"};
  const Color iron = Color::rgb(44, 52, 60);
  s.pieces.push_back({.name = "Base", .mesh = cylinderY(0.16f, 0.5f, iron, 10, 0.1f), .pos = {0, 0.25f, 0}});
  const MeshPtr pole = cylinderY(0.07f, 2.0f, iron, 8, 0.06f);
  s.pieces.push_back({.name = "PoleLow", .mesh = pole, .pos = {0, 1.505f, 0}, .size = {0.14f, 2.0f, 0.14f}});
  s.pieces.push_back({.name = "PoleHigh", .mesh = pole, .pos = {0, 3.51f, 0}, .size = {0.14f, 2.0f, 0.14f}});
  const MeshPtr head =
      m::merge({part({0, 0.05f, -0.5f}, {0.06f, 0.06f, 1.0f}, iron), part({0, 0, -1.0f}, {0.36f, 0.1f, 0.5f}, iron),
                part({0, -0.07f, -1.0f}, {0.3f, 0.05f, 0.42f}, Color::rgb(255, 240, 190))},
               "lamphead");
  // The head's position stays on the pole's axis while its arm and lamp reach 1.25 towards -Z, so
  // the box is moved forward by 0.62, half that length. addGlow finds this piece by its name.
  s.pieces.push_back(
      {.name = "Head", .mesh = head, .pos = {0, 4.56f, 0}, .size = {0.36f, 0.2f, 1.25f}, .center = {0, 0, -0.62f}});
  s.debris = {.count = 30,
              .spreadDegrees = 80,
              .speed = 3.5f,
              .gravity = {0, -7, 0},
              .lifetime = 0.9f,
              .startSize = 0.08f,
              .endSize = 0.02f,
              .startColor = Color::rgb(255, 240, 160),
              .endColor = Color::rgb(255, 160, 60, 0),
              .emitRadius = 0.15f};
  s.debrisHeight = 4.4f;
  return s;
}

PropDef bicycle() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_BICYCLE, "mp_CITY_BiCycle", "Bicycle", 1.0f}, .objectName = "Bicycle"};
  const Color frame = Color::rgb(30, 150, 200);
  // Concentric discs that get thicker as they get smaller: 0.04 for the tyre, then 0.05, 0.06 and
  // 0.08 for the hub. Each one therefore shows on both sides of the larger one behind it.
  const MeshPtr wheel =
      m::merge({{cylinderY(0.34f, 0.04f, kBlack, 16), m::trs({0, 0, 0}, {0, 0, 90}), {}},
                {cylinderY(0.29f, 0.05f, kSteel, 16), m::trs({0, 0, 0}, {0, 0, 90}), {}},
                {cylinderY(0.26f, 0.06f, Color::rgb(60, 60, 66), 16), m::trs({0, 0, 0}, {0, 0, 90}), {}},
                {cylinderY(0.04f, 0.08f, kDarkSteel, 6), m::trs({0, 0, 0}, {0, 0, 90}), {}}},
               "bikewheel");
  // Wheel centres sit at the tyre's radius, 0.34, so both touch the ground. The front wheel is on
  // the -Z side, and the handlebar shares its z of -0.52.
  s.pieces.push_back({.name = "WheelFront", .mesh = wheel, .pos = {0, 0.34f, -0.52f}, .size = {0.08f, 0.68f, 0.68f}});
  s.pieces.push_back({.name = "WheelBack", .mesh = wheel, .pos = {0, 0.34f, 0.52f}, .size = {0.08f, 0.68f, 0.68f}});
  const MeshPtr bars = m::merge({part({0, 0.28f, 0}, {0.04f, 0.04f, 0.62f}, frame),
                                 part({0, 0.08f, -0.12f}, {0.04f, 0.04f, 0.66f}, frame, {-38, 0, 0}),
                                 part({0, 0.1f, 0.24f}, {0.04f, 0.5f, 0.04f}, frame, {-12, 0, 0}),
                                 part({0, -0.08f, 0.4f}, {0.04f, 0.04f, 0.36f}, frame),
                                 part({0, 0.02f, -0.42f}, {0.04f, 0.64f, 0.04f}, frame, {18, 0, 0}),
                                 part({0, 0.42f, 0.3f}, {0.12f, 0.05f, 0.24f}, kBlack)},
                                "bikeframe");
  s.pieces.push_back({.name = "Frame", .mesh = bars, .pos = {0, 0.45f, 0}, .size = {0.14f, 0.6f, 1.0f}});
  s.pieces.push_back({.name = "Handlebar",
                      .mesh = m::merge({part({0, 0, 0}, {0.5f, 0.04f, 0.04f}, kDarkSteel),
                                        part({-0.24f, 0, 0}, {0.1f, 0.05f, 0.05f}, kBlack),
                                        part({0.24f, 0, 0}, {0.1f, 0.05f, 0.05f}, kBlack)},
                                       "bikebar"),
                      .pos = {0, 1.02f, -0.52f},
                      .size = {0.56f, 0.08f, 0.08f}});
  s.debris = props::puff(frame);
  s.debrisHeight = 0.6f;
  return s;
}

PropDef trafficLight() {
  PropDef s{.info = {eOBJECT_TYPE::CITY_TRAFFICLIGHT, "mp_CITY_TrafficLight", "TrafficLight", 0.6f},
            .objectName = "TrafficLight"};
  const Color paint = Color::rgb(40, 44, 40);
  s.pieces.push_back({.name = "Base", .mesh = cylinderY(0.15f, 0.3f, paint, 10), .pos = {0, 0.15f, 0}});
  const MeshPtr pole = cylinderY(0.06f, 1.3f, paint, 8);
  s.pieces.push_back({.name = "PoleLow", .mesh = pole, .pos = {0, 0.955f, 0}, .size = {0.12f, 1.3f, 0.12f}});
  s.pieces.push_back({.name = "PoleHigh", .mesh = pole, .pos = {0, 2.26f, 0}, .size = {0.12f, 1.3f, 0.12f}});
  std::vector<m::Part> box{part({0, 0, 0}, {0.34f, 0.9f, 0.26f}, paint),
                           part({0, 0, 0.135f}, {0.4f, 0.96f, 0.02f}, kBlack)};
  const Color lamps[3] = {Color::rgb(255, 50, 40), Color::rgb(120, 96, 30), Color::rgb(40, 90, 50)};
  for (int i = 0; i < 3; ++i) {
    // The lamps sit at y 0.28, 0 and -0.28 from the top down. Only the red one is bright, and
    // addGlow places its glow at the same 0.28, so moving the lamps means moving the glow too.
    const float y = 0.28f - i * 0.28f;
    box.push_back({cylinderY(0.1f, 0.03f, lamps[i], 12), m::trs({0, y, -0.135f}, {90, 0, 0}), {}});
    box.push_back(part({0, y + 0.1f, -0.17f}, {0.24f, 0.03f, 0.1f}, paint));
  }
  s.pieces.push_back(
      {.name = "Lights", .mesh = m::merge(box, "signalhead"), .pos = {0, 3.36f, 0}, .size = {0.4f, 0.96f, 0.3f}});
  s.debris = props::puff(Color::rgb(255, 200, 60));
  s.debrisHeight = 3;
  return s;
}

// Collects one definition per kind, 26 in all: fourteen signs and twelve others. A new prop
// function has no effect until it is added here, since the library takes its definitions from this
// list.
std::vector<PropDef> makeSpecs() {
  std::vector<PropDef> v;
  v.push_back(mailBox());
  for (int n = 1; n <= 14; ++n) v.push_back(streetSign(n));
  v.push_back(garbageCollector());
  v.push_back(paperBox());
  v.push_back(dustbin());
  v.push_back(garbageBag());
  v.push_back(pathBlocker());
  v.push_back(woodenCart());
  v.push_back(barricade());
  v.push_back(fireHydrant());
  v.push_back(streetLamp());
  v.push_back(bicycle());
  v.push_back(trafficLight());
  return v;
}

/// Lamps shine: the lamp heads and the red signal carry an unlit glow that travels with the piece.
void addGlow(eng::Engine& e, eng::GameObject& prop, eOBJECT_TYPE kind, const eng::MaterialPtr& glow) {
  if (kind == eOBJECT_TYPE::CITY_STREETLAMP) {
    // The piece is looked up by the name given in streetLamp. If the two names stop matching, the
    // lamp simply gets no glow and nothing reports it; the same holds for "Lights" below.
    if (eng::GameObject* head = prop.findChild("Head")) {
      eng::GameObject& g = e.createObject("LampGlow", head);
      // Measured from the head, not the world: directly under the lamp housing, with the underside
      // at -0.11, a little below the glass at -0.095, so the glow is what shows from the street.
      g.transform().setLocalPosition({0, -0.1f, -1.0f});
      auto& r = g.addComponent<eng::MeshRenderer>(
          m::box({.size = {0.28f, 0.02f, 0.4f}, .color = Color::rgb(255, 236, 170)}), glow);
      // The glow is a thin solid plate, so without this it could throw a shadow of its own right
      // at the light.
      r.castShadows = false;
    }
  } else if (kind == eOBJECT_TYPE::CITY_TRAFFICLIGHT) {
    if (eng::GameObject* head = prop.findChild("Lights")) {
      eng::GameObject& g = e.createObject("SignalGlow", head);
      // The red lamp's front is at -0.15 and the glow, 0.01 thick, covers -0.16 to -0.15, so it
      // lies flat on it. Its radius of 0.09 leaves a narrow edge of the lamp visible.
      g.transform().setLocalPosition({0, 0.28f, -0.155f});
      g.transform().setLocalEulerAngles({90, 0, 0});
      auto& r = g.addComponent<eng::MeshRenderer>(cylinderY(0.09f, 0.01f, Color::rgb(255, 70, 50), 12), glow);
      r.castShadows = false;
    }
  }
}

std::shared_ptr<const props::PropLibrary> library() {
  // Built on the first call and kept until the program ends; later calls only copy the pointer.
  // The finish step captures the glow material once, so all glows share it, and the unlit setting
  // keeps them bright whatever the scene's light.
  static const auto lib = std::make_shared<const props::PropLibrary>(props::PropLibrary{
      .defs = makeSpecs(),
      .material = eng::makeMaterial({.name = "CityProps"}),
      .finish = [glow = eng::makeMaterial({.name = "CityPropGlow", .unlit = true})](
                    eng::Engine& e, eng::GameObject& o, const PropDef& s) { addGlow(e, o, s.info.kind, glow); }});
  return lib;
}

}  // namespace

// The pointer returned by library() is a temporary, but the static inside it keeps the library
// alive, so callers may hold on to this reference.
const std::vector<PropInfo>& propInfos() { return library()->infos; }

// Passes shared ownership of the library along, so the receiver can keep the definitions and the
// finish step without copying them.
void registerPropTemplates(eng::Engine& e) { props::registerTemplates(e, library()); }

}  // namespace content::city
