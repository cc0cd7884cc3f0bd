// The gameplay follow camera: yaw smoothing the short way round, height and distance, the back-up
// swing, standing still during the boarding camera change, and no look-at point.
#include <gtest/gtest.h>

#include "camera_input/CameraFollow.h"
#include "camera_input/FollowRig.h"
#include "camera_input/SmoothFollowCamera.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "session/GameOptions.h"
#include "session/GameplayManager.h"
#include "session/GlobalVariables.h"
#include "world/ObjectID.h"

namespace {

class FollowCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVariables::resetToDefaults();
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    e = std::make_unique<eng::Engine>(cfg);
    target = &e->createObject("CamLookAt");
    back = &e->createObject("MoveBackPos");
    back->transform().setPosition({4, 2, 4});
    cam = &e->createObject("Main Camera").addComponent<SmoothFollowCamera>();
    cam->distance = 3;
    cam->height = 1.5f;
  }
  void frames(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) e->tick(dt);
  }
  float camYaw() { return cam->transform().eulerAngles().y; }
  std::unique_ptr<eng::Engine> e;
  eng::GameObject* target = nullptr;
  eng::GameObject* back = nullptr;
  SmoothFollowCamera* cam = nullptr;
};

}  // namespace

TEST_F(FollowCamera, TrailsBehindAndAboveAndTurnsTheShortWayRound) {
  target->transform().setEulerAngles({0, 350, 0});
  cam->transform().setEulerAngles({0, 350, 0});
  frames(1);
  target->transform().setEulerAngles({0, 10, 0});
  // At 30 frames a second a damping of 3 closes a tenth of the remaining yaw each frame.
  frames(1);
  EXPECT_NEAR(eng::deltaAngle(350, camYaw()), 2.0f, 0.3f) << "through 0, not back through 180";
  frames(60);
  EXPECT_NEAR(eng::deltaAngle(camYaw(), 10), 0, 0.5f);
  const eng::Vec3 p = cam->transform().position();
  const eng::Vec3 behind = target->transform().position() - target->transform().forward() * 3.0f;
  EXPECT_NEAR(p.x, behind.x, 0.1f);
  EXPECT_NEAR(p.z, behind.z, 0.1f);
  EXPECT_NEAR(p.y, 1.5f, 0.05f);
}

TEST_F(FollowCamera, SwingsToTheBackUpPointAndReturns) {
  frames(30);
  GlobalVariables::g_bIsMoveBack = false;
  frames(60);
  EXPECT_LT(glm::distance(cam->transform().position(), back->transform().position()), 0.05f);
  target->transform().setEulerAngles({0, 90, 0});  // turning on the spot keeps it there
  frames(10);
  EXPECT_LT(glm::distance(cam->transform().position(), back->transform().position()), 0.05f);
  GlobalVariables::g_bIsMoveBack = true;
  frames(90);
  EXPECT_GT(glm::distance(cam->transform().position(), back->transform().position()), 1.0f) << "trailing again";
}

TEST_F(FollowCamera, StandsStillWithoutALookAtPointOrDuringTheCameraChange) {
  e->destroy(*target);
  frames(1);
  cam->target.reset();
  const eng::Vec3 at = cam->transform().position();
  frames(10);
  EXPECT_EQ(cam->transform().position(), at);

  eng::GameObject& lookAt = e->createObject("CamLookAt");
  lookAt.transform().setPosition({0, 0, 20});
  auto& gm = e->createObject("GameplayManager").addComponent<GameplayManager>();
  gm.enterState(eGAME_STATE::PlayState, "test");
  gm.enterState(eGAME_STATE::CameraChangeState, "test");
  frames(10);
  EXPECT_EQ(cam->transform().position(), at) << "frozen while the camera changes";
  gm.enterState(eGAME_STATE::PlayState, "test");
  frames(10);
  EXPECT_NE(cam->transform().position(), at);
}

TEST_F(FollowCamera, ShakeLastsAboutTwoTenthsOfASecond) {
  auto& follow = e->createObject("Shaky").addComponent<CameraFollow>();
  follow.target = *target;
  frames(2);
  follow.ActiveShake();
  int frames30 = 0;
  while (follow.shake && frames30 < 30) {
    frames(1);
    ++frames30;
  }
  EXPECT_GE(frames30, 6);
  EXPECT_LE(frames30, 8);
}

// Scenery between the look-at point and the camera: a wall tagged "Static" pulls the camera in
// front of it at once and, once gone, lets it ease back out to its own place; a smashable crate
// in the way is not scenery and leaves the camera where it is.
TEST(FollowCameraClearance, PulledInFrontOfSolidSceneryAndEasedBackOut) {
  struct Case {
    const char* tag;
    bool pulls;
  };
  for (const Case c : {Case{"Static", true}, Case{"ground", true}, Case{"CoinBox", false}}) {
    SCOPED_TRACE(c.tag);
    GlobalVariables::resetToDefaults();
    eng::EngineConfig cfg;
    cfg.echoLog = false;
    eng::Engine e(cfg);
    eng::installPlatform(e);
    e.createObject("CamLookAt").transform().setPosition({0, 1, 0});
    auto& cam = e.createObject("Main Camera").addComponent<SmoothFollowCamera>();
    cam.distance = 4;
    cam.height = 1;
    // Looking along +z, the camera trails at z = -4; the wall stands at z = -2.
    eng::GameObject& wall = e.createObject("Wall");
    wall.setTag(c.tag);
    wall.transform().setPosition({0, 1.5f, -2});
    wall.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {6, 4, 0.2f}});
    for (int i = 0; i < 60; ++i) e.tick(1.0f / 30);
    const float held = -cam.transform().position().z;
    if (c.pulls) {
      EXPECT_LT(held, 2.0f - followrig::Clearance::kRadius + 0.05f) << "in front of the wall";
      EXPECT_GT(held, 1.0f);
      EXPECT_TRUE(cam.clearance().pulledIn());
    } else {
      EXPECT_NEAR(held, 4, 0.05f);
      continue;
    }
    e.destroy(wall);
    e.tick(1.0f / 30);  // gone at the end of this frame
    e.tick(1.0f / 30);
    const float next = -cam.transform().position().z;
    EXPECT_GT(next, held) << "on its way out";
    EXPECT_LT(next, 3.0f) << "eased, not jumped";
    for (int i = 0; i < 90; ++i) e.tick(1.0f / 30);
    EXPECT_NEAR(-cam.transform().position().z, 4, 0.05f);
    EXPECT_NEAR(cam.transform().position().y, 2, 0.05f) << "the trailing height survived the pull";
    EXPECT_FALSE(cam.clearance().pulledIn());
  }
}

