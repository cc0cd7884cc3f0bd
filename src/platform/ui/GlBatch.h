// The GL backend of the interface: one small GLES 3.0 shader and a quad batcher that issues one
// draw per run of quads sharing a texture. Only made when a GL context exists.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/DrawList.h"

namespace eng {
class Log;
}

namespace eng::ui {

class GlBatch : public QuadSink {
 public:
  /// Compiles the shader and makes the buffers; null (logged) when GL refuses.
  static std::unique_ptr<GlBatch> create(Log& log);
  ~GlBatch() override;

  /// Sets the 2D state for a screen of this size.
  void begin(Vec2 screen);
  void quad(const UiQuad& q) override;
  /// Draws what is pending and puts back the depth and cull state it found.
  void end();
  /// Forgets the GL names without deleting them (their context is gone).
  void abandon();

  int drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  GlBatch() = default;
  bool init(Log& log);
  void flush();

  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
  int screenLoc_ = -1, textureLoc_ = -1;
  unsigned texture_ = 0;
  std::vector<Vertex> vertices_;
  int drawCalls_ = 0;
  bool depthWasOn_ = false, cullWasOn_ = false, scissorWasOn_ = false, blendWasOn_ = false;
  bool abandoned_ = false;
};

}  // namespace eng::ui
