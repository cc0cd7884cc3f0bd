/*
 * Opens an SDL window with a GLES 3.0 context, then turns SDL's event queue into engine input,
 * screen size and pause state. Opening tries one pixel format after another until a context is
 * accepted; each later pump drains the queue, converts positions to drawable pixels and merges the
 * gamepads at the end. Lost focus, minimizing and going to the background are separate flags that
 * together decide the pause, and an event watch sets the same flags as soon as events are queued.
 * A context lost in the background is remade during the pump, and the caller learns of it through
 * a flag that clears when read.
 */
#include "app/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"

namespace app {

namespace {

// Works on scancodes, which name a key's place rather than its letter, so W, A, S and D keep their
// layout on other keyboards. Anything not listed becomes Key::Count.
eng::Key keyOf(SDL_Scancode sc) {
  using eng::Key;
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;  // the phone's back key
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return Key::Shift;
    case SDL_SCANCODE_F11:
      return Key::F11;
    case SDL_SCANCODE_C:
      return Key::C;
    case SDL_SCANCODE_P:
      return Key::P;
    case SDL_SCANCODE_E:
      return Key::E;
    default:
      return Key::Count;
  }
}

// Events that come from the person at the desktop rather than from the system.
bool isPlayerEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_CONTROLLERDEVICEADDED:
      return true;
    case SDL_WINDOWEVENT:
      // Of the window events only focus, minimize, restore and hide are held back; size changes
      // still pass, so a scripted window can be resized.
      return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
             e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
             e.window.event == SDL_WINDOWEVENT_HIDDEN;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowDef& def, std::string& error) {
  // Makes Android's back button arrive as a key event, which keyOf turns into Escape, instead of
  // closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Stops SDL from making finger events out of the mouse. pumpEvents already plays the left button
  // as finger 0, so a click would otherwise count as two touches.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A missing gamepad subsystem is only a warning, while missing video below ends the attempt.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    eng::warn(std::string("window: no gamepad support: ") + SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // From here each early return destroys this object, and its destructor closes the window and the
  // SDL subsystems, so failures below need no cleanup of their own.
  std::unique_ptr<Window> w(new Window());
  w->fullscreen_ = def.fullscreen;
  w->wantMsaa_ = def.msaa;
  w->wantVsync_ = def.vsync;
  w->startedHidden_ = def.hidden;
  // With high DPI allowed the drawable can have more pixels than the window has points, which is
  // why pumpEvents scales mouse positions.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
  int width = std::max(1, def.width), height = std::max(1, def.height);
  if (def.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Start at the desktop's size too: without a window manager (a bare X server) the fullscreen
    // request alone leaves the window at its asked size while SDL reports the desktop's.
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) width = mode.w, height = mode.h;
  }

  // The sample count is part of the window's pixel format: try 4x, then make the window again without.
  for (int samples : {def.msaa ? 4 : 0, 0}) {
    // SDL keeps these attributes globally and reads them when the window is created, so each pass
    // resets and sets all of them before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    w->window_ =
        SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    // makeContext fills in the error itself when it fails, so the line below writes a message only
    // when there is no window at all.
    if (w->window_ && w->makeContext(error)) {
      w->samples_ = samples;
      break;
    }
    if (!w->window_) error = std::string("cannot open a window: ") + SDL_GetError();
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    // Without MSAA the list is {0, 0}; stopping after the first plain attempt avoids trying the
    // same format twice.
    if (samples == 0) break;
  }
  if (!w->window_) return nullptr;
  // A failed 4x attempt may have left its message behind although the plain one then worked.
  error.clear();
  eng::log(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
           reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(w->samples_) +
           "x MSAA, vsync " + (w->vsync_ ? "on" : "off"));
  return w;
}

