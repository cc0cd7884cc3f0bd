// Camera conventions: +Z forward, +X on the right, +Y up, screen pixels from the bottom-left; rays
// and projections agree; Camera::main prefers the "MainCamera" tag and skips disabled cameras.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

using namespace eng;

namespace {

struct CameraFixture : ::testing::Test {
  EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    c.screenWidth = 1280;
    c.screenHeight = 800;
    return c;
  }
  Engine engine{quiet()};
  Camera& make(const char* name, Vec3 pos = Vec3(0), Vec3 euler = Vec3(0)) {
    GameObject& o = engine.createObject(name);
    o.transform().setPosition(pos);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }
};

}  // namespace

TEST_F(CameraFixture, UnrotatedCameraSeesPlusZWithPlusXOnTheRight) {
  Camera& cam = make("cam", {1, 2, 3});
  const Vec3 ahead = cam.worldToScreenPoint({1, 2, 13});
  EXPECT_NEAR(ahead.x, 640, 1e-2f);
  EXPECT_NEAR(ahead.y, 400, 1e-2f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  EXPECT_GT(cam.worldToScreenPoint({4, 2, 13}).x, 700) << "+X must appear on the right";
  EXPECT_GT(cam.worldToScreenPoint({1, 5, 13}).y, 450) << "+Y must appear above";
  EXPECT_LT(cam.worldToScreenPoint({1, 2, -7}).z, 0) << "a point behind has negative depth";
  // What the renderer uses agrees: the point ahead is at the centre of clip space, inside the depth range.
  const Vec4 clip = cam.viewProjection() * Vec4(1, 2, 13, 1);
  EXPECT_NEAR(clip.x / clip.w, 0, 1e-5f);
  EXPECT_GT(clip.z / clip.w, -1);
  EXPECT_LT(clip.z / clip.w, 1);
}

TEST_F(CameraFixture, YawedCameraLooksWhereItsTransformFaces) {
  // A yaw of 90 turns +Z towards +X: the camera now looks along +X, and +Z is on its left.
  Camera& cam = make("cam", Vec3(0), {0, 90, 0});
  EXPECT_NEAR(cam.worldToScreenPoint({10, 0, 0}).x, 640, 1e-2f);
  EXPECT_LT(cam.worldToScreenPoint({10, 0, 3}).x, 640);
}

TEST_F(CameraFixture, RaysAndScreenPointsRoundTrip) {
  Camera& cam = make("cam", {0, 5, -10}, {20, 30, 0});
  cam.fieldOfView = 50;
  for (Vec2 px : {Vec2(640, 400), Vec2(10, 790), Vec2(1270, 5)}) {
    const Ray r = cam.screenPointToRay(px);
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
    const Vec3 s = cam.worldToScreenPoint(r.at(25));
    EXPECT_NEAR(s.x, px.x, 0.05f);
    EXPECT_NEAR(s.y, px.y, 0.05f);
    const Vec3 w = cam.screenToWorldPoint({px.x, px.y, 12});
    const Vec3 back = cam.worldToScreenPoint(w);
    EXPECT_NEAR(back.x, px.x, 0.05f);
    EXPECT_NEAR(back.z, 12, 1e-3f);
  }
  // The centre ray is the camera's forward.
  const Ray centre = cam.screenPointToRay({640, 400});
  EXPECT_NEAR(glm::dot(centre.direction, cam.transform().forward()), 1, 1e-5f);
}

TEST_F(CameraFixture, MainIsTaggedEnabledCameraElseFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = make("first");
  Camera& second = make("second");
  EXPECT_EQ(Camera::main(), &first);
  second.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &second);
  second.setEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  first.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  second.setEnabled(true);
  EXPECT_EQ(Camera::main(), &second);
}
