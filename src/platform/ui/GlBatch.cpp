/*
 * Collects quads in memory and draws each run that shares a texture with one indexed call, keeping
 * the order in which they arrive. A frame is begin(), then quad() for each rectangle, then end().
 * begin() leaves the program, vertex array and vertex buffer bound, and flush() relies on them, so
 * code running in between must not change these bindings.
 */
#include "platform/ui/GlBatch.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Texture.h"

namespace eng::ui {

namespace {

// 2048 quads use 8192 vertices, well within the 16-bit indices; these would wrap above 16384
// quads.
constexpr int kMaxQuads = 2048;  // per draw; a longer run of one texture is split

// Maps pixels to clip space: on a screen 1280 wide, x = 0, 640 and 1280 become -1, 0 and 1. Both
// systems have y up, so nothing is flipped.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  fragColour = clamp(texture(uTexture, vUv) * vColour, 0.0, 1.0);
}
)";

}  // namespace

std::unique_ptr<GlBatch> GlBatch::create(Log& log) {
  std::unique_ptr<GlBatch> b(new GlBatch());
  if (!b->init(log)) {
    b->abandon();
    return nullptr;
  }
  return b;
}

bool GlBatch::init(Log& log) {
  GlProgramError error;
  program_ = buildGlProgram(kVertexShader, kFragmentShader, error);
  if (!program_) {
    if (error.stage == GlProgramError::Stage::Link)
      log.write("ui: interface shader does not link: " + error.log);
    else
      log.write("ui: interface shader does not compile: " + error.log);
    return false;
  }
  screenLoc_ = glGetUniformLocation(program_, "uScreen");
  textureLoc_ = glGetUniformLocation(program_, "uTexture");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(Vertex) * 4 * kMaxQuads, nullptr, GL_STREAM_DRAW);
  std::vector<uint16_t> indices(6 * kMaxQuads);
  // Two triangles per quad, corners 0, 1, 2 and 0, 2, 3; the second quad gets 4, 5, 6, 4, 6, 7.
  // The pattern never changes, so it is uploaded once.
  for (int q = 0; q < kMaxQuads; ++q) {
    const auto base = static_cast<uint16_t>(q * 4);
    const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                              base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
    std::copy(quad, quad + 6, indices.begin() + q * 6);
  }
  // The vertex array records this binding, so it must be bound here; flush() then needs no index
  // buffer call.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  vertices_.reserve(4 * kMaxQuads);
  if (glGetError() != GL_NO_ERROR) {
    log.write("ui: GL refused the interface's buffers; the interface is not drawn");
    return false;
  }
  return true;
}

GlBatch::~GlBatch() {
  // Once the context is gone, the names mean nothing and must not reach GL.
  if (abandoned_) return;
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void GlBatch::abandon() { abandoned_ = true; }

void GlBatch::begin(Vec2 screen) {
  drawCalls_ = 0;
  // The flags are read before the calls below change them, so that end() can restore them.
  depthWasOn_ = glIsEnabled(GL_DEPTH_TEST);
  cullWasOn_ = glIsEnabled(GL_CULL_FACE);
  scissorWasOn_ = glIsEnabled(GL_SCISSOR_TEST);
  blendWasOn_ = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Colour is weighted by source alpha, while alpha accumulates coverage: 0.5 over 0.5 gives 0.5 +
  // 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  glUseProgram(program_);
  glUniform2f(screenLoc_, screen.x, screen.y);
  glUniform1i(textureLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // The vertex array does not record this binding, and flush() uploads through it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  vertices_.clear();
  texture_ = 0;
}

void GlBatch::quad(const UiQuad& q) {
  const unsigned tex = q.texture ? q.texture->glHandle() : 0;
  if (!tex) return;
  // flush() must run before texture_ changes, since the pending vertices belong to the old
  // texture. The first quad after begin() also gets here, with nothing pending.
  if (tex != texture_ || vertices_.size() >= 4 * static_cast<size_t>(kMaxQuads)) flush();
  texture_ = tex;
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(
        {q.corner[i].x, q.corner[i].y, q.uv[i].x, q.uv[i].y, q.colour.r, q.colour.g, q.colour.b, q.colour.a});
}

void GlBatch::flush() {
  if (vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Orphan the buffer so the driver need not wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, sizeof(Vertex) * 4 * kMaxQuads, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  // Four vertices become six indices, so 3 quads give 12 / 4 * 6 = 18. The null pointer is an
  // offset into the bound index buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++drawCalls_;
  vertices_.clear();
}

void GlBatch::end() {
  flush();
  glBindVertexArray(0);
  glUseProgram(0);
  if (depthWasOn_) glEnable(GL_DEPTH_TEST);
  if (cullWasOn_) glEnable(GL_CULL_FACE);
  if (scissorWasOn_) glEnable(GL_SCISSOR_TEST);
  // begin() turned blending on, so it is switched off only if it was off before. The viewport and
  // blend function stay as begin() set them.
  if (!blendWasOn_) glDisable(GL_BLEND);
}

}  // namespace eng::ui
