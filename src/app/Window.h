// The game window: an SDL2 window with an OpenGL ES 3.0 context, and the device that turns SDL's
// events into the engine's input, screen size, pause and quit. Never used headless (no SDL_Init).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace eng {
class Engine;
}

namespace app {

struct WindowDef {
  std::string title = "Horn Crash";
  int width = 1280, height = 800;
  bool fullscreen = false;
  bool msaa = true;  ///< 4x when the driver offers it, else none
  bool vsync = true;
  bool hidden = false;  ///< benchmarks draw without showing anything
  bool resizable = true;
};

class Window {
 public:
  /// Opens the window and makes its GLES 3.0 context current; null with `error` set when it cannot.
  static std::unique_ptr<Window> open(const WindowDef& def, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles every pending event: input into engine.input(), resizes into engine.setScreenSize,
  /// focus and app lifecycle into engine.setPaused, F11 into fullscreen.
  void pumpEvents(eng::Engine& engine);
  /// Sleeps until an event arrives or `ms` pass (while paused in the background).
  void waitEvent(int ms);
  void present();

  /// A scripted run (--input): input, pads and focus changes from the desktop are ignored, so the
  /// script alone plays, as in a headless run. Quit, resizes and the app lifecycle still apply.
  void setScripted(bool on) { scripted_ = on; }
  bool quitRequested() const { return quit_; }
  /// True once after the GL context had to be made again (the renderer must rebuild).
  bool takeContextLost();
  int drawableWidth() const;
  int drawableHeight() const;
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on);
  bool vsync() const { return vsync_; }
  int samples() const { return samples_; }

 private:
  Window() = default;
  bool makeContext(std::string& error);
  void updatePause(eng::Engine& engine);
  int fingerFor(long long sdlFinger, bool allocate);
  void releaseFinger(long long sdlFinger);
  void openPads();
  /// Sees events as SDL queues them: going to the background pauses (and so saves) at once,
  /// before a phone stops the app or a browser stops calling frames for a hidden tab.
  static int lifecycleWatch(void* self, ::SDL_Event* e);
  void feedPads(eng::Engine& engine);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  int samples_ = 0;
  bool wantMsaa_ = true, wantVsync_ = true;
  bool contextLost_ = false;
  bool scripted_ = false;
  bool focusLost_ = false, minimized_ = false, background_ = false;
  bool startedHidden_ = false;      // a benchmark's hidden window is not in the background
  eng::Engine* engine_ = nullptr;   // the engine of the last pumpEvents, for the watch
  bool mouseTouching_ = false;      // the left button acts as finger 0
  std::vector<long long> fingers_;  // SDL finger of each of our finger ids (-1: free)
  std::vector<void*> pads_;         // open SDL game controllers
  bool padBack_ = false;
  float orbitDrag_ = 0;  // right-button mouse drag this frame, pixels
};

}  // namespace app
