// The GL renderer in a hidden window: identical props cost one instanced call, a running frame
// allocates nothing, and after a lost context everything is rebuilt and drawn the same.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Install.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/Texture.h"

namespace {
// Counts this program's C++ allocations while switched on (the GL driver's own are not seen).
std::atomic<bool> gCounting{false};
// Grows only while gCounting is on and is not reset anywhere, so a second counted stretch in the
// same process would start from the first one's total. Atomic because operator new can be called
// from any thread.
std::atomic<long> gAllocations{0};
}  // namespace

// Under the sanitizers the allocator is theirs: replacing it would hand memory that the GL driver
// allocated with one allocator to the other, so the counting is compiled out there.
#ifndef HC_SANITIZE
void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  // A request for zero bytes must still give a non-null pointer, while malloc(0) may return null
  // and would then be taken for a failure; hence at least one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

// Gives each test a fresh window, engine and renderer, with a camera but no light. Tests place
// props, run frames with engine->tick and then read either the renderer's statistics or pixels of
// the frame just drawn.
struct GpuScene : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (scripts/test does)";
    std::string error;
    // The window comes first because the renderer needs its GL context and the engine its drawable
    // size.
    window = app::Window::open({.width = 320, .height = 200, .msaa = false, .vsync = false, .hidden = true}, error);
    ASSERT_TRUE(window) << error;
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.screenWidth = window->drawableWidth();
    cfg.screenHeight = window->drawableHeight();
    engine = std::make_unique<eng::Engine>(cfg);
    eng::installRenderer(*engine, true);
    // Owned by the engine; the pointer is dead once TearDown has reset the engine.
    renderer = engine->system<eng::Renderer>();
    // Without fog the props keep their own colours, and the blue background is easily told from
    // the red and green the tests look for.
    renderer->settings().fog = false;
    renderer->settings().background = {0, 0, 1, 1};
    engine->createObject("cam").addComponent<eng::Camera>();
  }
  void TearDown() override { engine.reset(); }  // GL objects go while the context lives
  // Mesh and material are shared handles: passing the same ones for many props is what lets the
  // renderer draw them together.
  eng::MeshRenderer& place(eng::Vec3 pos, eng::MeshPtr mesh, eng::MaterialPtr mat) {
    eng::GameObject& o = engine->createObject("prop");
    o.transform().setPosition(pos);
    return o.addComponent<eng::MeshRenderer>(std::move(mesh), std::move(mat));
  }
  // RGB at the centre of the frame just drawn.
  eng::Vec3 centre() {
    // One RGBA pixel of four bytes; the channels come back as floats from 0 to 255, so thresholds
    // in the tests are on that scale.
    unsigned char px[4] = {};
    glReadPixels(window->drawableWidth() / 2, window->drawableHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
  }

  // Declared before the engine so that it is destroyed after it, even when TearDown does not get
  // to run.
  std::unique_ptr<app::Window> window;
  std::unique_ptr<eng::Engine> engine;
  eng::Renderer* renderer = nullptr;
};

}  // namespace

TEST_F(GpuScene, IdenticalPropsCostOneCallUnlessInstancingIsOff) {
  const eng::MeshPtr crate = eng::meshes::box({.size = eng::Vec3(0.5f)});
  const eng::MaterialPtr wood = eng::makeMaterial({.name = "wood"});
  // A grid of 30 columns and 10 rows: i = 0 stands at (-15, -5, 40), i = 299 at (14, 4, 40). The
  // row comes from an integer division.
  for (int i = 0; i < 300; ++i) place({(i % 30) - 15.0f, (i / 30) - 5.0f, 40}, crate, wood);
  engine->tick(1.0f / 60);
  EXPECT_EQ(renderer->stats().instances, 300);
  EXPECT_EQ(renderer->stats().drawCalls, 1) << "no light: no shadow pass, one instanced call";
  // A box has six faces of two triangles each, so 300 boxes give 3600.
  EXPECT_EQ(renderer->stats().triangles, 300 * 12);
  renderer->setInstancing(false);
  engine->tick(1.0f / 60);
  EXPECT_EQ(renderer->stats().drawCalls, 300);
}

