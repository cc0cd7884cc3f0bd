// Latching of device events into frames: touches, the primary pointer, keys and virtual buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/input/Input.h"

using namespace eng;

// Device events arrive at any moment between frames, and beginFrame turns them into the state that
// the queries read for one whole frame. The tests therefore follow one pattern: feed events, call
// beginFrame, then read. A press or a release shows as an edge for a single frame, and held state
// lasts between the two. Touches also drive mouse button 0 and the pointer position, while keys
// and named sources feed shared axes and buttons.
TEST(Input, TouchPhasesAcrossFrames) {
  Input in;
  in.touchDown(0, {10, 10});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.mouseButtonDown(0));
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(in.mouseButtonHeld(0));
  EXPECT_FALSE(in.mouseButtonDown(0));
  in.touchMove(0, {15, 12});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  // The delta is measured from the last frame's position: (15, 12) less (10, 10).
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(5, 2));
  EXPECT_EQ(in.mousePosition(), Vec2(15, 12));
  in.touchUp(0);
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.mouseButtonUp(0));
  // An ended touch stays listed for the one frame that reports it, and is dropped by the next
  // latch.
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, PressAndReleaseBetweenFramesIsStillSeen) {
  Input in;
  in.touchDown(1, {5, 5});
  in.touchUp(1);
  in.key(Key::Escape, true);
  in.key(Key::Escape, false);
  in.virtualButton("Jump").set("screen", true);
  in.virtualButton("Jump").set("screen", false);
  in.beginFrame();
  // touch() takes a place in the list, not a finger id: finger 1 is alone, so it sits at 0. Its
  // release came before the same latch but is held back one frame, so that Began and Ended are
  // both seen.
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.backKeyDown());
  EXPECT_TRUE(in.buttonDown("Jump"));
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.keyUp(Key::Escape));
  EXPECT_TRUE(in.buttonUp("Jump"));
  in.beginFrame();
  EXPECT_FALSE(in.keyHeld(Key::Escape));
  EXPECT_FALSE(in.buttonHeld("Jump"));
}

TEST(Input, SecondFingerDoesNotMoveThePrimaryPointer) {
  Input in;
  in.touchDown(0, {10, 10});
  in.beginFrame();
  in.touchDown(1, {500, 500});
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 2);
  EXPECT_FALSE(in.mouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), Vec2(10, 10));
  in.touchUp(0);
  in.beginFrame();
  // Button 0 stands for any finger being down, so lifting the first while the second remains is no
  // release.
  EXPECT_FALSE(in.mouseButtonUp(0)) << "a finger is still down";
}

TEST(Input, AxisTakesTheStrongestDevice) {
  Input in;
  in.virtualAxis("Vertical").set("joystick", 0.4f);
  in.virtualAxis("Vertical").set("script", -0.6f);
  in.beginFrame();
  // The value furthest from zero wins and keeps its sign. The sources are not added up, which
  // would give -0.2.
  EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.6f);
  in.key(Key::W, true);
  in.beginFrame();
  // W counts as a full 1.0 and beats the script's 0.6, though both sources are still set.
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
  in.releaseAll();
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
}

TEST(Input, KeysFeedTheirOwnAxisOrButton) {
  struct Case {
    Key key;
    float horizontal, vertical;
    bool jump, board;
  };
  const Case cases[] = {
      {Key::Right, 1, 0, false, false}, {Key::D, 1, 0, false, false},  {Key::Left, -1, 0, false, false},
      {Key::A, -1, 0, false, false},    {Key::Up, 0, 1, false, false}, {Key::W, 0, 1, false, false},
      {Key::Down, 0, -1, false, false}, {Key::S, 0, -1, false, false}, {Key::Space, 0, 0, true, false},
      {Key::E, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    // A fresh Input for each key, so that nothing held from an earlier case can leak into the
    // axes.
    Input in;
    in.key(c.key, true);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), c.vertical);
    EXPECT_EQ(in.buttonDown("Jump"), c.jump);
    EXPECT_EQ(in.buttonDown("Board"), c.board);
    EXPECT_FLOAT_EQ(in.axis("CameraOrbit"), 0.0f);
  }
}