// Under an end page the camera stands still: a smashable no hit has broken holds it off as a wall
// does (a street lamp beside the goat); in play, or once broken, it does not.
TEST(FollowCameraClearance, AnEndPageCameraKeepsClearOfStandingPropsToo) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine e(cfg);
  eng::installPlatform(e);
  eng::GameObject& lamp = e.createObject("StreetLamp");
  auto& id = lamp.addComponent<ObjectID>();
  eng::GameObject& piece = e.createObject("Pole", &lamp);
  piece.setTag("StreetLamp");
  piece.transform().setPosition({0, 1.5f, -2});
  piece.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {1, 4, 0.2f}});
  e.tick(1.0f / 30);
  const eng::Vec3 lookAt{0, 1, 0}, wanted{0, 1, -4};
  const struct {
    const char* what;
    bool ended, broken, pulls;
  } cases[] = {{"in play", false, false, false},
               {"under an end page", true, false, true},
               {"broken, under an end page", true, true, false}};
  for (const auto& c : cases) {
    id.mb_ISCollided = c.broken;
    followrig::Clearance clearance;
    const eng::Vec3 at = clearance.apply(e, lookAt, wanted, 1.0f / 30, c.ended);
    if (c.pulls)
      EXPECT_GT(at.z, -2.0f + followrig::Clearance::kRadius - 0.05f) << c.what << ": in front of the lamp";
    else
      EXPECT_NEAR(at.z, -4, 1e-3f) << c.what;
  }
}

// The orbit axis swings the trailing camera round the look-at point (the other way with the
// invert-camera option); let go, it settles back behind.
TEST_F(FollowCamera, OrbitSwingsTheCameraRoundAndLetsItSettleBack) {
  for (const bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "inverted" : "normal");
    GameOptions::setInvertCamera(inverted);
    frames(30);
    e->input().virtualAxis("CameraOrbit").set("test", 1);
    frames(15);  // half a second at full tilt
    e->input().virtualAxis("CameraOrbit").set("test", 0);
    const float swung = eng::deltaAngle(0, camYaw());
    EXPECT_GT(inverted ? -swung : swung, 20) << "swung round";
    frames(150);
    EXPECT_NEAR(eng::deltaAngle(0, camYaw()), 0, 1.5f) << "back behind";
  }
  GameOptions::setInvertCamera(false);
}

TEST(FollowCameraPlacement, UnderAParentItTrailsAsAtTheRoot) {
  // At the root the rig is worked out from values and the camera moved once; under a parent each
  // step is placed and read back. Under a parent that neither moves nor turns, or a shifted and
  // turned one, the camera takes the same pose in the world (rounding aside).
  struct Rig {
    explicit Rig(int parent) {
      GlobalVariables::resetToDefaults();
      eng::EngineConfig cfg;
      cfg.echoLog = false;
      e = std::make_unique<eng::Engine>(cfg);
      target = &e->createObject("CamLookAt");
      e->createObject("MoveBackPos").transform().setPosition({4, 2, 4});
      eng::GameObject* holder = nullptr;
      if (parent > 0) {
        holder = &e->createObject("Holder");
        if (parent == 2) holder->transform().setPositionAndRotation({5, 1, -3}, eng::quatFromEuler({0, 40, 0}));
      }
      eng::GameObject& o = e->createObject("Main Camera", holder);
      o.transform().setPositionAndRotation({0, 2, -4}, eng::Quat(1, 0, 0, 0));  // the same world pose in each
      cam = &o.addComponent<SmoothFollowCamera>();
      cam->distance = 3;
      cam->height = 1.5f;
    }
    void frame(int i) {
      // The target walks, turns and stops; the back-up swing comes and goes.
      GlobalVariables::g_bIsMoveBack = (i / 20) % 2 == 0;
      if (i < 50)
        target->transform().setPositionAndRotation({0.1f * i, 0, 0.05f * i}, eng::quatFromEuler({0, 3.0f * i, 0}));
      e->tick(1.0f / 30);
    }
    std::unique_ptr<eng::Engine> e;
    eng::GameObject* target;
    SmoothFollowCamera* cam;
  };
  Rig root(0), still(1), moved(2);
  for (int i = 0; i < 80; ++i) {
    SCOPED_TRACE(i);
    for (Rig* r : {&root, &still, &moved}) r->frame(i);
    const eng::Transform& a = root.cam->transform();
    for (const Rig* r : {&still, &moved}) {
      const eng::Transform& b = r->cam->transform();
      EXPECT_NEAR(glm::distance(a.position(), b.position()), 0, 1e-3f);
      EXPECT_NEAR(std::abs(glm::dot(a.rotation(), b.rotation())), 1, 1e-5f);
    }
  }
  GlobalVariables::resetToDefaults();
}