TEST_F(GpuScene, RunningFrameAllocatesNothing) {
#ifdef HC_SANITIZE
  GTEST_SKIP() << "allocations are not counted under the sanitizers (they own the allocator)";
#endif
  // The light brings in the shadow pass, so that its work is measured as well.
  engine->createObject("sun").addComponent<eng::Light>().transform().setEulerAngles({50, 30, 0});
  const eng::MeshPtr crate = eng::meshes::box();
  const eng::MaterialPtr wood = eng::makeMaterial();
  const eng::MaterialPtr glass = eng::makeMaterial({.transparent = true});
  // Every tenth prop is glass, so 20 are transparent and 180 opaque, and both paths run. The depth
  // uses an integer division: ten rows from z = 20 to z = 29.
  for (int i = 0; i < 200; ++i) place({(i % 20) - 10.0f, 0, 20.0f + i / 20}, crate, i % 10 ? wood : glass);
  engine->createObject("sign").addComponent<eng::SpriteRenderer>().transform().setPosition({0, 2, 10});
  // A lifetime of 5 s far outlasts the eight frames run here (about 0.13 s), so all 50 particles
  // are still there at the end.
  auto& fx =
      engine->createObject("fx").addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 50, .lifetime = 5});
  fx.emit();
  // The first frames may allocate while buffers grow and meshes are uploaded; only the frames
  // after them must do without.
  for (int i = 0; i < 3; ++i) engine->tick(1.0f / 60);
  gCounting = true;
  for (int i = 0; i < 5; ++i) engine->tick(1.0f / 60);
  // Switched off before the checks, since the test macros may allocate themselves.
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  // Shows that shadows and particles were really drawn, so the zero above does not come from an
  // empty frame.
  EXPECT_GT(renderer->stats().shadowDrawCalls, 0);
  EXPECT_EQ(renderer->stats().particles, 50);
}

TEST_F(GpuScene, ContextLossRebuildsAndDrawsTheSame) {
  // Unlit, so the pixel shows the material's colour whatever the lighting does.
  place({0, 0, 5}, eng::meshes::box({.size = eng::Vec3(2)}), eng::makeMaterial({.color = {1, 0, 0, 1}, .unlit = true}));
  engine->tick(1.0f / 60);
  const eng::Vec3 before = centre();
  EXPECT_GT(before.x, 200) << "the unlit red box fills the centre";
  EXPECT_LT(before.z, 50);
  // Only the renderer is told; the window stays as it is. The next frame then has to create its GL
  // objects anew.
  renderer->contextLost();
  engine->tick(1.0f / 60);
  // An exact comparison is possible because both values are whole bytes read from the same spot of
  // the same scene.
  EXPECT_EQ(centre(), before);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(GpuScene, AMeshThatCanBeBuiltAgainFreesItsArraysYetDrawsAfterContextLoss) {
  // A red wall with a source, like the ground: once the GPU holds it, its arrays go.
  auto wall = [] { return eng::meshes::box({.size = {4, 4, 0.2f}, .color = {1, 0, 0, 1}}); };
  eng::MeshPtr mesh = wall();
  // The source is the function that can build the same mesh again, which is the condition for
  // letting its arrays go.
  mesh->setSource(wall);
  const auto material = eng::makeMaterial({.color = {1, 1, 1, 1}, .unlit = true});
  // The order matters: the mesh outlives both passes, and the unmerged one leaves it without
  // arrays for the merged one to start from.
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "merged into a static cell" : "drawn on its own");
    eng::GameObject& root = engine->createObject("root");
    eng::GameObject& o = engine->createObject("wall", &root);
    o.transform().setPosition({0, 0, 5});
    o.addComponent<eng::MeshRenderer>(mesh, material);
    // Merging takes the mesh even with its arrays gone (the first pass dropped them).
    if (merged) {
      EXPECT_EQ(eng::mergeStatic(*engine, root), 1);
    }
    engine->tick(1.0f / 60);
    EXPECT_GT(centre().x, 200) << "the wall fills the centre";
    EXPECT_TRUE(mesh->cpuCopyDropped());
    renderer->contextLost();
    engine->tick(1.0f / 60);
    EXPECT_GT(centre().x, 200) << "built again from its source for the new context";
    if (merged) {
      // Moved, it leaves its cell and is drawn on its own, uploaded from the source.
      o.transform().setPosition({0, 0, 6});
      engine->tick(1.0f / 60);
      EXPECT_GT(centre().x, 200);
    }
    EXPECT_TRUE(mesh->cpuCopyDropped()) << "the arrays built for an upload are not kept";
    // The count is still known although the arrays it came from are gone.
    EXPECT_EQ(mesh->triangleCount(), 12u);
    // The wall goes with its root. The frame after it lets the removal take effect before the next
    // pass puts another wall in the same place.
    engine->destroy(root);
    engine->tick(1.0f / 60);
  }
}

