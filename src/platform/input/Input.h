// Input of one frame: touches, the primary pointer, mouse buttons, keys, and the registry of named
// virtual axes and buttons that the on-screen controls, the keyboard, a gamepad and the input script
// feed. Devices (the window, the input script, tests) push events at any time; beginFrame() latches
// them, so a press and release between two frames is still seen as a press in one frame.
// Positions are pixels from the bottom-left corner of the screen.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};
  Vec2 deltaPosition{0};
};

enum class Key {
  Escape,  // the back key
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  Space,
  Enter,
  Tab,
  Shift,
  F11,
  C,
  P,
  E,
  Count
};

/// Strongest of the values that devices feed into a virtual axis or button.
class VirtualAxis {
 public:
  explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  /// Sets one device's contribution (-1..1); the axis reads the one of largest magnitude.
  void set(std::string_view device, float value);
  void clear(std::string_view device);
  float value() const { return value_; }

 private:
  friend class Input;
  void latch();
  std::string name_;
  std::vector<std::pair<std::string, float>> sources_;
  float value_ = 0;
};

class VirtualButton {
 public:
  explicit VirtualButton(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void set(std::string_view device, bool held);
  bool held() const { return held_; }
  bool down() const { return down_; }
  bool up() const { return up_; }

 private:
  friend class Input;
  void latch();
  std::string name_;
  std::vector<std::pair<std::string, bool>> sources_;
  int pendingPresses_ = 0;  // presses that were released before a frame saw them
  bool held_ = false, down_ = false, up_ = false;
};

/// The virtual axes and buttons every Input has from the start (by these names), read by place.
enum class StandardAxis { Horizontal, Vertical, CameraOrbit };
enum class StandardButton { Jump, Board };

class Input {
 public:
  Input();

  // ---- Devices push these.
  void touchDown(int finger, Vec2 position);
  void touchMove(int finger, Vec2 position);
  void touchUp(int finger);
  void touchCancel(int finger);
  void mouseMove(Vec2 position);
  void mouseButton(int button, bool down);
  void key(Key k, bool down);
  /// Drops every held touch, key and button (the app lost focus).
  void releaseAll();
  void setScreenSize(int w, int h) { screenW_ = w, screenH_ = h; }

  /// Latches the events pushed since the last frame. Called once at the start of every frame.
  void beginFrame();

  // ---- The game reads these.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_[i]; }
  const std::vector<Touch>& touches() const { return touches_; }
  /// Mouse button 0 is also the primary pointer: the first finger, or the mouse on desktop.
  bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_[b].down; }
  bool mouseButtonHeld(int b) const { return b >= 0 && b < 3 && mouse_[b].held; }
  bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouse_[b].up; }
  Vec2 mousePosition() const { return mousePos_; }
  bool keyDown(Key k) const { return keys_[idx(k)].down; }
  bool keyHeld(Key k) const { return keys_[idx(k)].held; }
  bool keyUp(Key k) const { return keys_[idx(k)].up; }
  bool backKeyDown() const { return keyDown(Key::Escape); }
  /// Some key went down this frame (the player is using a keyboard).
  bool anyKeyDown() const { return anyKeyDown_; }

  float axis(std::string_view name) const;
  bool buttonHeld(std::string_view name) const;
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;
  /// The same as by name ("Horizontal", ...), without looking the name up.
  float axis(StandardAxis a) const { return axes_[static_cast<size_t>(a)].value_; }
  bool buttonDown(StandardButton b) const { return buttons_[static_cast<size_t>(b)].down_; }
  /// The named axis or button, created on first use.
  VirtualAxis& virtualAxis(std::string_view name);
  VirtualButton& virtualButton(std::string_view name);

  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

 private:
  struct State {
    bool held = false, down = false, up = false;
    int pendingPresses = 0;  // press and release both arrived before a frame latched them
    bool pendingHeld = false;
  };
  struct Event {
    enum Kind { TouchDown, TouchMove, TouchUp, TouchCancel } kind;
    int finger;
    Vec2 position;
  };
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static void press(State& s, bool down);
  static void latch(State& s);
  void applyTouchEvent(const Event& e, std::vector<Event>& deferred);

  std::vector<Touch> touches_;
  std::vector<Event> events_, deferred_;
  std::array<State, 3> mouse_{};
  std::array<State, static_cast<size_t>(Key::Count)> keys_{};
  // The keys pressed, held or released since they were last at rest: the only ones a frame has to
  // latch (a key at rest latches to rest). A key is listed once, when an event first comes for it.
  std::vector<uint8_t> busyKeys_;
  std::array<bool, static_cast<size_t>(Key::Count)> keyBusy_{};
  Vec2 mousePos_{0};
  bool pointerFromTouch_ = false;
  bool anyKeyDown_ = false;
  std::vector<VirtualAxis> axes_;
  std::vector<VirtualButton> buttons_;
  int screenW_ = 1280, screenH_ = 800;
};

/// Key by its script name ("escape", "up", "w", ...); Key::Count when unknown.
Key keyFromName(std::string_view name);

}  // namespace eng
