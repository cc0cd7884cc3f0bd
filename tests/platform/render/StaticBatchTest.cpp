// Fewer draw calls without a change in what is seen: static scenery merged into cells (and pieces
// leaving their cell once they change), small meshes of one surface merged per frame, and casters,
// specks and far detail left out. All worked out without GL.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/StaticBatch.h"
#include "support/TestConfig.h"

using namespace eng;

namespace {

int cellTriangles(const StaticBatches& b) {
  size_t n = 0;
  for (const StaticCell& c : b.cells()) n += c.mesh ? c.mesh->triangleCount() : 0;
  return static_cast<int>(n);
}

// A camera at the origin looking along +Z over a root of scenery.
struct Scenery : ::testing::Test {
  Engine engine{quiet()};
  Camera* camera = nullptr;
  GameObject* root = nullptr;
  MeshPtr crate = meshes::box();
  MaterialPtr painted = makeMaterial({.name = "painted"});
  void SetUp() override {
    camera = &engine.createObject("cam").addComponent<Camera>();
    root = &engine.createObject("village");
  }
  MeshRenderer& place(Vec3 pos, MaterialPtr mat = nullptr, MeshPtr mesh = nullptr, GameObject* parent = nullptr) {
    GameObject& o = engine.createObject("piece", parent ? parent : root);
    o.transform().setPosition(pos);
    return o.addComponent<MeshRenderer>(mesh ? mesh : crate, mat ? mat : painted);
  }
  /// What a pass would draw seen from `from` along +Z (through `volume` when given: a light's box).
  DrawList build(const StaticBatches* cells, DrawPass pass = DrawPass::Main, CullRules cull = {}, Vec3 from = Vec3(0),
                 const Mat4* volume = nullptr) {
    DrawList list;
    const Mat4 vp =
        volume ? *volume
               : glm::perspectiveLH_NO(glm::radians(60.0f), 1.6f, 0.3f, 500.0f) * glm::translate(Mat4(1), -from);
    list.build(engine, Frustum::fromMatrix(vp), from, kForward, pass, true, 0xffffffffu,
               cells ? &cells->cells() : nullptr, cull);
    return list;
  }
};

}  // namespace

TEST_F(Scenery, MergedScenerySharesCellsPerLookAndDrawsAsBefore) {
  for (int i = 0; i < 6; ++i) place({i * 2.0f + 1, 0, 12});  // all in one cell
  // Another material that draws the same joins the same cell; a different colour does not.
  place({0, 2, 12}, makeMaterial({.name = "same look"}));
  place({2, 2, 12}, makeMaterial({.name = "red", .color = Color::rgb(200, 40, 40)}));
  place({4, 2, 12}, makeMaterial({.name = "glass", .transparent = true}));  // blended: stays on its own
  place({6, 2, 12}).setEnabled(false);                                      // not live: stays out
  const int before = build(nullptr).triangles();

  StaticBatches batches;
  EXPECT_EQ(batches.merge(*root, {}), 8);
  ASSERT_EQ(batches.cells().size(), 2u);
  EXPECT_EQ(cellTriangles(batches), 8 * 12);

  const DrawList list = build(&batches);
  ASSERT_EQ(list.batches().size(), 3u);  // two cells and the glass
  EXPECT_EQ(list.triangles(), before);
  // The cell's mesh is in world space: its box is the pieces' boxes together.
  Bounds expected;
  for (const MeshRenderer* r : MeshRenderer::all())
    if (r->merged() && r->material->name != "red") expected.add(r->worldBounds());
  const auto& cells = batches.cells();
  const StaticCell& big = cells[0].mesh->triangleCount() > cells[1].mesh->triangleCount() ? cells[0] : cells[1];
  EXPECT_NEAR(glm::distance(big.bounds.min, expected.min), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(big.bounds.max, expected.max), 0, 1e-4f);
}

