/*
 * Collects device events as they arrive and turns them into per-frame state in beginFrame().
 * Touches are settled first, because the primary pointer is derived from them; its press must land
 * before the mouse buttons are latched. Keys are latched next, since the keyboard's share of the
 * virtual axes and buttons is read from them, and those are latched last. Touches, mouse buttons
 * and keys reach the game's queries only through this step, so down and up each last one frame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace eng {

// ---- Virtual axes and buttons.

void VirtualAxis::set(std::string_view device, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  for (auto& s : sources_)
    if (s.first == device) {
      s.second = value;
      return;
    }
  sources_.emplace_back(std::string(device), value);
}

void VirtualAxis::clear(std::string_view device) {
  std::erase_if(sources_, [&](const auto& s) { return s.first == device; });
}

void VirtualAxis::latch() {
  float best = 0;
  // The strict comparison lets the earlier source win a tie: -1 listed before 1 reads -1. With no
  // sources the axis reads 0.
  for (const auto& s : sources_)
    if (std::abs(s.second) > std::abs(best)) best = s.second;
  value_ = best;
}

void VirtualButton::set(std::string_view device, bool held) {
  for (auto& s : sources_)
    if (s.first == device) {
      // Only a change from released to held counts, so a device may repeat held = true without
      // adding presses.
      if (!s.second && held) ++pendingPresses_;
      s.second = held;
      return;
    }
  if (held) ++pendingPresses_;
  sources_.emplace_back(std::string(device), held);
}

void VirtualButton::latch() {
  bool any = false;
  for (const auto& s : sources_) any = any || s.second;
  const bool was = held_;
  // A press released before this frame still counts as a press now and a release next frame.
  const bool pressedBetween = !was && pendingPresses_ > 0;
  held_ = any || pressedBetween;
  down_ = !was && held_;
  up_ = was && !held_;
  // Cleared even if the button was already held: a release and new press between two frames then
  // read as one unbroken hold, with neither up nor down.
  pendingPresses_ = 0;
}

// ---- Input.

Input::Input() {
  // In this order, the places StandardAxis and StandardButton name: beginFrame feeds the first two
  // axes and buttons by place, and the game reads them so (none is ever removed).
  virtualAxis("Horizontal");
  virtualAxis("Vertical");
  virtualButton("Jump");
  virtualButton("Board");
  virtualAxis("CameraOrbit");
}

void Input::press(State& s, bool down) {
  if (down) {
    if (!s.pendingHeld) ++s.pendingPresses;
    s.pendingHeld = true;
  } else {
    s.pendingHeld = false;
  }
}

void Input::latch(State& s) {
  const bool was = s.held;
  // A quick tap leaves pendingHeld false and pendingPresses 1, so the key reads held and down now;
  // the next latch finds no press left and reports up.
  const bool now = s.pendingHeld || (!was && s.pendingPresses > 0);
  s.down = !was && now;
  s.up = was && !now;
  s.held = now;
  s.pendingPresses = 0;
}

void Input::touchDown(int finger, Vec2 p) { events_.push_back({Event::TouchDown, finger, p}); }
void Input::touchMove(int finger, Vec2 p) { events_.push_back({Event::TouchMove, finger, p}); }
void Input::touchUp(int finger) { events_.push_back({Event::TouchUp, finger, {}}); }
void Input::touchCancel(int finger) { events_.push_back({Event::TouchCancel, finger, {}}); }
void Input::mouseMove(Vec2 p) {
  // While a finger drives the pointer, mouse moves are ignored so they cannot pull it away from
  // the touch.
  if (!pointerFromTouch_) mousePos_ = p;
}
void Input::mouseButton(int b, bool down) {
  if (b >= 0 && b < 3) press(mouse_[b], down);
}
void Input::key(Key k, bool down) {
  // Key::Count is what keyFromName returns for an unknown name; as an index it would lie one past
  // the end of keys_.
  if (k == Key::Count) return;
  press(keys_[idx(k)], down);
  if (!keyBusy_[idx(k)]) {
    keyBusy_[idx(k)] = true;
    busyKeys_.push_back(static_cast<uint8_t>(idx(k)));
  }
}

void Input::releaseAll() {
  // Cancels go through the queue, so the touches stay listed until the next frame shows them as
  // Canceled.
  for (const Touch& t : touches_) events_.push_back({Event::TouchCancel, t.fingerId, {}});
  for (auto& m : mouse_) m.pendingHeld = false;
  for (auto& k : keys_) k.pendingHeld = false;
  for (auto& a : axes_) a.sources_.clear();
  for (auto& b : buttons_)
    for (auto& s : b.sources_) s.second = false;
}

void Input::applyTouchEvent(const Event& e, std::vector<Event>& deferred) {
  // Finished touches are skipped, so a finger that lifts and lands again within one frame gets a
  // new entry beside the ended one.
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
    return t.fingerId == e.finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  });
  switch (e.kind) {
    case Event::TouchDown:
      if (it == touches_.end()) {
        touches_.push_back({e.finger, TouchPhase::Began, e.position, {0, 0}});
        return;
      }
      // A second down for a finger that is still live is handled as a move.
      [[fallthrough]];
    case Event::TouchMove:
      if (it != touches_.end()) {
        // Moves add up within a frame: from x = 10 to 14 to 20 gives a delta of 10.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // Began is left alone, so a touch that lands and moves in one frame is still seen as new.
        if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
      }
      return;
    case Event::TouchUp:
    case Event::TouchCancel:
      if (it == touches_.end()) return;
      // A touch that began this frame ends in the next one, so its Began is seen.
      if (it->phase == TouchPhase::Began)
        deferred.push_back(e);
      else
        it->phase = e.kind == Event::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return;
  }
}

void Input::beginFrame() {
  // Finished touches stay listed for the frame that reports them and go at the start of the next.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  const int heldBefore = touchCount();
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  std::vector<Event> nextDeferred;
  // Swapped out first because applyTouchEvent may append to deferred_ during the loop. Held-over
  // events run before new ones, keeping arrival order: a tap between frames is Began in one frame,
  // Ended in the next and gone in the third.
  nextDeferred.swap(deferred_);
  for (const Event& e : nextDeferred) applyTouchEvent(e, deferred_);
  for (const Event& e : events_) applyTouchEvent(e, deferred_);
  events_.clear();

  // The first finger drives the primary pointer (mouse button 0) and its position.
  bool anyLive = false;
  for (const Touch& t : touches_)
    anyLive = anyLive || (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled);
  if (!pointerFromTouch_ && heldBefore == 0 && anyLive) {
    press(mouse_[0], true);
    pointerFromTouch_ = true;
  }
  if (pointerFromTouch_) {
    // If the first finger lifts while another stays down, the button remains held and the position
    // passes to the next touch once the ended one is removed.
    if (!touches_.empty()) mousePos_ = touches_.front().position;
    if (!anyLive) {
      press(mouse_[0], false);
      pointerFromTouch_ = false;
    }
  }
  for (auto& m : mouse_) latch(m);
  anyKeyDown_ = false;
  // The predicate also latches each listed key. A released key stays listed for one more frame, so
  // that its up flag is cleared before it leaves.
  std::erase_if(busyKeys_, [this](uint8_t i) {
    State& k = keys_[i];
    latch(k);
    anyKeyDown_ = anyKeyDown_ || k.down;
    const bool atRest = !k.held && !k.down && !k.up && !k.pendingHeld && k.pendingPresses == 0;
    if (atRest) keyBusy_[i] = false;
    return atRest;
  });

  // The keyboard feeds the virtual axes, the jump button (Space) and the board button (E). A key
  // pressed and released between two frames still counts as pressed for this one.
  auto held = [&](Key a, Key b) { return keys_[idx(a)].held || keys_[idx(b)].held; };
  // Opposite keys cancel: Right and Left together give 0.
  const float h = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  const float v = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  // Written every frame, zero included, so letting go of the keys withdraws the keyboard's share
  // and leaves other devices' values alone.
  axes_[0].set("keyboard", h);  // "Horizontal"
  axes_[1].set("keyboard", v);  // "Vertical"
  const auto pressed = [&](Key k) { return keys_[idx(k)].held || keys_[idx(k)].down; };
  buttons_[0].set("keyboard", pressed(Key::Space));  // "Jump"
  buttons_[1].set("keyboard", pressed(Key::E));      // "Board"

  for (auto& a : axes_) a.latch();
  for (auto& b : buttons_) b.latch();
}

float Input::axis(std::string_view name) const {
  // An unknown name reads as 0 and creates nothing, unlike virtualAxis().
  for (const auto& a : axes_)
    if (a.name_ == name) return a.value_;
  return 0;
}

bool Input::buttonHeld(std::string_view name) const {
  for (const auto& b : buttons_)
    if (b.name_ == name) return b.held_;
  return false;
}

bool Input::buttonDown(std::string_view name) const {
  for (const auto& b : buttons_)
    if (b.name_ == name) return b.down_;
  return false;
}

bool Input::buttonUp(std::string_view name) const {
  for (const auto& b : buttons_)
    if (b.name_ == name) return b.up_;
  return false;
}

VirtualAxis& Input::virtualAxis(std::string_view name) {
  for (auto& a : axes_)
    if (a.name_ == name) return a;
  // Adding an entry can move the vector's storage, so a reference returned earlier holds only
  // until the next axis is created.
  axes_.emplace_back(std::string(name));
  return axes_.back();
}

VirtualButton& Input::virtualButton(std::string_view name) {
  for (auto& b : buttons_)
    if (b.name_ == name) return b;
  buttons_.emplace_back(std::string(name));
  return buttons_.back();
}

Key keyFromName(std::string_view n) {
  struct Entry {
    std::string_view name;
    Key key;
  };
  static constexpr Entry table[] = {
      {"escape", Key::Escape}, {"back", Key::Escape}, {"up", Key::Up},       {"down", Key::Down},
      {"left", Key::Left},     {"right", Key::Right}, {"w", Key::W},         {"a", Key::A},
      {"s", Key::S},           {"d", Key::D},         {"space", Key::Space}, {"enter", Key::Enter},
      {"return", Key::Enter},  {"tab", Key::Tab},     {"shift", Key::Shift}, {"f11", Key::F11},
      {"c", Key::C},           {"p", Key::P},         {"e", Key::E}};
  std::string lower(n);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& e : table)
    if (e.name == lower) return e.key;
  return Key::Count;
}

}  // namespace eng