TEST_F(GpuScene, APackedTextureKeepsItsPixelsAndDrawsAgainAfterContextLoss) {
  // One flat colour: once uploaded, the CPU copy is kept packed.
  std::vector<uint8_t> green(64 * 64 * 4);
  // Four bytes a pixel: green at offset 1 and alpha at offset 3, with red and blue left at 0.
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = 200, green[i + 3] = 255;
  auto tex = std::make_shared<eng::Texture>(64, 64, green, "green");
  place({0, 0, 5}, eng::meshes::box({.size = eng::Vec3(2)}),
        eng::makeMaterial({.mainTexture = tex, .color = {1, 1, 1, 1}, .unlit = true}));
  engine->tick(1.0f / 60);
  const eng::Vec3 before = centre();
  EXPECT_GT(before.y, 150) << "the green texture fills the centre";
  EXPECT_LT(before.x, 50);
  // The raw pixels take 64 * 64 * 4 = 16384 bytes, so the packed copy must stay under 8192.
  EXPECT_LT(tex->cpuBytes(), green.size() / 2);
  renderer->contextLost();
  engine->tick(1.0f / 60);
  EXPECT_EQ(centre(), before);
  // Reading the pixels gives back every byte, so the packing loses nothing.
  EXPECT_EQ(tex->pixels(), green);
}

TEST_F(GpuScene, TheLowCostPathDrawsTheSameSceneThroughItsSmallerTarget) {
  engine->createObject("sun").addComponent<eng::Light>().transform().setEulerAngles({50, 30, 0});
  place({0, 0, 5}, eng::meshes::box({.size = eng::Vec3(2)}), eng::makeMaterial({.color = {1, 0, 0, 1}, .unlit = true}));
  place({0, -1.5f, 8}, eng::meshes::box({.size = {20, 0.2f, 20}}), eng::makeMaterial());  // the box's shadow falls here
  // Reads close to the bottom-left corner, GL's origin, where neither box is expected and the
  // background must show.
  auto corner = [&] {
    unsigned char px[4] = {};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return eng::Vec3(px[0], px[1], px[2]);
  };
  struct Case {
    const char* what;
    bool multisample, simple;
    float scale;
    bool shadowPass;
  };
  // On a 320x200 drawable a scale of 0.5 means a target of 160x100, and 0.75 one of 240x150. Only
  // the row with simple shading expects no shadow pass; neither the scale nor the sampling turns
  // it off.
  const Case cases[] = {{"full", true, false, 1, true},
                        {"single-sampled at full size", false, false, 1, true},
                        {"low: half size, simple shading", false, true, 0.5f, false},
                        {"a scale alone goes through the target", true, false, 0.75f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& s = renderer->settings();
    // The settings change on a live renderer, so each case also tests the switch from the one
    // before it.
    s.multisample = c.multisample, s.simpleShading = c.simple, s.renderScale = c.scale;
    for (int i = 0; i < 2; ++i) engine->tick(1.0f / 60);
    EXPECT_GT(centre().x, 200) << "the red box fills the centre";
    EXPECT_LT(centre().z, 50);
    EXPECT_GT(corner().z, 200) << "the blue background reaches the corner, stretched to the whole screen";
    EXPECT_EQ(renderer->stats().shadowDrawCalls > 0, c.shadowPass);
    // Repeated for each case, since each setting can need different GL objects to be rebuilt.
    renderer->contextLost();
    engine->tick(1.0f / 60);
    EXPECT_GT(centre().x, 200) << "drawn again after a lost context";
  }
}