TEST_F(Scenery, APieceThatChangesLeavesItsCellAndIsDrawnOnItsOwn) {
  const struct {
    const char* what;
    std::function<void(MeshRenderer&)> change;
    bool leaves;
  } cases[] = {
      {"moved",
       [](MeshRenderer& r) {
         r.transform().setPosition({1, 5, 12});
       },
       true},
      {"set to where it stood", [](MeshRenderer& r) { r.transform().setPosition(r.transform().position()); }, false},
      {"parent moved",
       [](MeshRenderer& r) {
         r.gameObject().parent()->transform().setPosition({0, 1, 0});
       },
       true},
      {"renderer disabled", [](MeshRenderer& r) { r.setEnabled(false); }, true},
      {"object deactivated", [](MeshRenderer& r) { r.gameObject().setActive(false); }, true},
      {"tinted", [](MeshRenderer& r) { r.color = Color::rgb(10, 200, 10); }, true},
      {"faded", [](MeshRenderer& r) { r.setAlpha(0.5f); }, true},
      {"material swapped", [](MeshRenderer& r) { r.material = makeMaterial({.unlit = true}); }, true},
      {"stops casting", [](MeshRenderer& r) { r.castShadows = false; }, true},
      {"destroyed", [this](MeshRenderer& r) { engine.destroy(r.gameObject()); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& group = engine.createObject("group", root);
    GameObject& holder = engine.createObject("holder", &group);
    MeshRenderer& piece = place({0, 0, 12}, nullptr, nullptr, &holder);
    place({2, 0, 12}, nullptr, nullptr, &group);
    StaticBatches batches;
    ASSERT_EQ(batches.merge(group, {}), 2);
    Ref<MeshRenderer> ref = piece;
    c.change(piece);
    engine.tick(1.0f / 60);  // destruction happens at the end of the frame
    batches.refresh();
    EXPECT_EQ(cellTriangles(batches), c.leaves ? 12 : 24);
    MeshRenderer* r = ref.get();
    if (r) {
      EXPECT_EQ(r->merged(), !c.leaves);
    }
    // Whatever left is drawn by itself again, when it is still drawn at all.
    const bool drawn = r && r->enabled() && r->gameObject().activeInHierarchy();
    EXPECT_EQ(build(&batches).triangles(), drawn ? 24 : 12);
    engine.destroy(group);
    engine.tick(1.0f / 60);
    batches.refresh();
    EXPECT_TRUE(batches.cells().empty()) << "a cell whose pieces are all gone is dropped";
  }
}

TEST_F(Scenery, SmallDetailIsNotDrawnFarAway) {
  place({0, 0, 30});                                           // a crate: 0.87 m radius
  place({0, 0, 30}, nullptr, meshes::box({.size = Vec3(3)}));  // a shed: stays in view
  StaticBatches batches;
  batches.merge(*root, {.tiers = {{.maxRadius = 1, .cellSize = 20, .drawDistance = 50, .shadowDistance = 20}}});
  ASSERT_EQ(batches.cells().size(), 2u);
  EXPECT_EQ(build(&batches, DrawPass::Main, {}, {0, 0, 0}).triangles(), 24);
  EXPECT_EQ(build(&batches, DrawPass::Main, {}, {0, 0, -40}).triangles(), 12);  // 70 m away
  // Its shadow goes sooner.
  EXPECT_EQ(build(&batches, DrawPass::Shadow, {}, {0, 0, 0}).triangles(), 12);
  EXPECT_EQ(build(&batches, DrawPass::Shadow, {}, {0, 0, 15}).triangles(), 24);
}

TEST_F(Scenery, SpecksAndCastersWhoseShadowIsNotSeenAreLeftOut) {
  const MeshPtr pebble = meshes::box({.size = Vec3(0.05f)});
  place({0, 0, 5}, nullptr, pebble);
  place({0, 0, 200}, nullptr, pebble);  // 0.04 m across at 200 m
  EXPECT_EQ(build(nullptr, DrawPass::Main, {.minSizeRatio = 0.0035f}).instances().size(), 1u);

  // Shadows show in front of the camera; the sun shines along +Z.
  const Frustum receivers = Frustum::fromMatrix(glm::perspectiveLH_NO(glm::radians(60.0f), 1.6f, 0.3f, 60.0f));
  const CullRules rules{.receivers = &receivers, .sweep = Vec3(0, -0.6f, 0.8f) * 40.0f};
  for (MeshRenderer* r : std::vector<MeshRenderer*>(MeshRenderer::all())) r->setEnabled(false);
  place({0, 3, -10});  // behind the camera, its shadow falls ahead into the view: kept
  place({0, 3, 100});  // beyond the shadowed part, shadow falling away: left out
  place({80, 3, 10});  // far off to the side
  const Mat4 lightBox = glm::orthoLH_NO(-200.0f, 200.0f, -200.0f, 200.0f, -200.0f, 200.0f);
  EXPECT_EQ(build(nullptr, DrawPass::Shadow, {}, Vec3(0), &lightBox).instances().size(), 3u);
  EXPECT_EQ(build(nullptr, DrawPass::Shadow, rules, Vec3(0), &lightBox).instances().size(), 1u);
}

TEST_F(Scenery, SmallMeshesOfOneSurfaceDrawInOneCall) {
  // A character: every part its own mesh, one material.
  const MeshPtr head = meshes::sphere(), body = meshes::box({.size = {0.6f, 0.8f, 1.2f}}), leg = meshes::cylinder();
  place({0, 1.5f, 10}, nullptr, head);
  place({0, 1, 10}, nullptr, body);
  MeshRenderer& tinted = place({0.3f, 0.3f, 10}, nullptr, leg);
  tinted.color = Color::rgb(255, 0, 0);
  place({-0.3f, 0.3f, 10}, nullptr, leg);
  place({3, 1, 10}, makeMaterial({.name = "other", .color = Color::rgb(10, 10, 200)}), body);  // another surface
  const int triangles = static_cast<int>(head->triangleCount() + body->triangleCount() * 2 + leg->triangleCount() * 2);

  const DrawList list = build(nullptr);
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.triangles(), triangles);
  const DrawBatch& merged =
      list.batches()[0].mesh->triangleCount() > body->triangleCount() ? list.batches()[0] : list.batches()[1];
  // Baked in world space, the tint in the vertex colours.
  const Mesh& m = *merged.mesh;
  EXPECT_NEAR(m.bounds().max.y, 2.0f, 0.05f);
  EXPECT_NEAR(m.bounds().center().z, 10, 0.5f);
  bool red = false;
  for (const Color& c : m.colors) red = red || (c.g < 0.01f && c.r > 0.99f);
  EXPECT_TRUE(red);
  EXPECT_EQ(list.instances()[merged.first].model, Mat4(1));
}