TEST(Input, KeysCarryTheirStateAcrossFramesOneByOne) {
  // Several keys going down, held, up and down again in overlapping frames, a press and release
  // between two frames, and a focus loss: each frame, every key reads as it should.
  struct Frame {
    std::vector<std::pair<Key, bool>> events;  // before the frame latches
    bool releaseAll;
    // A key pressed and released before the same latch still belongs in down and held for that
    // frame, and in up for the next.
    std::vector<Key> down, held, up;  // held includes down
  };
  // The fifth row presses and releases W before one latch, so its release is still owed when the
  // focus loss comes in the sixth. There W, Escape and A all go up together, each of them once,
  // and the seventh row reads nothing at all.
  const Frame frames[] = {
      {{{Key::W, true}}, false, {Key::W}, {Key::W}, {}},
      {{{Key::A, true}}, false, {Key::A}, {Key::W, Key::A}, {}},
      {{{Key::W, false}}, false, {}, {Key::A}, {Key::W}},
      {{}, false, {}, {Key::A}, {}},
      {{{Key::W, true}, {Key::W, false}, {Key::Escape, true}},
       false,
       {Key::W, Key::Escape},
       {Key::W, Key::Escape, Key::A},
       {}},
      {{}, true, {}, {}, {Key::W, Key::Escape, Key::A}},
      {{}, false, {}, {}, {}},
      {{{Key::A, true}}, false, {Key::A}, {Key::A}, {}},
  };
  // Space is never pressed, so it must read false throughout.
  const Key watched[] = {Key::W, Key::A, Key::Escape, Key::Space};
  auto has = [](const std::vector<Key>& keys, Key k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
  // One Input lives through all the rows, since each row's expectations build on the keys the
  // earlier ones left down.
  Input in;
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    for (auto [k, down] : f.events) in.key(k, down);
    if (f.releaseAll) in.releaseAll();
    in.beginFrame();
    for (Key k : watched) {
      SCOPED_TRACE(static_cast<int>(k));
      EXPECT_EQ(in.keyDown(k), has(f.down, k));
      EXPECT_EQ(in.keyHeld(k), has(f.held, k));
      EXPECT_EQ(in.keyUp(k), has(f.up, k));
    }
    // A key that is merely held does not count: in the fourth row A is held, yet this is false.
    EXPECT_EQ(in.anyKeyDown(), !f.down.empty());
  }
}

TEST(Input, StandardAxesAndButtonsReadByPlaceAsByName) {
  const std::pair<StandardAxis, const char*> axes[] = {{StandardAxis::Horizontal, "Horizontal"},
                                                       {StandardAxis::Vertical, "Vertical"},
                                                       {StandardAxis::CameraOrbit, "CameraOrbit"}};
  const std::pair<StandardButton, const char*> buttons[] = {{StandardButton::Jump, "Jump"},
                                                            {StandardButton::Board, "Board"}};
  for (size_t pick = 0; pick < 3; ++pick) {
    SCOPED_TRACE(pick);
    Input in;
    // Only the picked axis is set and the others stay at 0. If a place were tied to the wrong
    // name, the two readings would differ.
    in.virtualAxis(axes[pick].second).set("pad", 0.5f);
    // There are three axes but two buttons, so the last pick sets no button.
    if (pick < 2) in.virtualButton(buttons[pick].second).set("pad", true);
    in.beginFrame();
    for (const auto& [place, name] : axes) EXPECT_EQ(in.axis(place), in.axis(name)) << name;
    for (const auto& [place, name] : buttons) EXPECT_EQ(in.buttonDown(place), in.buttonDown(name)) << name;
    // Agreement alone would also hold if both readings were 0, so the value itself is checked too.
    EXPECT_EQ(in.axis(axes[pick].first), 0.5f);
  }
}
