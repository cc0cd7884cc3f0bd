// What the renderer would draw, worked out without GL: frustum tests on world bounds, and draw lists
// that put renderers sharing mesh and material into one instanced batch.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Install.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestConfig.h"

using namespace eng;

namespace {

Bounds boxAt(Vec3 c, float half = 0.5f) {
  Bounds b;
  b.add(c - Vec3(half));
  b.add(c + Vec3(half));
  return b;
}

// A camera at the origin looking along +Z, and helpers to place renderers in front of it.
struct Scene : ::testing::Test {
  Engine engine{quiet()};
  Camera* camera = nullptr;
  MeshPtr crate = meshes::box();
  MaterialPtr wood = makeMaterial({.name = "wood"});
  void SetUp() override { camera = &engine.createObject("cam").addComponent<Camera>(); }
  MeshRenderer& place(Vec3 pos, MeshPtr mesh = nullptr, MaterialPtr mat = nullptr) {
    GameObject& o = engine.createObject("prop");
    o.transform().setPosition(pos);
    return o.addComponent<MeshRenderer>(mesh ? mesh : crate, mat ? mat : wood);
  }
  DrawList build(DrawPass pass = DrawPass::Main, bool instancing = true) {
    DrawList list;
    list.build(engine, Frustum::fromMatrix(camera->viewProjection()), Vec3(0), kForward, pass, instancing);
    return list;
  }
};

}  // namespace

TEST(Culling, FrustumKeepsWhatTheCameraCanSee) {
  const Mat4 vp = glm::perspectiveLH_NO(glm::radians(60.0f), 1.6f, 0.3f, 100.0f);
  const Frustum f = Frustum::fromMatrix(vp);
  const struct {
    Bounds box;
    bool visible;
    const char* what;
  } cases[] = {
      {boxAt({0, 0, 10}), true, "ahead"},
      {boxAt({0, 0, -10}), false, "behind"},
      {boxAt({0, 0, 150}), false, "beyond the far plane"},
      {boxAt({40, 0, 10}), false, "far off to the side"},
      {boxAt({9.5f, 0, 10}, 1), true, "straddling the right edge"},
      {boxAt({0, 0, 0.1f}, 0.5f), true, "around the near plane"},
      {Bounds{}, false, "empty"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.intersects(c.box), c.visible) << c.what;
    // The sphere through the box's faces is seen alike.
    if (!c.box.empty()) {
      EXPECT_EQ(f.intersects(c.box.center(), c.box.extents().x), c.visible) << c.what << ", as a sphere";
    }
  }
  EXPECT_TRUE(f.contains({0, 0, 50}));
  EXPECT_FALSE(f.contains({0, 0, -1}));
}

TEST(Culling, BoundsFollowRotationAndScale) {
  const Bounds unit = boxAt(Vec3(0));
  const Bounds b = unit.transformed(meshes::trs({5, 0, 0}, {0, 45, 0}, {2, 1, 1}));
  EXPECT_NEAR(b.center().x, 5, 1e-5f);
  // Half extents (1, 0.5) turned 45 degrees reach (1 + 0.5) / sqrt(2) along both X and Z.
  const float reach = 1.5f / std::sqrt(2.0f);
  EXPECT_NEAR(b.extents().x, reach, 1e-4f);
  EXPECT_NEAR(b.extents().z, reach, 1e-4f);
  EXPECT_NEAR(b.extents().y, 0.5f, 1e-5f);
}

TEST_F(Scene, IdenticalPropsShareOneInstancedBatch) {
  for (int i = 0; i < 300; ++i) place({(i % 20) - 10.0f, 0, 20.0f + i / 20});
  const MaterialPtr stone = makeMaterial({.name = "stone"});
  for (int i = 0; i < 5; ++i) place({0, 2, 15.0f + i}, nullptr, stone);
  const DrawList list = build();
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.batches()[0].count + list.batches()[1].count, 305u);
  EXPECT_EQ(list.instances().size(), 305u);
  EXPECT_EQ(list.triangles(), 305 * 12);
  // Without instancing every renderer is its own batch.
  EXPECT_EQ(build(DrawPass::Main, false).batches().size(), 305u);
}

