/*
 * Models the goats in code: faceted part meshes painted for one of five coats, keyframe clips that
 * pose those parts, and the object hierarchy that carries them. A coat number picks colours and a
 * pattern, which are painted into the part meshes once per coat and then shared by every goat
 * wearing that coat. The rest offsets at the top tie the whole together: they place the parts,
 * shift the painting into model space, and serve as the base of the torso's position keys. Clips
 * find their targets by part name, so the names given when the hierarchy is built must equal those
 * used in the clips. Meshes, accessories and clips are created at first use and kept in function
 * statics, so changing one changes it for all its users.
 */
#include "content/characters/GoatModel.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/render/MeshRenderer.h"

namespace content::characters {

namespace m = eng::meshes;
using eng::Keyframe;

namespace {

// Rest placement of the parts (local to their parent). Clips key positions against these.
const Vec3 kTorso{0, 0.62f, 0};                                          // in Model
// Each offset is local to its parent, so model-space places are sums: the neck pivot rests at (0,
// 0.72, 0.34) and the head pivot at (0, 1.02, 0.44).
const Vec3 kNeck{0, 0.10f, 0.34f};                                       // in Torso
const Vec3 kHead{0, 0.30f, 0.10f};                                       // in Neck
const Vec3 kEar[2] = {{-0.11f, 0.08f, -0.03f}, {0.11f, 0.08f, -0.03f}};  // in Head
// The height must agree with the leg meshes. The pivots rest at 0.62 - 0.10 = 0.52 in the model,
// and the hooves end 0.485 + 0.035 = 0.52 below them, so the soles stand at y = 0. Lowering the
// torso or lengthening a leg alone sinks the hooves into the ground.
const Vec3 kLeg[4] = {{-0.12f, -0.10f, 0.27f},
                      {0.12f, -0.10f, 0.27f},  // in Torso: FL, FR
                      {-0.12f, -0.10f, -0.27f},
                      {0.12f, -0.10f, -0.27f}};  // BL, BR
const Vec3 kTail{0, 0.12f, -0.40f};              // in Torso
// Same order as kLeg. Loops below rely on it: i < 2 means a front leg, and an odd i means the
// right side.
const char* kLegNames[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};

// Indexed by goat number minus one. The integer that ends each entry is the pattern coatAt
// switches on; white and black share pattern 0 and differ only in colours.
const GoatCoat kCoats[5] = {
    // white
    {rgb(242, 238, 228), rgb(224, 218, 204), rgb(252, 250, 244), rgb(232, 228, 218), rgb(200, 184, 152),
     rgb(74, 64, 58), 0},
    // brown
    {rgb(156, 100, 60), rgb(98, 62, 38), rgb(204, 160, 118), rgb(84, 54, 36), rgb(218, 204, 172), rgb(52, 42, 38), 1},
    // black
    {rgb(48, 44, 46), rgb(74, 70, 70), rgb(96, 90, 88), rgb(34, 32, 34), rgb(210, 196, 166), rgb(30, 28, 28), 0},
    // grey-spotted
    {rgb(164, 164, 168), rgb(70, 68, 74), rgb(232, 232, 234), rgb(96, 94, 98), rgb(192, 180, 152), rgb(52, 50, 52), 2},
    // golden
    {rgb(218, 162, 72), rgb(238, 198, 124), rgb(248, 224, 168), rgb(172, 116, 50), rgb(118, 98, 80), rgb(72, 52, 38),
     3},
};

// Picks the colour of one triangle from its centroid and face normal, both in the resting model's
// space rather than the part's. That shared space is what lets thresholds such as "above 0.74"
// mean the same height on every part. The facet factor runs from 0.95 to 1.04, since the noise is
// 0..1.
Color coatAt(const GoatCoat& c, Vec3 p, Vec3 n) {
  // A little brightness per facet keeps the faceted coat lively.
  const float facet = 0.95f + 0.09f * noise3(p * 11.0f + Vec3(3.1f));
  Color col = c.base;
  // Sampled at a lower frequency and another offset than the facet noise, so patches are larger
  // than the brightness flicker and do not follow it.
  const float blob = noise3(p * 6.5f + Vec3(17.3f, 4.1f, 9.7f));
  switch (c.pattern) {
    case 1:  // a dark saddle along the back and a dark face
      // The saddle needs an upward face more than 0.12 above the torso's centre, and the z limit
      // stops it before the head. The face test begins just past the muzzle's centre at z = 0.44 +
      // 0.16 = 0.60. It comes before the belly test, so the underside of the muzzle's front turns
      // dark, not light.
      if ((n.y > 0.55f && p.y > 0.74f && std::abs(p.z) < 0.35f) || p.z > 0.62f)
        col = c.patch;
      else if (n.y < -0.5f)
        col = c.light;
      break;
    case 2:  // dark and white spots
      // The band from 0.26 to 0.66 keeps the base colour, so widening either test eats into the
      // grey between the spots.
      if (blob > 0.66f)
        col = c.patch;
      else if (blob < 0.26f)
        col = c.light;
      break;
    case 3:  // light belly and socks
      // Socks start 0.32 below the leg pivot: a triangle at leg-local y = -0.4 lies at 0.52 - 0.4
      // = 0.12 and turns light. Light wins over patches because it is tested first. Hooves are
      // unaffected, as they carry their own colour instead of the white marker.
      if (n.y < -0.45f || p.y < 0.2f)
        col = c.light;
      else if (blob > 0.72f)
        col = c.patch;
      break;
    default:
      if (blob > 0.74f) col = c.patch;
      break;
  }
  return shade(col, facet);
}

// Merges and facets the parts, then paints the areas still marked white. `modelOffset` is the
// part's resting pivot in the model; adding it makes spots and height limits run on across the
// seam between two parts instead of starting afresh in each. Painting has to follow faceting,
// because it works with one centroid and one normal per triangle.
eng::MeshPtr coatMesh(std::initializer_list<m::Part> parts, const char* name, const GoatCoat& coat, Vec3 modelOffset) {
  eng::MeshPtr mesh = faceted(parts, name);
  paintCoat(*mesh, [&](Vec3 p, Vec3 n) { return coatAt(coat, p + modelOffset, n); });
  projectUvs(*mesh, 2.5f);
  return mesh;
}

// Tapering segments laid end to end, each turned by its own Euler angles: a horn.
void hornChain(std::vector<m::Part>& out, Vec3 start, float side, Color color) {
  struct Seg {
    float length, r0, r1;
    Vec3 euler;
  };
  // Angles are measured from upright for each segment and do not add up: the horn leans back 18,
  // then 52, then 96 degrees, so its tip dips slightly below level. Each r0 repeats the previous
  // r1, which keeps the outline unbroken at the joints.
  const Seg segs[] = {{0.12f, 0.033f, 0.027f, {-18, 0, -10}},
                      {0.11f, 0.027f, 0.019f, {-52, 0, -14}},
                      {0.09f, 0.019f, 0.004f, {-96, 0, -12}}};
  Vec3 at = start;
  int i = 0;
  for (const Seg& s : segs) {
    // Only the sideways lean is mirrored, so with side -1 or 1 both horns curl back alike and
    // spread away from the middle.
    const Vec3 euler{s.euler.x, 0, s.euler.z * side};
    const Vec3 dir = eng::quatFromEuler(euler) * eng::kUp;
    const Vec3 center = at + dir * (s.length * 0.5f);
    out.push_back({m::cylinder({.radius = s.r0, .topRadius = s.r1, .height = s.length, .segments = 6}),
                   m::trs(center, euler), shade(color, i % 2 ? 0.9f : 1.0f)});
    // The cylinder is placed by its centre, half a length along, while the chain advances by the
    // full length. The first segment is centred 0.06 from the start and the second begins at 0.12.
    at += dir * s.length;
    ++i;
  }
}

}  // namespace

// Appends the features to a head part list still to be merged, mirroring each about x = 0. The
// brows use the coat marker, so the caller must run paintCoat on the merged mesh or they stay
// white. `mouthY` is tested for presence, not value: no value means no mouth, while 0 would still
// draw one.
void goatFace(std::vector<m::Part>& out, const GoatCoat& c, Vec3 eye, Vec3 nose, std::optional<float> mouthY) {
  const Color amber = rgb(230, 176, 60), pupil = rgb(24, 20, 20), glint = rgb(252, 252, 246);
  // Half darkened coat and half dull pink, so nostrils and mouth suit every coat without a colour
  // of their own in the table.
  const Color nostril = mix(shade(c.base, 0.45f), rgb(120, 80, 80), 0.5f);
  const float r = 0.038f;
  for (float s : {-1.0f, 1.0f}) {
    // Eyes set forward on the sides, looking out and ahead, with a goat's sideways slit.
    const Vec3 at{s * eye.x, eye.y, eye.z};
    // Has to be of unit length, since it is multiplied by the eye's radius to find points on the
    // eyeball. The yaw that follows from it is about 33 degrees outwards, and it turns the flat
    // pupil and glint to face the same way.
    const Vec3 look = glm::normalize(Vec3(s * 0.55f, 0.05f, 0.84f));
    const float yaw = glm::degrees(std::atan2(look.x, look.z));
    out.push_back({m::sphere({.radius = r, .segments = 8, .rings = 6}), m::trs(at), amber});
    // The slit is sunk into the eyeball with its front just clear: 0.93 * 0.038 = 0.0353 to its
    // centre plus half its 0.01 depth gives 0.0403, against a radius of 0.038. A smaller factor
    // would bury it in the sphere.
    out.push_back({m::box({.size = {0.04f, 0.017f, 0.01f}}), m::trs(at + look * (r * 0.93f), {0, yaw, 0}), pupil});
    out.push_back({m::box({.size = {0.011f, 0.011f, 0.008f}}),
                   m::trs(at + look * (r * 0.9f) + Vec3(s * 0.004f, 0.018f, 0), {0, yaw, 0}), glint});
    out.push_back({m::box({.size = {0.066f, 0.02f, 0.05f}}),
                   m::trs(at + Vec3(s * 0.01f, 0.047f, -0.012f), {0, yaw, -s * 16}), kCoat});
    out.push_back(
        {m::box({.size = {0.022f, 0.012f, 0.008f}}), m::trs({s * 0.034f, nose.y, nose.z}, {20, s * 18, 0}), nostril});
  }
  if (mouthY)
    out.push_back(
        {m::box({.size = {0.07f, 0.007f, 0.01f}}), m::trs({0, *mouthY, nose.z - 0.022f}, {20, 0, 0}), nostril});
}

namespace {

// Builds every part mesh with its own pivot at the origin, the point the clips turn it about. The
// resting parts have no rotation, so their model-space origins are plain sums of the rest offsets.
// The head's later 1.2 scale is not counted here, so coat thresholds on the head refer to its
// unscaled size.
GoatMeshes makeGoatMeshes(const GoatCoat& c) {
  GoatMeshes g;
  const Vec3 torsoAt = kTorso, neckAt = kTorso + kNeck, headAt = neckAt + kHead;
  // The first sphere is scaled and then turned 90 degrees about x, so its 0.92 runs along the
  // body: the barrel is 0.92 long, 0.41 wide and 0.39 high. Death relies on the half width of
  // 0.205 when it lays the goat on its side.
  g.torso = coatMesh(
      {
          // A barrel of a body: a long ellipsoid (its rings across the length), a fuller chest, a round rump.
          {m::sphere({.radius = 0.5f, .segments = 12, .rings = 9}),
           m::trs({0, 0, 0}, {90, 0, 0}, {0.41f, 0.92f, 0.39f}), kCoat},
          {m::sphere({.radius = 0.2f, .segments = 10, .rings = 7}),
           m::trs({0, -0.015f, 0.2f}, {}, {1.05f, 1.02f, 1.0f}), kCoat},
          {m::sphere({.radius = 0.2f, .segments = 10, .rings = 7}),
           m::trs({0, 0.015f, -0.22f}, {}, {1.05f, 1.0f, 1.0f}), kCoat},
      },
      "goatTorso", c, torsoAt);
  // The ball around the pivot sits inside the chest and keeps the base of the neck filled while
  // the neck bends.
  g.neck = coatMesh(
      {
          {m::cylinder({.radius = 0.11f, .topRadius = 0.09f, .height = 0.36f, .segments = 9}),
           m::trs({0, 0.15f, 0.05f}, {22, 0, 0}), kCoat},
          {m::sphere({.radius = 0.13f, .segments = 9, .rings = 6}), m::trs({0, 0.0f, -0.01f}, {}, {1, 0.85f, 1.1f}),
           kCoat},
      },
      "goatNeck", c, neckAt);

  std::vector<m::Part> head = {
      {m::roundedBox({.size = {0.23f, 0.23f, 0.25f}, .radius = 0.08f, .segments = 2}), m::trs({0, 0.04f, 0}), kCoat},
      {m::roundedBox({.size = {0.17f, 0.14f, 0.22f}, .radius = 0.06f, .segments = 2}),
       m::trs({0, -0.04f, 0.16f}, {20, 0, 0}), kCoat},
      {m::cone({.radius = 0.042f, .height = 0.13f, .segments = 6}), m::trs({0, -0.17f, 0.16f}, {165, 0, 0}), c.beard},
  };
  // These points are matched to the boxes above. The nostrils lie at the muzzle's front, 0.16 +
  // 0.11 = 0.27, and an eye reaches 0.088 + 0.038 = 0.126 sideways, just beyond the skull's half
  // width of 0.115. Resizing a box means moving them too.
  goatFace(head, c, {0.088f, 0.07f, 0.092f}, {0, -0.05f, 0.272f}, -0.121f);
  {
    // The same steps as coatMesh, written out because goatFace extends a vector and coatMesh
    // accepts only an initializer list. Keep the order and the UV scale equal to those there, or
    // the head's coat will differ from the body's.
    eng::MeshPtr mesh = eng::meshes::merge(head, "goatHead");
    flatten(*mesh);
    paintCoat(*mesh, [&](Vec3 p, Vec3 n) { return coatAt(c, p + headAt, n); });
    projectUvs(*mesh, 2.5f);
    g.head = mesh;
  }

  const Color innerEar = rgb(232, 172, 162);
  for (int side = 0; side < 2; ++side) {
    const float s = side ? 1.0f : -1.0f;
    // A pointer to member selects the field to fill, so one body serves both ears. Each ellipsoid
    // reaches from about the pivot outwards (centre 0.075, half length 0.08), so turning the part
    // flaps the ear from its root. The ears are painted at their own places and may get different
    // patches.
    g.*(side ? &GoatMeshes::earR : &GoatMeshes::earL) = coatMesh(
        {
            {m::sphere({.radius = 0.5f, .segments = 8, .rings = 4, .flat = true}),
             m::trs({s * 0.075f, -0.01f, 0}, {0, 0, -s * 22}, {0.16f, 0.035f, 0.075f}), kCoat},
            {m::sphere({.radius = 0.5f, .segments = 8, .rings = 4, .flat = true}),
             m::trs({s * 0.078f, -0.022f, 0.004f}, {0, 0, -s * 22}, {0.12f, 0.02f, 0.05f}), innerEar},
        },
        side ? "goatEarR" : "goatEarL", c, headAt + kEar[side]);
  }

  // Horn colours are set outright and none is the coat marker, so painting and UVs are left out;
  // buildGoatParts draws them with the painted material instead of the coat's.
  std::vector<m::Part> horns;
  for (float s : {-1.0f, 1.0f}) hornChain(horns, {s * 0.055f, 0.14f, -0.01f}, s, c.horn);
  g.horns = eng::meshes::merge(horns, "goatHorns");
  flatten(*g.horns);

  // One mesh serves both front legs. It is painted as if on the left, so the right leg shows the
  // same patches, unmirrored. The same holds for the back pair below.
  g.legFront = coatMesh(
      {
          {m::cylinder({.radius = 0.058f, .topRadius = 0.064f, .height = 0.26f, .segments = 7}), m::trs({0, -0.10f, 0}),
           kCoat},
          {m::sphere({.radius = 0.046f, .segments = 7, .rings = 4}), m::trs({0, -0.25f, 0.004f}), kCoat},
          {m::cylinder({.radius = 0.036f, .topRadius = 0.043f, .height = 0.2f, .segments = 7}), m::trs({0, -0.35f, 0}),
           kCoat},
          {m::cylinder({.radius = 0.046f, .topRadius = 0.04f, .height = 0.07f, .segments = 7}),
           m::trs({0, -0.485f, 0.008f}), c.hoof},
      },
      "goatLegFront", c, kTorso + kLeg[0]);
  g.legBack = coatMesh(
      {
          {m::sphere({.radius = 0.105f, .segments = 8, .rings = 5}),
           m::trs({0, -0.02f, -0.01f}, {}, {0.75f, 1.2f, 1.0f}), kCoat},
          {m::cylinder({.radius = 0.058f, .topRadius = 0.07f, .height = 0.24f, .segments = 7}),
           m::trs({0, -0.13f, -0.015f}, {-8, 0, 0}), kCoat},
          {m::sphere({.radius = 0.043f, .segments = 7, .rings = 4}), m::trs({0, -0.26f, -0.03f}), kCoat},
          {m::cylinder({.radius = 0.035f, .topRadius = 0.041f, .height = 0.21f, .segments = 7}),
           m::trs({0, -0.36f, -0.015f}), kCoat},
          {m::cylinder({.radius = 0.046f, .topRadius = 0.04f, .height = 0.07f, .segments = 7}), m::trs({0, -0.485f, 0}),
           c.hoof},
      },
      "goatLegBack", c, kTorso + kLeg[2]);
  g.tail = coatMesh(
      {
          {m::cone({.radius = 0.045f, .height = 0.15f, .segments = 6}), m::trs({0, 0.065f, -0.025f}, {-35, 0, 0}),
           c.beard},
          {m::sphere({.radius = 0.045f, .segments = 6, .rings = 4}), m::trs({0, 0.01f, 0}), kCoat},
      },
      "goatTail", c, kTorso + kTail);
  return g;
}

struct Accessories {
  eng::MeshPtr hat, specs, tie;
};

// Built on the first call and shared by all goats. The specs are modelled in the head's space and
// sit at its origin, while hat and tie are modelled about their own origins and are placed by
// buildGoatParts.
const Accessories& accessories() {
  static const Accessories a = [] {
    Accessories r;
    const Color felt = rgb(54, 50, 64), band = rgb(206, 52, 52);
    r.hat = faceted(
        {{m::cylinder({.radius = 0.115f, .height = 0.014f, .segments = 12}), eng::Mat4(1), felt},
         {m::cylinder({.radius = 0.072f, .topRadius = 0.066f, .height = 0.12f, .segments = 10}), m::trs({0, 0.067f, 0}),
          felt},
         {m::cylinder({.radius = 0.075f, .height = 0.026f, .segments = 10}), m::trs({0, 0.022f, 0}), band},
         {m::box({.size = {0.012f, 0.07f, 0.03f}}), m::trs({0.075f, 0.06f, 0}, {0, 0, -20}), rgb(240, 200, 70)}},
        "goatHat");
    const Color frame = rgb(28, 28, 34), lens = rgb(176, 214, 232);
    std::vector<m::Part> specs;
    // Round lenses just before the eyes, the arms back to the ears.
    for (float s : {-1.0f, 1.0f}) {
      const float yaw = s * 30.0f;
      specs.push_back({m::cylinder({.radius = 0.046f, .height = 0.012f, .segments = 10}),
                       m::trs({s * 0.09f, 0.072f, 0.128f}, {90, yaw, 0}), frame});
      // The frame is a solid disc, not a ring, so the lens must stand out in front of it. Being
      // thicker and set slightly forward, it clears the frame by about 3 mm, and its smaller
      // radius leaves a 9 mm rim showing.
      specs.push_back({m::cylinder({.radius = 0.037f, .height = 0.014f, .segments = 10}),
                       m::trs({s * 0.091f, 0.072f, 0.13f}, {90, yaw, 0}), lens});
      specs.push_back(
          {m::box({.size = {0.012f, 0.012f, 0.15f}}), m::trs({s * 0.128f, 0.08f, 0.05f}, {0, s * -4, 0}), frame});
    }
    specs.push_back({m::box({.size = {0.08f, 0.012f, 0.012f}}), m::trs({0, 0.085f, 0.15f}), frame});
    r.specs = eng::meshes::merge(specs, "goatSpecs");
    flatten(*r.specs);
    const Color red = rgb(204, 40, 52);
    // Two four-sided cones lie on their sides with their tips towards the knot, forming a bow.
    r.tie = faceted(
        {{m::cone({.radius = 0.045f, .height = 0.075f, .segments = 4}), m::trs({-0.04f, 0, 0}, {0, 0, -90}), red},
         {m::cone({.radius = 0.045f, .height = 0.075f, .segments = 4}), m::trs({0.04f, 0, 0}, {0, 0, 90}), red},
         {m::sphere({.radius = 0.024f, .segments = 6, .rings = 4}), m::trs({0, 0, 0.006f}), shade(red, 0.8f)}},
        "goatTie");
    return r;
  }();
  return a;
}

// ---------------------------------------------------------------------------------------------
// Clips.

using ClipPtr = std::shared_ptr<eng::AnimationClip>;

ClipPtr makeClip(const char* name, float length, eng::WrapMode wrap = eng::WrapMode::Loop) {
  return eng::AnimationClip::make(name, {.length = length, .wrap = wrap});
}

// `phases` follows the order of kLegNames. The legs swing about x, fore and aft, and `center` is
// the pose they swing around.
void legs(eng::AnimationClip& c, float amplitude, const float phases[4], Vec3 center = Vec3(0), float period = 0) {
  for (int i = 0; i < 4; ++i)
    c.swing(kLegNames[i], {.amplitude = {amplitude, 0, 0}, .center = center, .period = period, .phase = phases[i]});
}

void tailWag(eng::AnimationClip& c, float degrees, float period, Vec3 center = Vec3(0)) {
  c.swing("Tail", {.amplitude = {0, degrees, 0}, .center = center, .period = period});
}

// Ear flick: up (and back to rest) at time t.
void earFlick(eng::AnimationClip& c, int side, float t) {
  // Adds five keys in rising time: for t = 1.5 in a 2.4 s clip they fall at 0, 1.44, 1.5, 1.62 and
  // 2.4. To keep that order, t must be above 0.06 and at least 0.12 before the clip's end. The
  // ears point opposite ways, so lifting them takes opposite signs.
  const char* path = side ? "EarR" : "EarL";
  const float up = side ? 30.0f : -30.0f;
  c.euler(path, 0, {0, 0, 0});
  c.euler(path, std::max(0.0f, t - 0.06f), {0, 0, 0});
  c.euler(path, t, {0, 0, up});
  c.euler(path, t + 0.12f, {0, 0, 0});
  c.euler(path, c.length(), {0, 0, 0});
}

// Creates each clip and files it under its own name, so a second clip of the same name would
// replace the first. Looping clips start and end their explicit keys on the same pose; otherwise
// the goat would jump at each wrap.
std::map<std::string, eng::AnimationClipPtr> buildClips() {
  std::map<std::string, eng::AnimationClipPtr> out;
  auto add = [&](const ClipPtr& c) { out[c->name()] = c; };
  const float walkPhase[4] = {0, 0.5f, 0.5f, 0};      // diagonal pairs
  const float runPhase[4] = {0, 0.08f, 0.5f, 0.58f};  // gallop: fronts, then backs

  {
    auto c = makeClip("Idle1", 2.4f);  // breathing, a tail wag, an ear flick
    // Position keys replace the part's local position instead of adding to it, so they are built
    // on kTorso. Keying the bare offset would drop the body to the model's origin.
    bob(*c, "Torso", kTorso, {0, 0.006f, 0}, 2.4f);
    c->swing("Neck", {.amplitude = {3, 0, 0}, .period = 2.4f});
    c->swing("Head", {.amplitude = {0, 0, 2}, .period = 1.2f});
    tailWag(*c, 22, 0.4f);
    earFlick(*c, 0, 1.5f);
    earFlick(*c, 1, 0.6f);
    add(c);
  }
  {
    auto c = makeClip("Idle2", 3.0f);  // looks left and right
    c->eulers("Neck", {{0, {0, 0, 0}},
                       {0.6f, {-4, 28, 0}},
                       {1.3f, {-4, 28, 0}},
                       {1.9f, {-4, -28, 0}},
                       {2.5f, {-4, -28, 0}},
                       {3.0f, {0, 0, 0}}});
    c->eulers("Head", {{0, {0, 0, 0}},
                       {0.6f, {0, 8, 6}},
                       {1.3f, {0, 8, 6}},
                       {1.9f, {0, -8, -6}},
                       {2.5f, {0, -8, -6}},
                       {3.0f, {0, 0, 0}}});
    tailWag(*c, 14, 0.75f);
    add(c);
  }
  {
    auto c = makeClip("Idle3", 2.2f);  // a shake of the head, ears flapping
    c->eulers("Head", {{0, {0, 0, 0}},
                       {0.5f, {0, 0, 0}},
                       {0.6f, {0, 0, 16}},
                       {0.7f, {0, 0, -16}},
                       {0.8f, {0, 0, 13}},
                       {0.9f, {0, 0, -10}},
                       {1.0f, {0, 0, 5}},
                       {1.1f, {0, 0, 0}},
                       {2.2f, {0, 0, 0}}});
    // The ears repeat the head's shake 0.05 s later, as if dragged along. Their signs are opposite
    // so that both rise and fall together.
    c->eulers("EarL", {{0, {0, 0, 0}},
                       {0.55f, {0, 0, 0}},
                       {0.65f, {0, 0, -35}},
                       {0.75f, {0, 0, 20}},
                       {0.85f, {0, 0, -30}},
                       {0.95f, {0, 0, 15}},
                       {1.1f, {0, 0, 0}},
                       {2.2f, {0, 0, 0}}});
    c->eulers("EarR", {{0, {0, 0, 0}},
                       {0.55f, {0, 0, 0}},
                       {0.65f, {0, 0, 35}},
                       {0.75f, {0, 0, -20}},
                       {0.85f, {0, 0, 30}},
                       {0.95f, {0, 0, -15}},
                       {1.1f, {0, 0, 0}},
                       {2.2f, {0, 0, 0}}});
    c->eulers("Torso", {{0, {0, 0, 0}},
                        {0.6f, {0, 0, 0}},
                        {0.7f, {0, 0, 3}},
                        {0.8f, {0, 0, -3}},
                        {0.95f, {0, 0, 0}},
                        {2.2f, {0, 0, 0}}});
    tailWag(*c, 18, 0.3f);
    add(c);
  }
  {
    auto c = makeClip("IdleEat", 3.0f);  // head down to graze, chewing
    c->eulers("Neck", {{0, {0, 0, 0}}, {0.6f, {62, 0, 0}}, {2.4f, {62, 0, 0}}, {3.0f, {0, 0, 0}}});
    c->eulers("Head", {{0, {0, 0, 0}},
                       {0.6f, {24, 0, 0}},
                       {0.8f, {18, 0, 0}},
                       {1.0f, {26, 0, 0}},
                       {1.2f, {18, 0, 0}},
                       {1.4f, {26, 0, 0}},
                       {1.6f, {18, 0, 0}},
                       {1.8f, {26, 0, 0}},
                       {2.0f, {18, 0, 0}},
                       {2.2f, {26, 0, 0}},
                       {2.4f, {24, 0, 0}},
                       {3.0f, {0, 0, 0}}});
    c->eulers("Torso", {{0, {0, 0, 0}}, {0.6f, {6, 0, 0}}, {2.4f, {6, 0, 0}}, {3.0f, {0, 0, 0}}});
    // The legs hang from the torso, which tips forward by 6 degrees here; turning them back by 6
    // keeps the front legs upright while the goat grazes.
    c->eulers("LegFL", {{0, {0, 0, 0}}, {0.6f, {-6, 0, 4}}, {2.4f, {-6, 0, 4}}, {3.0f, {0, 0, 0}}});
    c->eulers("LegFR", {{0, {0, 0, 0}}, {0.6f, {-6, 0, -4}}, {2.4f, {-6, 0, -4}}, {3.0f, {0, 0, 0}}});
    tailWag(*c, 20, 0.5f);
    add(c);
  }
  {
    auto c = makeClip("Attack1", 0.6f, eng::WrapMode::Once);  // head down, lunge
    c->eulers("Neck", {{0, {0, 0, 0}}, {0.12f, {48, 0, 0}}, {0.3f, {48, 0, 0}}, {0.6f, {0, 0, 0}}});
    c->eulers("Head", {{0, {0, 0, 0}}, {0.12f, {32, 0, 0}}, {0.3f, {32, 0, 0}}, {0.6f, {0, 0, 0}}});
    c->positions(
        "Torso",
        {{0, kTorso}, {0.12f, kTorso + Vec3(0, -0.03f, 0.1f)}, {0.3f, kTorso + Vec3(0, -0.03f, 0.1f)}, {0.6f, kTorso}});
    c->eulers("Torso", {{0, {0, 0, 0}}, {0.12f, {8, 0, 0}}, {0.3f, {8, 0, 0}}, {0.6f, {0, 0, 0}}});
    for (const char* leg : {"LegBL", "LegBR"})
      c->eulers(leg, {{0, {0, 0, 0}}, {0.12f, {28, 0, 0}}, {0.3f, {28, 0, 0}}, {0.6f, {0, 0, 0}}});
    for (const char* leg : {"LegFL", "LegFR"})
      c->eulers(leg, {{0, {0, 0, 0}}, {0.12f, {-14, 0, 0}}, {0.3f, {-14, 0, 0}}, {0.6f, {0, 0, 0}}});
    c->eulers("EarL", {{0, {0, 0, 0}}, {0.12f, {0, -35, 0}}, {0.6f, {0, 0, 0}}});
    c->eulers("EarR", {{0, {0, 0, 0}}, {0.12f, {0, 35, 0}}, {0.6f, {0, 0, 0}}});
    add(c);
  }
  {
    auto c = makeClip("Attack2", 0.9f, eng::WrapMode::Once);  // rears up, slams down
    c->eulers("Torso",
              {{0, {0, 0, 0}}, {0.3f, {-32, 0, 0}}, {0.45f, {-32, 0, 0}}, {0.6f, {12, 0, 0}}, {0.9f, {0, 0, 0}}});
    // Pitching the torso by -32 degrees would by itself lower the hips by about 0.13 and carry
    // them 0.09 forward. Moving it 0.1 up and 0.12 back cancels most of that, and the hind legs'
    // +30 nearly undoes the pitch, so the goat rears on hooves that stay near their place.
    c->positions("Torso", {{0, kTorso},
                           {0.3f, kTorso + Vec3(0, 0.1f, -0.12f)},
                           {0.45f, kTorso + Vec3(0, 0.1f, -0.12f)},
                           {0.6f, kTorso + Vec3(0, -0.03f, 0.06f)},
                           {0.9f, kTorso}});
    for (const char* leg : {"LegFL", "LegFR"})
      c->eulers(leg, {{0, {0, 0, 0}}, {0.3f, {-55, 0, 0}}, {0.45f, {-50, 0, 0}}, {0.6f, {0, 0, 0}}, {0.9f, {0, 0, 0}}});
    for (const char* leg : {"LegBL", "LegBR"})
      c->eulers(leg, {{0, {0, 0, 0}}, {0.3f, {30, 0, 0}}, {0.45f, {30, 0, 0}}, {0.6f, {-8, 0, 0}}, {0.9f, {0, 0, 0}}});
    c->eulers("Neck", {{0, {0, 0, 0}}, {0.3f, {10, 0, 0}}, {0.45f, {20, 0, 0}}, {0.6f, {50, 0, 0}}, {0.9f, {0, 0, 0}}});
    add(c);
  }
  {
    auto c = makeClip("ButtHitting", 0.8f);  // repeated butts
    c->swing("Neck", {.amplitude = {22, 0, 0}, .center = {28, 0, 0}, .period = 0.4f});
    c->swing("Head", {.amplitude = {12, 0, 0}, .center = {18, 0, 0}, .period = 0.4f, .phase = 0.1f});
    bob(*c, "Torso", kTorso + Vec3(0, -0.02f, 0.03f), {0, 0, 0.05f}, 0.4f);
    add(c);
  }
  {
    // Falls over on its left side, stiff legs out: turns about the left hooves, lifted onto its flank.
    auto c = makeClip("Death", 1.0f, eng::WrapMode::ClampForever);
    auto fall = [](float deg) {
      const float r = glm::radians(deg);
      // Gives the model's position for a roll of `deg`, keeping the left hooves at x = -0.12 as
      // the pivot. The extra lift grows to 0.1 at 90 degrees, where the result is (-0.12, 0.22):
      // the flank, 0.205 from the centre line, then lies about 0.015 above the ground.
      return Vec3(-0.12f + 0.12f * std::cos(r), 0.12f * std::sin(r) + 0.1f * deg / 90.0f, 0);
    };
    c->eulers("Model", {{0, {0, 0, 0}},
                        {0.15f, {0, 0, -6}},
                        {0.4f, {0, 0, 30}},
                        {0.55f, {0, 0, 60}},
                        {0.7f, {0, 0, 90}},
                        {0.8f, {0, 0, 84}},
                        {0.9f, {0, 0, 90}}});
    // Key times match the roll keys above, and each position is computed from the roll at that
    // moment. Changing one track without the other makes the hooves slide or the body sink. The
    // dip to 84 and back is a small bounce on landing.
    c->positions("Model", {{0, Vec3(0)},
                           {0.15f, Vec3(0)},
                           {0.4f, fall(30)},
                           {0.55f, fall(60)},
                           {0.7f, fall(90)},
                           {0.8f, fall(84)},
                           {0.9f, fall(90)}});
    for (int i = 0; i < 4; ++i) {
      const float splay = i < 2 ? -18.0f : 18.0f;
      c->eulers(kLegNames[i], {{0, {0, 0, 0}}, {0.3f, {splay * 0.3f, 0, 0}}, {0.7f, {splay, 0, 0}}});
    }
    c->eulers("Neck", {{0, {0, 0, 0}}, {0.7f, {0, 0, 0}}, {0.85f, {-10, 0, -30}}});
    c->eulers("Head", {{0, {0, 0, 0}}, {0.7f, {0, 0, 0}}, {0.85f, {0, 0, -20}}});
    c->eulers("Tail", {{0, {0, 0, 0}}, {0.7f, {40, 0, 0}}});
    add(c);
  }
  {
    auto c = makeClip("Walk", 0.8f);
    legs(*c, 24, walkPhase);
    // The body rises twice per 0.8 s stride, once for each diagonal pair of legs. Whole periods
    // must fit into the clip for the loop to close.
    bob(*c, "Torso", kTorso, {0, 0.012f, 0}, 0.4f, 0.25f);
    c->swing("Neck", {.amplitude = {5, 0, 0}, .period = 0.4f});
    c->swing("Head", {.amplitude = {0, 0, 3}, .period = 0.8f});
    tailWag(*c, 12, 0.8f);
    add(c);
  }
  {
    auto c = makeClip("WalkBack", 0.8f);
    legs(*c, -18, walkPhase);
    bob(*c, "Torso", kTorso, {0, 0.01f, 0}, 0.4f, 0.25f);
    c->swing("Neck", {.amplitude = {3, 0, 0}, .center = {-10, 0, 0}, .period = 0.4f});
    tailWag(*c, 10, 0.8f);
    add(c);
  }
  {
    auto c = makeClip("Run", 0.45f);
    legs(*c, 40, runPhase);
    bob(*c, "Torso", kTorso, {0, 0.035f, 0}, 0.45f, 0.1f);
    c->swing("Torso", {.amplitude = {6, 0, 0}, .period = 0.45f, .phase = 0.25f});
    c->swing("Neck", {.amplitude = {6, 0, 0}, .center = {14, 0, 0}, .period = 0.45f, .phase = 0.5f});
    // Opposite yaw on the two ears sweeps both of them backwards.
    c->swing("EarL", {.amplitude = {0, 0, 6}, .center = {0, -40, 0}, .period = 0.45f});
    c->swing("EarR", {.amplitude = {0, 0, 6}, .center = {0, 40, 0}, .period = 0.45f});
    tailWag(*c, 20, 0.225f, {-30, 0, 0});
    add(c);
  }
  {
    auto c = makeClip("Roar", 1.6f);  // head up, a bleat with a shake
    c->eulers("Neck", {{0, {0, 0, 0}}, {0.3f, {-30, 0, 0}}, {1.2f, {-30, 0, 0}}, {1.6f, {0, 0, 0}}});
    c->eulers("Head", {{0, {0, 0, 0}},
                       {0.3f, {-26, 0, 0}},
                       {0.5f, {-26, 0, 7}},
                       {0.7f, {-26, 0, -7}},
                       {0.9f, {-26, 0, 7}},
                       {1.1f, {-26, 0, -4}},
                       {1.2f, {-26, 0, 0}},
                       {1.6f, {0, 0, 0}}});
    c->eulers("EarL", {{0, {0, 0, 0}}, {0.3f, {0, -40, 10}}, {1.2f, {0, -40, 10}}, {1.6f, {0, 0, 0}}});
    c->eulers("EarR", {{0, {0, 0, 0}}, {0.3f, {0, 40, -10}}, {1.2f, {0, 40, -10}}, {1.6f, {0, 0, 0}}});
    c->positions("Torso", {{0, kTorso},
                           {0.3f, kTorso + Vec3(0, 0.025f, -0.02f)},
                           {1.2f, kTorso + Vec3(0, 0.025f, -0.02f)},
                           {1.6f, kTorso}});
    tailWag(*c, 25, 0.2f);
    add(c);
  }
  {
    auto c = makeClip("Surprised", 1.4f, eng::WrapMode::Once);  // a startled hop, ears up
    c->positions("Torso", {{0, kTorso},
                           {0.1f, kTorso + Vec3(0, 0.07f, -0.05f)},
                           {0.25f, kTorso + Vec3(0, 0.015f, -0.05f)},
                           {1.1f, kTorso + Vec3(0, 0.015f, -0.05f)},
                           {1.4f, kTorso}});
    c->eulers("Neck", {{0, {0, 0, 0}}, {0.1f, {-24, 0, 0}}, {1.0f, {-20, 0, 0}}, {1.4f, {0, 0, 0}}});
    c->eulers("Head",
              {{0, {0, 0, 0}}, {0.1f, {-10, 0, 0}}, {0.6f, {-10, 0, 8}}, {1.0f, {-10, 0, 8}}, {1.4f, {0, 0, 0}}});
    c->eulers("EarL", {{0, {0, 0, 0}}, {0.1f, {0, 0, -38}}, {1.0f, {0, 0, -34}}, {1.4f, {0, 0, 0}}});
    c->eulers("EarR", {{0, {0, 0, 0}}, {0.1f, {0, 0, 38}}, {1.0f, {0, 0, 34}}, {1.4f, {0, 0, 0}}});
    for (int i = 0; i < 4; ++i) {
      const Vec3 splay{i < 2 ? -10.0f : 10.0f, 0, (i % 2 ? -6.0f : 6.0f)};
      c->eulers(kLegNames[i], {{0, {0, 0, 0}}, {0.1f, splay}, {1.1f, splay}, {1.4f, {0, 0, 0}}});
    }
    c->eulers("Tail", {{0, {0, 0, 0}}, {0.1f, {-50, 0, 0}}, {1.1f, {-50, 0, 0}}, {1.4f, {0, 0, 0}}});
    add(c);
  }
  {
    auto c = makeClip("Jump", 0.6f, eng::WrapMode::Once);  // front legs reach, back legs kick
    for (const char* leg : {"LegFL", "LegFR"})
      c->eulers(leg, {{0, {0, 0, 0}}, {0.1f, {-52, 0, 0}}, {0.4f, {-40, 0, 0}}, {0.6f, {0, 0, 0}}});
    for (const char* leg : {"LegBL", "LegBR"})
      c->eulers(leg, {{0, {0, 0, 0}}, {0.1f, {42, 0, 0}}, {0.4f, {30, 0, 0}}, {0.6f, {0, 0, 0}}});
    c->eulers("Torso", {{0, {0, 0, 0}}, {0.1f, {-12, 0, 0}}, {0.35f, {6, 0, 0}}, {0.6f, {0, 0, 0}}});
    c->eulers("Neck", {{0, {0, 0, 0}}, {0.1f, {-8, 0, 0}}, {0.35f, {10, 0, 0}}, {0.6f, {0, 0, 0}}});
    c->eulers("Tail", {{0, {0, 0, 0}}, {0.1f, {-45, 0, 0}}, {0.6f, {0, 0, 0}}});
    add(c);
  }
  for (int side = 0; side < 2; ++side) {
    auto c = makeClip(side ? "TurnRight" : "TurnLeft", 0.8f);  // small steps, looking into the turn
    const float s = side ? 1.0f : -1.0f;
    legs(*c, 12, walkPhase);
    // Two equal keys hold the turned neck for the whole loop while the legs keep stepping; right
    // is positive yaw.
    c->eulers("Neck", {{0, {0, 18 * s, 0}}, {0.8f, {0, 18 * s, 0}}});
    c->eulers("Head", {{0, {0, 8 * s, 4 * s}}, {0.8f, {0, 8 * s, 4 * s}}});
    tailWag(*c, 15, 0.4f);
    add(c);
  }
  {
    auto c = makeClip("Stand", 2.0f);  // standing square, breathing
    bob(*c, "Torso", kTorso, {0, 0.005f, 0}, 2.0f);
    c->swing("Neck", {.amplitude = {2, 0, 0}, .center = {-4, 0, 0}, .period = 2.0f});
    tailWag(*c, 8, 1.0f);
    add(c);
  }
  {
    // Seated on the haunches, chest up, front legs on the wheel.
    auto c = makeClip("CarDriving", 1.2f);
    // The torso's lean is inherited by neck and legs, so their angles are written relative to it.
    // The neck gets 35 - 10 = 25, a net -10 that keeps it nearly upright. The hind legs get 35 -
    // 95 = -60, a net -95 that stretches them straight ahead. Changing `pitch` leaves both net
    // angles alone, but not the front legs, which reach -35 - 75 = -110.
    const float pitch = -35.0f;
    const Vec3 seat = kTorso + Vec3(0, -0.16f, 0.04f);
    bob(*c, "Torso", seat, {0, 0.012f, 0}, 0.6f);
    c->swing("Torso", {.amplitude = {0, 0, 3}, .center = {pitch, 0, 0}, .period = 1.2f});
    const float front = -75.0f;
    c->swing("LegFL", {.amplitude = {4, 6, 0}, .center = {front, 0, 8}, .period = 1.2f});
    c->swing("LegFR", {.amplitude = {4, 6, 0}, .center = {front, 0, -8}, .period = 1.2f});
    c->swing("LegBL", {.amplitude = {2, 0, 0}, .center = {-pitch - 95, 0, 6}, .period = 1.2f});
    c->swing("LegBR", {.amplitude = {2, 0, 0}, .center = {-pitch - 95, 0, -6}, .period = 1.2f});
    c->eulers("Neck", {{0, {-pitch - 10, 0, 0}}, {1.2f, {-pitch - 10, 0, 0}}});
    c->swing("Head", {.amplitude = {0, 6, 0}, .center = {12, 0, 0}, .period = 2.4f});
    c->eulers("Tail", {{0, {30, 0, 0}}, {1.2f, {30, 0, 0}}});
    add(c);
  }
  {
    // Astride the bike's seat (the goat's root is the seat's top): the rump on the seat, chest up,
    // the hind legs down either side of the tank to the foot rests, the front hooves on the grips.
    // Each leg is one rigid piece, so the legs splay outwards to clear the tank and the seat.
    auto c = makeClip("BikeDriving", 1.2f);
    // Only the neck compensates for this lean, ending at a net -10 as in the car. The leg angles
    // are fixed numbers, a net -50 in front and -30 behind, so a new `pitch` moves the hooves off
    // grips and foot rests unless they are adjusted as well.
    const float pitch = -40.0f;
    const Vec3 seat = kTorso + Vec3(0, -0.27f, 0.10f);
    bob(*c, "Torso", seat, {0, 0.01f, 0}, 0.6f);
    c->swing("Torso", {.amplitude = {0, 0, 2}, .center = {pitch, 0, 0}, .period = 1.2f});
    c->swing("LegFL", {.amplitude = {3, 0, 0}, .center = {-10, 0, -19}, .period = 1.2f});
    c->swing("LegFR", {.amplitude = {3, 0, 0}, .center = {-10, 0, 19}, .period = 1.2f});
    c->eulers("LegBL", {{0, {10, 0, -28}}, {1.2f, {10, 0, -28}}});
    c->eulers("LegBR", {{0, {10, 0, 28}}, {1.2f, {10, 0, 28}}});
    c->eulers("Neck", {{0, {-pitch - 10, 0, 0}}, {1.2f, {-pitch - 10, 0, 0}}});
    c->swing("Head", {.amplitude = {0, 6, 0}, .center = {12, 0, 0}, .period = 2.4f});
    c->eulers("Tail", {{0, {30, 0, 0}}, {1.2f, {30, 0, 0}}});
    add(c);
  }
  {
    auto c = makeClip("Scratch", 2.4f);  // a hind hoof up to scratch the neck
    // The leg beats between -70 and -80 degrees every 0.15 s while the neck bends round to the
    // same side to meet the hoof.
    c->eulers("LegBR", {{0, {0, 0, 0}},
                        {0.4f, {-70, 0, -25}},
                        {0.55f, {-80, 0, -25}},
                        {0.7f, {-70, 0, -25}},
                        {0.85f, {-80, 0, -25}},
                        {1.0f, {-70, 0, -25}},
                        {1.15f, {-80, 0, -25}},
                        {1.6f, {0, 0, 0}},
                        {2.4f, {0, 0, 0}}});
    c->eulers("Neck", {{0, {0, 0, 0}}, {0.4f, {10, 45, 0}}, {1.3f, {10, 45, 0}}, {1.8f, {0, 0, 0}}, {2.4f, {0, 0, 0}}});
    c->eulers("Head", {{0, {0, 0, 0}}, {0.4f, {0, 20, 18}}, {1.3f, {0, 20, 18}}, {1.8f, {0, 0, 0}}, {2.4f, {0, 0, 0}}});
    c->eulers("Torso", {{0, {0, 0, 0}}, {0.4f, {0, 0, 4}}, {1.3f, {0, 0, 4}}, {1.8f, {0, 0, 0}}, {2.4f, {0, 0, 0}}});
    tailWag(*c, 18, 0.3f);
    add(c);
  }
  {
    auto c = makeClip("LookAround", 3.2f);  // looks back over a shoulder, ears turning
    c->eulers("Neck",
              {{0, {0, 0, 0}}, {0.7f, {-12, -55, 0}}, {1.6f, {-12, -55, 0}}, {2.3f, {0, 0, 0}}, {3.2f, {0, 0, 0}}});
    c->eulers("Head",
              {{0, {0, 0, 0}}, {0.7f, {0, -20, -10}}, {1.6f, {0, -20, -10}}, {2.3f, {0, 0, 0}}, {3.2f, {0, 0, 0}}});
    earFlick(*c, 1, 2.6f);
    tailWag(*c, 12, 0.8f);
    add(c);
  }
  return out;
}

const std::map<std::string, eng::AnimationClipPtr>& clips() {
  static const std::map<std::string, eng::AnimationClipPtr> all = buildClips();
  return all;
}

}  // namespace

// Wraps any number into the table: 6 gives index 0 like 1, and 0 gives index 4. The added 5 is
// needed because % keeps the sign in C++, so (0 - 1) % 5 is -1.
const GoatCoat& goatCoat(int number) { return kCoats[((number - 1) % 5 + 5) % 5]; }

// Builds a coat's meshes the first time its number is asked for, with the same wrapping as
// goatCoat. The returned reference stays valid for the rest of the run, since a filled slot is
// never replaced. Filling a slot takes no lock, so calls belong on one thread.
const GoatMeshes& goatMeshes(int number) {
  static std::unique_ptr<GoatMeshes> cache[5];
  const int i = ((number - 1) % 5 + 5) % 5;
  if (!cache[i]) cache[i] = std::make_unique<GoatMeshes>(makeGoatMeshes(kCoats[i]));
  return *cache[i];
}

// An unknown name yields null rather than an error, so callers with names of their own must check
// the result.
eng::AnimationClipPtr goatClip(const std::string& name) {
  auto it = clips().find(name);
  return it == clips().end() ? nullptr : it->second;
}

// Scratch and LookAround are built but not listed here; they can be had through goatClip. Each
// name has to match a makeClip name exactly, or a null entry ends up in the list.
std::vector<eng::AnimationClipPtr> playerGoatClips() {
  std::vector<eng::AnimationClipPtr> out;
  for (const char* n :
       {"Idle1", "Idle2", "Idle3", "IdleEat", "Attack1", "Attack2", "ButtHitting", "Death", "Walk", "WalkBack", "Run",
        "Roar", "Surprised", "Jump", "TurnLeft", "TurnRight", "Stand", "CarDriving", "BikeDriving"})
    out.push_back(goatClip(n));
  return out;
}

// Assembles the hierarchy under `root` from the shared meshes. `coat` chooses the vertex colours
// and `coatMaterial` the surface drawn with them, so the same coat can be given another skin.
// Without accessories the hat, specs and tie are neither created nor assigned.
GoatParts buildGoatParts(eng::Engine& e, eng::GameObject& root, int coat, const eng::MaterialPtr& coatMaterial,
                         bool withAccessories) {
  const GoatMeshes& g = goatMeshes(coat);
  const eng::MaterialPtr& mat = coatMaterial;
  GoatParts p;
  // This extra level between root and body lets Death roll and shift the whole goat while the root
  // stays where the game put it.
  p.model = &part(e, "Model", root, Vec3(0));
  p.torso = &part(e, "Torso", *p.model, kTorso, g.torso, mat);
  p.neck = &part(e, "Neck", *p.torso, kNeck, g.neck, mat);
  p.head = &part(e, "Head", *p.neck, kHead, g.head, mat);
  // Ears, horns, hat and specs are children of the head and grow with it, offsets included. The
  // clips key only rotation on the head, so the scale survives animation.
  p.head->transform().setLocalScale(Vec3(1.2f));  // a big head reads as young and friendly
  part(e, "EarL", *p.head, kEar[0], g.earL, mat);
  part(e, "EarR", *p.head, kEar[1], g.earR, mat);
  part(e, "Horns", *p.head, Vec3(0), g.horns, paintedMaterial());
  for (int i = 0; i < 4; ++i)
    p.legs[i] = &part(e, kLegNames[i], *p.torso, kLeg[i], i < 2 ? g.legFront : g.legBack, mat);
  p.tail = &part(e, "Tail", *p.torso, kTail, g.tail, mat);
  if (withAccessories) {
    const Accessories& a = accessories();
    // Hat and specs follow the head, while the tie hangs from the torso and stays on the chest
    // when the neck bends. Nothing here hides them; that is left to the caller.
    p.hat = &part(e, "Hat", *p.head, {0, 0.17f, 0.04f}, a.hat, paintedMaterial(), {-8, 0, 7});
    p.specs = &part(e, "Specs", *p.head, Vec3(0), a.specs, paintedMaterial());
    p.tie = &part(e, "Tie", *p.torso, {0, 0.09f, 0.45f}, a.tie, paintedMaterial(), {-20, 0, 0});
  }
  return p;
}

}  // namespace content::characters