// Serves both the first opening and the return from the background. context_ is assigned only
// after every check has passed, and a rejected context is deleted here, so a failure leaves the
// member as it was.
bool Window::makeContext(std::string& error) {
  SDL_GLContext ctx = SDL_GL_CreateContext(window_);
  if (!ctx) {
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;
  }
  if (SDL_GL_MakeCurrent(window_, ctx) != 0) {
    error = std::string("cannot use the OpenGL ES context: ") + SDL_GetError();
    SDL_GL_DeleteContext(ctx);
    return false;
  }
  // Some drivers hand out a lower version than asked; the renderer needs 3.0.
  GLint major = 0;
  // GL_MAJOR_VERSION is itself unknown to an ES 2.0 context: the query then raises a GL error and
  // major stays 0, so both are tested.
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (glGetError() != GL_NO_ERROR || major < 3) {
    error = "the OpenGL ES context is older than 3.0";
    SDL_GL_DeleteContext(ctx);
    return false;
  }
  context_ = ctx;
  // The swap interval belongs to the current context, so it is set again for each new one. vsync_
  // records what the driver accepted, not what was asked.
  vsync_ = wantVsync_ && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  return true;
}

// The watch goes first because it holds a pointer to this object. The context goes before its
// window, and the pads are closed while their subsystem still runs. The null checks let a
// half-opened window pass through here too.
Window::~Window() {
  SDL_DelEventWatch(&Window::lifecycleWatch, this);
  eng::Texture::contextLost();  // textures still cached must not delete names of a dead context
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  for (void* p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// fullscreen_ changes only when SDL agrees, so the next F11 toggles from the real state. The
// desktop flavour of fullscreen keeps the display's own resolution.
void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
  else
    eng::warn(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
}

void Window::present() { SDL_GL_SwapWindow(window_); }

// Passing null leaves the event in the queue, where the next pumpEvents finds it.
void Window::waitEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

bool Window::takeContextLost() {
  const bool lost = contextLost_;
  contextLost_ = false;
  return lost;
}

// Gives an SDL finger a small stable id, its index in fingers_. Returns -1 for an unknown finger
// unless allocate is set. With fingers_ = {-1, 7} a new finger takes id 0, or id 2 while the mouse
// is holding slot 0.
int Window::fingerFor(long long sdlFinger, bool allocate) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == sdlFinger) return static_cast<int>(i);
  if (!allocate) return -1;
  // The lowest free id, so the first finger on a phone is finger 0 like the mouse on a desktop.
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == -1 && !(i == 0 && mouseTouching_)) {
      fingers_[i] = sdlFinger;
      return static_cast<int>(i);
    }
  // Keeps slot 0 for the mouse: with an empty list a free entry is added first, so the new finger
  // gets id 1.
  if (fingers_.empty() && mouseTouching_) fingers_.push_back(-1);
  fingers_.push_back(sdlFinger);
  return static_cast<int>(fingers_.size() - 1);
}

// The entry is marked free rather than erased, because erasing would shift the ids of fingers
// still down.
void Window::releaseFinger(long long sdlFinger) {
  for (auto& f : fingers_)
    if (f == sdlFinger) f = -1;
}

// Any one of the three reasons pauses, and all must be gone to resume. The engine hears only of
// changes, so the watch and the event loop can both report the same event.
void Window::updatePause(eng::Engine& engine) {
  const bool pause = focusLost_ || minimized_ || background_;
  if (pause == engine.paused()) return;
  // Touches held at the pause are forgotten, so a release arriving afterwards matches no id and is
  // ignored.
  if (pause) mouseTouching_ = false, std::fill(fingers_.begin(), fingers_.end(), -1);
  engine.setPaused(pause);  // stores the preferences when pausing
}

// SDL calls this while an event is being queued, ahead of the loop in pumpEvents, which later
// handles the same event again. Nothing happens until an engine is known. SDL ignores the return
// value of a watch.
int Window::lifecycleWatch(void* self, SDL_Event* e) {
  auto* w = static_cast<Window*>(self);
  if (!w->engine_) return 0;
  if (e->type == SDL_APP_WILLENTERBACKGROUND) {
    w->background_ = true;
    w->updatePause(*w->engine_);
  } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN && !w->startedHidden_ &&
             !w->scripted_) {
    w->minimized_ = true;
    w->updatePause(*w->engine_);
  }
  return 0;
}