TEST_F(Scene, CulledHiddenAndFadedRenderersAreLeftOut) {
  place({0, 0, 10});
  place({0, 0, -10});                   // behind the camera
  place({0, 0, 12}).setEnabled(false);  // hidden
  MeshRenderer& faded = place({0, 0, 14});
  faded.setAlpha(0);
  MeshRenderer& fading = place({0, 0, 16});
  fading.setAlpha(0.5f);
  const DrawList list = build();
  EXPECT_EQ(list.culled(), 1);
  ASSERT_EQ(list.instances().size(), 2u);
  // The half-faded one draws blended, after the opaque batch.
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_FALSE(list.batches()[0].blended);
  EXPECT_TRUE(list.batches()[1].blended);
  EXPECT_EQ(list.batches()[1].count, 1u);
  EXPECT_FLOAT_EQ(list.instances()[1].tint.a, 0.5f);
}

TEST_F(Scene, BlendedDrawFarToNearAfterOpaque) {
  const MaterialPtr glass = makeMaterial({.name = "glass", .transparent = true});
  for (float z : {12.0f, 30.0f, 20.0f}) place({0, 0, z}, nullptr, glass);
  place({0, 0, 25});
  GameObject& sign = engine.createObject("sign");
  sign.transform().setPosition({0, 0, 25});
  sign.addComponent<SpriteRenderer>();
  const DrawList list = build();
  ASSERT_EQ(list.batches().size(), 5u);
  EXPECT_FALSE(list.batches()[0].blended);
  float last = 1e9f;
  for (size_t i = 1; i < 5; ++i) {
    ASSERT_TRUE(list.batches()[i].blended);
    const float z = list.instances()[list.batches()[i].first].model[3].z;
    EXPECT_LE(z, last);
    last = z;
  }
}

TEST_F(Scene, ShadowPassTakesOpaqueCastersByMeshAlone) {
  place({0, 0, 10});
  place({1, 0, 10}, nullptr, makeMaterial({.name = "other"}));
  place({2, 0, 10}).castShadows = false;
  place({3, 0, 10}, nullptr, makeMaterial({.transparent = true}));
  const DrawList list = build(DrawPass::Shadow);
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].count, 2u);
}

// The depth pass reads positions only: meshes built alike but coloured apart (a person's parts in
// each style) cast in one batch, while the main pass still draws each with its own colours.
TEST_F(Scene, ShadowPassSharesBatchesBetweenMeshesOfOneShape) {
  auto painted = [](Color c, Vec3 size = Vec3(1)) {
    MeshPtr m = meshes::box({.size = size});
    m->colors.assign(m->vertexCount(), c);
    m->changed();
    return m;
  };
  MeshPtr red = painted({1, 0, 0, 1}), blue = painted({0, 0, 1, 1}), longer = painted({1, 0, 0, 1}, {2, 1, 1});
  // Three of each, more than the small batches that are merged on the CPU.
  for (int i = 0; i < 3; ++i) {
    place({-3.0f + i, 0, 10}, red);
    place({-3.0f + i, 2, 10}, blue);
    place({-3.0f + i, -2, 10}, longer);
  }
  const DrawList main = build(DrawPass::Main);
  EXPECT_EQ(main.batches().size(), 3u);
  DrawList shadow = build(DrawPass::Shadow);
  ASSERT_EQ(shadow.batches().size(), 2u);
  EXPECT_EQ(shadow.batches()[0].count + shadow.batches()[1].count, 9u);
  EXPECT_EQ(std::max(shadow.batches()[0].count, shadow.batches()[1].count), 6u);

  // Reshaped, a mesh leaves the shape it shared.
  for (Vec3& p : blue->positions) p *= 0.5f;
  blue->changed();
  shadow = build(DrawPass::Shadow);
  EXPECT_EQ(shadow.batches().size(), 3u);
}

TEST(RendererInstall, HeadlessRendererHoldsSettingsAndDrawsNothing) {
  Engine e(quiet());
  EXPECT_EQ(renderSettings(e), nullptr);
  installRenderer(e, false);
  installRenderer(e, false);  // a second install changes nothing
  ASSERT_NE(renderSettings(e), nullptr);
  renderSettings(e)->fogEnd = 99;
  EXPECT_FALSE(e.system<Renderer>()->hasGpu());
  e.createObject("cam").addComponent<Camera>();
  e.createObject("box").addComponent<MeshRenderer>(meshes::box(), makeMaterial());
  e.tick(1.0f / 60);
  EXPECT_EQ(e.system<Renderer>()->stats().drawCalls, 0);
  EXPECT_EQ(e.system<Renderer>()->settings().fogEnd, 99);
}