void Window::pumpEvents(eng::Engine& engine) {
  // engine_ is null only before the first call, so the watch is added once.
  if (!engine_) SDL_AddEventWatch(&Window::lifecycleWatch, this);
  engine_ = &engine;
  eng::Input& in = engine.input();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const int dw = std::max(1, drawableWidth()), dh = std::max(1, drawableHeight());
  const float sx = static_cast<float>(dw) / std::max(1, ww), sy = static_cast<float>(dh) / std::max(1, wh);
  // Window points (y down) to drawable pixels from the bottom-left.
  auto mousePixel = [&](int x, int y) { return eng::Vec2(x * sx, static_cast<float>(dh) - 1 - y * sy); };
  // Finger positions come as fractions of the window from 0 to 1, so they are multiplied by the
  // pixel size directly.
  auto touchPixel = [&](float x, float y) { return eng::Vec2(x * dw, (1 - y) * dh); };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A scripted run's only player is its script: the desktop's pointer, keys, pads and focus
    // changes never reach it, so a window replays a script as a headless run does.
    if (scripted_ && isPlayerEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        background_ = true;
        updatePause(engine);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        // Phones may drop the context while in the background: make it again and say so.
        if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
          eng::warn("window: GL context lost in the background; making a new one");
          SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
          // If makeContext fails, context_ stays null and the destructor does not delete the old
          // context a second time.
          context_ = nullptr;
          std::string error;
          if (!makeContext(error)) {
            eng::warn("window: " + error);
            quit_ = true;
          }
          contextLost_ = true;
        }
        updatePause(engine);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            // Asks for the drawable size because the numbers in the event are in window points.
            engine.setScreenSize(drawableWidth(), drawableHeight());
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_HIDDEN:
            // A window opened hidden on purpose must not count as minimized, or it would start out
            // paused.
            if (!startedHidden_) minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            break;
          default:
            break;
        }
        updatePause(engine);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key is one press and F11 does not keep flipping the
        // window.
        if (e.key.repeat) break;
        const bool down = e.type == SDL_KEYDOWN;
        if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) setFullscreen(!fullscreen_);
        in.key(keyOf(e.key.keysym.scancode), down);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, reported below as itself
        in.mouseMove(mousePixel(e.motion.x, e.motion.y));
        // Several motions can arrive in one pump, so their horizontal steps are summed and applied
        // once after the loop.
        if (e.motion.state & SDL_BUTTON_RMASK) orbitDrag_ += static_cast<float>(e.motion.xrel);
        if (mouseTouching_) in.touchMove(0, mousePixel(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                           : e.button.button == SDL_BUTTON_RIGHT  ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        if (button < 0) break;
        const eng::Vec2 p = mousePixel(e.button.x, e.button.y);
        // The position is updated before the button, so the press is reported with the pointer
        // already in place.
        in.mouseMove(p);
        in.mouseButton(button, down);
        if (button == 0) {
          // A real finger may already own id 0. The click then still counts as a mouse button but
          // starts no touch.
          const bool slotFree = fingers_.empty() || fingers_[0] == -1;
          if (down && !mouseTouching_ && slotFree) {
            mouseTouching_ = true;
            in.touchDown(0, p);
          } else if (!down && mouseTouching_) {
            mouseTouching_ = false;
            in.touchMove(0, p);
            in.touchUp(0);
          }
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        openPads();
        break;
      case SDL_FINGERDOWN: {
        const int id = fingerFor(static_cast<long long>(e.tfinger.fingerId), true);
        in.touchDown(id, touchPixel(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION: {
        const int id = fingerFor(static_cast<long long>(e.tfinger.fingerId), false);
        if (id >= 0) in.touchMove(id, touchPixel(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        const int id = fingerFor(static_cast<long long>(e.tfinger.fingerId), false);
        // A finger whose id was cleared by a pause, or that went down before events were read, has
        // no id and is skipped.
        if (id >= 0) {
          in.touchMove(id, touchPixel(e.tfinger.x, e.tfinger.y));
          in.touchUp(id);
          releaseFinger(static_cast<long long>(e.tfinger.fingerId));
        }
        break;
      }
      default:
        break;
    }
  }
  if (!scripted_) {
    feedPads(engine);
    // Dragging with the right mouse button orbits the camera: 40 pixels a frame is full speed.
    in.virtualAxis("CameraOrbit").set("mouse", std::clamp(orbitDrag_ / 40.0f, -1.0f, 1.0f));
  }
  // Cleared on every call, so the axis falls back to 0 once the drag stops. A sum of 10 gives
  // 0.25, and 60 is clamped to 1.
  orbitDrag_ = 0;
  // Equal values mean a mismatch: wanting the screen awake while the saver is enabled, or the
  // reverse. SDL is called only then.
  if (engine.keepScreenAwake() == static_cast<bool>(SDL_IsScreenSaverEnabled()))
    engine.keepScreenAwake() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

// Gamepads: the left stick (or the d-pad) feeds the same virtual axes as the joystick and keys,
// A (the south button) is the jump button and also boards or leaves a vehicle, as E does on the
// keyboard (boarding starts with a jump); B or Back is the back key; the right stick orbits the camera.
void Window::openPads() {
  // Each added device triggers a scan of all of them; joysticks SDL has no controller mapping for
  // are skipped.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    // Opening a pad that is already open returns the same pointer, so the search keeps it from
    // being listed and read twice.
    if (c && std::find(pads_.begin(), pads_.end(), static_cast<void*>(c)) == pads_.end()) pads_.push_back(c);
  }
}

// Merges all pads into one set of values: the strongest deflection wins on each axis, and a button
// counts if any pad holds it. With 0.3 on one stick and -0.8 on another the result is -0.8.
void Window::feedPads(eng::Engine& engine) {
  eng::Input& in = engine.input();
  float h = 0, v = 0;
  bool jump = false, back = false;
  float orbit = 0;  // the right stick turns the camera about the goat
  for (void* p : pads_) {
    auto* c = static_cast<SDL_GameController*>(p);
    // An unplugged pad stays in the list but adds nothing, so its last stick position does not
    // linger.
    if (!SDL_GameControllerGetAttached(c)) continue;
    auto axis = [&](SDL_GameControllerAxis a) {
      // A raw 3277 is about 0.1 and becomes 0, 16384 gives about 0.5, and -32768 falls just past
      // -1 and is clamped.
      const float value = SDL_GameControllerGetAxis(c, a) / 32767.0f;
      return std::abs(value) < 0.15f ? 0.0f : std::clamp(value, -1.0f, 1.0f);  // stick dead zone
    };
    auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
    // SDL's stick y grows downward, so it is negated to make up positive. A pressed d-pad
    // direction then replaces the stick's value with full deflection.
    float ph = axis(SDL_CONTROLLER_AXIS_LEFTX), pv = -axis(SDL_CONTROLLER_AXIS_LEFTY);
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) ph = -1;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) ph = 1;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) pv = 1;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) pv = -1;
    if (std::abs(ph) > std::abs(h)) h = ph;
    if (std::abs(pv) > std::abs(v)) v = pv;
    jump = jump || button(SDL_CONTROLLER_BUTTON_A);
    if (const float rx = axis(SDL_CONTROLLER_AXIS_RIGHTX); std::abs(rx) > std::abs(orbit)) orbit = rx;
    back = back || button(SDL_CONTROLLER_BUTTON_B) || button(SDL_CONTROLLER_BUTTON_BACK);
  }
  // Once a pad has been opened the values are written on every call, zeros included, so releasing
  // a stick is seen.
  if (pads_.empty()) return;
  in.virtualAxis("Horizontal").set("gamepad", h);
  in.virtualAxis("Vertical").set("gamepad", v);
  in.virtualButton("Jump").set("gamepad", jump);
  in.virtualButton("Board").set("gamepad", jump);
  in.virtualAxis("CameraOrbit").set("gamepad", orbit);
  // Escape is shared with the keyboard, so only a change is sent; an idle pad would otherwise
  // release a key held there.
  if (back != padBack_) in.key(eng::Key::Escape, back);
  padBack_ = back;
}

}  // namespace app
