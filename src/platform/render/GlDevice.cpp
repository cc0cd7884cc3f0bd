/*
 * Turns draw lists and particle arrays into GL calls and owns the GL objects they need. ready()
 * builds the programs once; after that a frame runs from beginFrame(), through an optional scene
 * target, the shadow map, surfaces and particles, to endFrame(). Meshes are uploaded lazily by
 * gpuMesh() when a batch first needs them or their version has changed, and per-instance data goes
 * through one shared stream buffer. A small state cache skips redundant calls and holds only
 * between beginFrame() and endFrame(), so code that calls GL directly must keep it in step.
 */
#include "platform/render/GlDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shaders.h"
#include "platform/render/Texture.h"

namespace eng {

namespace {

// Attribute locations shared by the shaders and the VAO setup. A matrix attribute takes four
// consecutive locations, so the model matrix fills 4 to 7 and the tint follows at 8. Particles use
// another program and reuse 4 and 5 for their own two vectors.
enum Attrib : GLuint {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kUv = 3,
  kModel0 = 4,
  kTint = 8,
  kCenterSize = 4,
  kParticleColor = 5,
};

// Vertex layout in the mesh buffers: position, normal as signed 10-bit x, y, z (the driver keeps a
// copy of every buffer; a float normal would take 8 bytes more per vertex for no visible gain),
// RGBA8 colour, uv (28 bytes).
struct PackedVertex {
  float position[3];
  // Three 10-bit fields as packNormal() lays them out; the top two bits stay 0.
  uint32_t normal;
  uint8_t color[4];
  float uv[2];
};
static_assert(sizeof(PackedVertex) == 28);
// pointInstances() relies on this layout: the matrix in bytes 0 to 63, the tint at 64. A new field
// must change the attribute setup as well.
static_assert(sizeof(InstanceData) == 80);
static_assert(sizeof(ParticleInstance) == 32);

constexpr GLint kShadowUnit = 1;

// NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// A normal in GL_INT_2_10_10_10_REV: x in the low bits, each component signed, 511 meaning 1.
/// A normal longer than the range keeps its direction (the surface shader only uses that).
uint32_t packNormal(Vec3 n) {
  const float big = std::max({std::abs(n.x), std::abs(n.y), std::abs(n.z)});
  // Dividing all three by the largest component keeps the direction: (2, 1, 0) becomes (1, 0.5,
  // 0). Clamping each component alone would give (1, 1, 0) and bend the normal. Shorter normals
  // are left as they are.
  if (big > 1) n /= big;
  auto part = [](float v) {
    const int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    // The mask keeps the low ten bits of the two's complement value, so -1 gives -511, stored as
    // 513. Without it the sign bits would spill over the neighbouring components.
    return static_cast<uint32_t>(q) & 0x3ffu;
  };
  return part(n.x) | part(n.y) << 10 | part(n.z) << 20;
}

// Returns 0 on failure, with error set to the program's name, the failing stage and the log; on
// success error is left alone.
GLuint link(const shaders::Program& p, std::string& error) {
  GlProgramError e;
  const GLuint prog = buildGlProgram(p.vertex.c_str(), p.fragment.c_str(), e);
  if (!prog) {
    const char* stage = e.stage == GlProgramError::Stage::Vertex     ? " vertex: "
                        : e.stage == GlProgramError::Stage::Fragment ? " fragment: "
                                                                     : " link: ";
    error = p.name + stage + e.log;
  }
  return prog;
}

/// Bilinear filtering without wrap for the bound 2D texture (the scene target, the shadow map).
void linearClampSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void uniform(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }
// glm stores matrices by column as GL expects, hence no transpose.
void uniform(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace

GlDevice::GlDevice() = default;

GlDevice::~GlDevice() {
  // After forget() ok_ is false, so names that belonged to a lost context are not deleted here.
  if (!ok_) return;
  for (auto& [uid, g] : meshes_) release(g);
  for (GLuint p : {surface_.id, surfaceAlpha_.id, simple_.id, simpleAlpha_.id, depth_.id, particles_.id, stretch_.id})
    if (p) glDeleteProgram(p);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

void GlDevice::forget() {
  // The names died with the context; deleting them now could hit names of a new context.
  meshes_.clear();
  surface_ = {}, surfaceAlpha_ = {}, simple_ = {}, simpleAlpha_ = {}, depth_ = {}, particles_ = {}, stretch_ = {};
  sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, emptyVao_ = 0, sceneWidth_ = 0, sceneHeight_ = 0,
  sceneBroken_ = false, drawFbo_ = 0;
  instanceVbo_ = 0, instanceCapacity_ = 0;
  shadowTex_ = 0, shadowFbo_ = 0, shadowSize_ = 0, shadowBroken_ = false;
  // Clearing initTried_ lets the next ready() build everything again in the new context. The
  // particle meshes are kept: with meshes_ empty, they are uploaded again on their next use.
  initTried_ = false, ok_ = false;
  Texture::contextLost();
}

bool GlDevice::ready() {
  // The result of the first attempt is remembered, so a failure is not retried and logged on every
  // frame; only forget() allows another try.
  if (!initTried_) {
    initTried_ = true;
    ok_ = init();
  }
  return ok_;
}

bool GlDevice::init() {
  std::string error;
  auto fail = [&](const std::string& why) {
    warn("renderer: cannot start: " + why);
    return false;
  };
  // Each link runs only if the one before it succeeded. A non-zero last program therefore means
  // all seven exist, and error describes the first one that failed.
  const GLuint surf = link(shaders::surface(false), error);
  const GLuint surfA = surf ? link(shaders::surface(true), error) : 0;
  const GLuint dep = surfA ? link(shaders::depth(), error) : 0;
  const GLuint part = dep ? link(shaders::particles(), error) : 0;
  const GLuint simp = part ? link(shaders::surface(false, true), error) : 0;
  const GLuint simpA = simp ? link(shaders::surface(true, true), error) : 0;
  const GLuint str = simpA ? link(shaders::stretch(), error) : 0;
  if (!str) {
    for (GLuint p : {surf, surfA, dep, part, simp, simpA})
      if (p) glDeleteProgram(p);
    return fail(error);
  }
  for (auto [prog, linked] : {std::pair{&surface_, surf}, std::pair{&surfaceAlpha_, surfA}, std::pair{&simple_, simp},
                              std::pair{&simpleAlpha_, simpA}}) {
    SurfaceProgram& p = *prog;
    const GLuint id = linked;  // a plain local: lambdas may not capture structured bindings in clang 14
    p.id = id;
    auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
    p.viewProj = u("uViewProj"), p.shadowMatrix = u("uShadowMatrix"), p.shadowNormalOffset = u("uShadowNormalOffset");
    p.texture = u("uTexture"), p.shadowMap = u("uShadowMap"), p.color = u("uColor"), p.lit = u("uLit");
    p.blended = u("uBlended"), p.shadows = u("uShadows"), p.shadowTexel = u("uShadowTexel");
    p.shadowStrength = u("uShadowStrength"), p.ambientSky = u("uAmbientSky"), p.ambientGround = u("uAmbientGround");
    p.lightCount = u("uLightCount"), p.lightDir = u("uLightDir"), p.lightColor = u("uLightColor");
    p.cameraPos = u("uCameraPos"), p.fogColor = u("uFogColor"), p.fogRange = u("uFogRange");
    p.textured = u("uTextured");
    // glUniform calls act on the program in use. Sampler units are stored in the program itself,
    // so setting them once here is enough for its lifetime.
    glUseProgram(id);
    glUniform1i(p.texture, 0);
    glUniform1i(p.shadowMap, kShadowUnit);
  }
  stretch_.id = str;
  stretch_.texture = glGetUniformLocation(str, "uTexture");
  glUseProgram(str);
  glUniform1i(stretch_.texture, 0);
  depth_.id = dep;
  depth_.viewProj = glGetUniformLocation(dep, "uViewProj");
  particles_.id = part;
  {
    auto u = [&](const char* n) { return glGetUniformLocation(part, n); };
    particles_.viewProj = u("uViewProj"), particles_.cameraRight = u("uCameraRight"),
    particles_.cameraUp = u("uCameraUp");
    particles_.billboard = u("uBillboard"), particles_.lightDir = u("uLightDir"),
    particles_.cameraPos = u("uCameraPos");
    particles_.fogColor = u("uFogColor"), particles_.fogRange = u("uFogRange");
  }
  glUseProgram(0);
  glGenBuffers(1, &instanceVbo_);
  if (!particleQuad_) particleQuad_ = meshes::quad({1, 1});
  if (!particleCube_) particleCube_ = meshes::box({});
  if (const GLenum err = glGetError(); err != GL_NO_ERROR) return fail("GL error " + std::to_string(err));
  return true;
}

void GlDevice::beginFrame(int width, int height) {
  // A window of zero size still gets a 1 by 1 viewport, which also keeps the lower bound of the
  // clamp in beginSceneTarget() from exceeding its upper one.
  width_ = std::max(1, width), height_ = std::max(1, height);
  screenWidth_ = width_, screenHeight_ = height_;
  drawFbo_ = 0;
  auto& retired = detail::retiredMeshes();
  // Destroyed meshes leave their uid in this list and their buffers are deleted here. A uid
  // without an entry has no buffers in this device and is passed over.
  for (uint64_t uid : retired)
    if (auto it = meshes_.find(uid); it != meshes_.end()) {
      release(it->second);
      meshes_.erase(it);
    }
  retired.clear();
  // -1 equals neither true nor false, so the first setBlend(), setCull() or setDepthWrite() of the
  // frame reaches GL whatever other drawers left behind.
  program_ = 0, texture_ = 0, blend_ = -1, cull_ = -1, depthWrite_ = -1;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glFrontFace(GL_CW);  // the world is left-handed: front faces wind clockwise on screen
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Alpha has its own factors so that the target's coverage is kept: drawing alpha 0.3 over 1
  // gives 0.3 + 0.7 = 1. With the colour factors it would give 0.09 + 0.7 = 0.79.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glVertexAttrib4f(kUv, 0, 0, 0, 1);  // what meshes without UVs read
}

// These calls go past the state cache, so the cached values are stale from here until the next
// beginFrame().
void GlDevice::endFrame() {
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  // The depth mask also governs glClear, so leaving it off would make a later drawer's depth clear
  // do nothing.
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
}

void GlDevice::clear(bool color, Color c, bool depth) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, 1);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // glClear skips the depth buffer while depth writes are off, and a blended batch or the
    // particles may have left them so.
    setDepthWrite(true);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

// ---- The scene target (single-sampled, at the render scale).

bool GlDevice::beginSceneTarget(int width, int height) {
  // The target never exceeds the screen: asking for 1600 by 900 on a 1280 by 720 screen gives 1280
  // by 720.
  width = std::clamp(width, 1, screenWidth_), height = std::clamp(height, 1, screenHeight_);
  // One failure is final until forget(), which avoids a new attempt and warning every frame.
  if (sceneBroken_) return false;
  // Storage is made only on first use or when the size changes; the GL names are kept and given
  // new storage.
  if (!sceneFbo_ || width != sceneWidth_ || height != sceneHeight_) {
    if (!sceneFbo_) glGenFramebuffers(1, &sceneFbo_);
    if (!sceneColor_) glGenTextures(1, &sceneColor_);
    if (!sceneDepth_) glGenRenderbuffers(1, &sceneDepth_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    linearClampSampling();
    glBindTexture(GL_TEXTURE_2D, 0);
    // The binds above went past bindTexture(), so the cache is told that unit 0 now holds nothing.
    texture_ = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      warn("renderer: no scene target (framebuffer status " + std::to_string(status) + "); drawing at full size");
      sceneBroken_ = true;
      return false;
    }
    // Recorded only once the framebuffer is complete, since a matching size is what lets later
    // frames skip the setup.
    sceneWidth_ = width, sceneHeight_ = height;
  }
  // drawFbo_ remembers the target so that renderShadowMap(), which binds its own framebuffer, can
  // return to it.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_ = sceneFbo_);
  width_ = width, height_ = height;
  glViewport(0, 0, width_, height_);
  return true;
}

void GlDevice::presentSceneTarget() {
  // The depth the scene left is of no use to anyone: tell a tiled GPU not to write it back.
  const GLenum depth = GL_DEPTH_ATTACHMENT;
  // This acts on the framebuffer currently bound, so it has to come before the switch to the
  // screen.
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_ = 0);
  width_ = screenWidth_, height_ = screenHeight_;
  glViewport(0, 0, width_, height_);
  setBlend(false);
  setCull(false);
  setDepthWrite(false);
  // The depth test is not part of the state cache; beginFrame() turns it on again.
  glDisable(GL_DEPTH_TEST);
  useProgram(stretch_.id);
  bindTexture(sceneColor_);
  if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(emptyVao_);
  // No vertex arrays are enabled in this VAO, so the vertex shader has to produce the three
  // corners without attributes.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

// ---- State cache.

void GlDevice::useProgram(unsigned id) {
  // Every program switch within a frame should go through here; a direct glUseProgram would leave
  // program_ wrong and a later switch could be skipped.
  if (program_ != id) glUseProgram(program_ = id);
}
void GlDevice::setBlend(bool on) {
  if (blend_ == on) return;
  blend_ = on;
  on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}
void GlDevice::setCull(bool on) {
  if (cull_ == on) return;
  cull_ = on;
  on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}
void GlDevice::setDepthWrite(bool on) {
  if (depthWrite_ == on) return;
  depthWrite_ = on;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}
void GlDevice::bindTexture(unsigned id) {
  // The cache covers texture unit 0 only. The shadow map is bound directly on its own unit and
  // does not touch texture_.
  if (texture_ == id) return;
  texture_ = id;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id);
}

// ---- Meshes.

GlDevice::GpuMesh* GlDevice::gpuMesh(const Mesh& mesh) {
  // Creates an empty entry for a mesh not seen before. References into an unordered_map survive
  // later insertions, so the returned pointer stays good until the entry is erased.
  GpuMesh& g = meshes_[mesh.uid()];
  if (!g.vao || g.version != mesh.version()) upload(mesh, g);
  // An index count of 0 marks a mesh that failed validation or has nothing to draw; callers skip
  // the batch on null.
  return g.indexCount > 0 ? &g : nullptr;
}

void GlDevice::upload(const Mesh& mesh, GpuMesh& g) {
  g.version = mesh.version();
  // Zeroed first, so that the early return below leaves the mesh undrawable instead of drawing its
  // old buffers under the new version.
  g.indexCount = 0;
  // A mesh whose arrays were freed is built again from its source for the upload (after a lost
  // context), and that copy is let go at once.
  std::shared_ptr<Mesh> rebuilt;
  if (mesh.cpuCopyDropped()) rebuilt = mesh.rebuilt();
  const Mesh& data = rebuilt ? *rebuilt : mesh;
  if (const std::string why = data.validate(); !why.empty()) {
    const std::string line = "renderer: mesh \"" + mesh.name + "\" not drawn: " + why;
    // An invalid mesh that has no VAO yet comes back here each time it is drawn; remembering the
    // text keeps the log to one line per problem.
    if (std::find(reported_.begin(), reported_.end(), line) == reported_.end()) {
      reported_.push_back(line);
      warn(line);
    }
    return;
  }
  // A new version of a mesh reuses its VAO and buffers and only replaces their contents.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  mesh.markGpuResident();
  const size_t n = data.vertexCount();
  // A mesh without UVs (nothing textured draws it) leaves them out of its buffer: the attribute
  // then reads its constant (0, 0) like an untextured surface expects.
  const bool uvs = !data.uvs.empty();
  // The uv is the last field of PackedVertex, so leaving it out just shortens the stride from 28
  // to 20 bytes: 1000 vertices take 20000 bytes instead of 28000.
  const size_t stride = uvs ? sizeof(PackedVertex) : offsetof(PackedVertex, uv);
  scratch_.resize(n * stride);
  for (size_t i = 0; i < n; ++i) {
    PackedVertex v;
    std::memcpy(v.position, &data.positions[i], sizeof v.position);
    v.normal = packNormal(data.normals[i]);
    const Color c = data.colors.empty() ? Color{} : data.colors[i];
    v.color[0] = toByte(c.r), v.color[1] = toByte(c.g), v.color[2] = toByte(c.b), v.color[3] = toByte(c.a);
    if (uvs) v.uv[0] = data.uvs[i].x, v.uv[1] = data.uvs[i].y;
    // Copies only stride bytes, so without UVs the unset v.uv is never read.
    std::memcpy(scratch_.data() + i * stride, &v, stride);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
  const auto glStride = static_cast<GLsizei>(stride);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, glStride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, position)));
  glEnableVertexAttribArray(kNormal);
  // The packed format requires a size of 4 although the normal has three components. Normalizing
  // turns 511 back into 1.
  glVertexAttribPointer(kNormal, 4, GL_INT_2_10_10_10_REV, GL_TRUE, glStride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, glStride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  if (uvs) {
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, glStride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  } else {
    glDisableVertexAttribArray(kUv);  // a reused VAO may have had them
  }
  // The element buffer binding is part of the VAO, so this must happen while g.vao is bound; the
  // draw calls then need only the VAO.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  if (data.wideIndices()) {
    g.indexType = GL_UNSIGNED_INT;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4), data.indices.data(),
                 GL_STATIC_DRAW);
  } else {
    g.indexType = GL_UNSIGNED_SHORT;
    // The vertices were copied by glBufferData, so the scratch memory can be reused. Narrow
    // indices take half the space: 300 indices need 600 bytes instead of 1200.
    scratch_.resize(data.indices.size() * 2);
    auto* idx = reinterpret_cast<uint16_t*>(scratch_.data());
    for (size_t i = 0; i < data.indices.size(); ++i) idx[i] = static_cast<uint16_t>(data.indices[i]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
  // Read before the arrays may be dropped below, as data can be the mesh itself. Setting it last
  // also marks the upload as finished for gpuMesh().
  g.indexCount = static_cast<int>(data.indices.size());
  // A merged scenery cell needs megabytes here once; keep only what small meshes reuse.
  if (scratch_.capacity() > (1u << 20)) std::vector<uint8_t>().swap(scratch_);
  // The GPU holds it now: a mesh that can be built again needs no arrays until then.
  mesh.dropCpuCopyIfRebuildable();
}

void GlDevice::release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  // Zeroed names make a second release harmless and would make gpuMesh() upload again.
  g = {};
}

// ---- Instances.

void GlDevice::streamInstances(const void* data, size_t bytes) {
  // All passes share this one buffer, and each call replaces its contents. The draws that read one
  // set of instances must be issued before the next set is streamed. The buffer stays bound to
  // GL_ARRAY_BUFFER on return, which drawParticles() relies on.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (bytes > instanceCapacity_) {
    // Grows to at least double, so a slowly rising count does not reallocate at each step: from
    // 1000 bytes, a need for 1200 gives 2000, and a need for 5000 gives 5000.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for the previous pass to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlDevice::pointInstances(size_t byteOffset) {
  // glVertexAttribPointer records the buffer bound at that moment, in the VAO bound at that
  // moment. The caller must therefore have bound the mesh's VAO already.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(InstanceData);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModel0 + i);
    // An instanced draw in ES 3.0 starts at instance 0, so a batch is reached by shifting the
    // pointers. A batch with first = 3 starts at byte 240, with its matrix columns at 240, 256,
    // 272 and 288 and its tint at 304.
    glVertexAttribPointer(kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(byteOffset + i * 16));
    // A divisor of 1 advances the attribute once per instance rather than once per vertex.
    glVertexAttribDivisor(kModel0 + i, 1);
  }
  glEnableVertexAttribArray(kTint);
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(byteOffset + 64));
  glVertexAttribDivisor(kTint, 1);
}

void GlDevice::constantInstance(const InstanceData& d) {
  // With the arrays off, the attributes read these current values: one plain draw per renderer.
  for (GLuint i = 0; i < 4; ++i) {
    // Which arrays are enabled is stored in the VAO, so this must be repeated for each mesh: an
    // earlier instanced draw may have left them on. The constant values themselves belong to the
    // context.
    glDisableVertexAttribArray(kModel0 + i);
    glVertexAttrib4fv(kModel0 + i, glm::value_ptr(d.model[i]));
  }
  glDisableVertexAttribArray(kTint);
  glVertexAttrib4fv(kTint, glm::value_ptr(d.tint));
}

// ---- Shadow map.

bool GlDevice::ensureShadowMap(int size) {
  // Clamped before the comparison below, so a request outside the range, say 8000, matches the
  // existing 4096 map and does not rebuild it each frame.
  size = std::clamp(size, 256, 4096);
  if (shadowBroken_) return false;
  if (shadowFbo_ && shadowSize_ == size) return true;
  if (!shadowTex_) glGenTextures(1, &shadowTex_);
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  // Working on the shadow unit leaves the cached texture binding of unit 0 valid.
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // 16 bits of depth are plenty for an orthographic light over this world (its depth range is a few
  // hundred metres, the bias a few centimetres) and take half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  linearClampSampling();
  // Makes the texture return the result of a depth comparison instead of the stored depth, as a
  // shadow sampler needs.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has no colour attachment, so drawing and reading colour are switched off. This
  // is kept in the framebuffer object and need not be repeated each pass.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    warn("renderer: shadow map unavailable (framebuffer status " + std::to_string(status) +
         "); drawing without shadows");
    shadowBroken_ = true;
    return false;
  }
  shadowSize_ = size;
  return true;
}

bool GlDevice::renderShadowMap(const DrawList& list, const Mat4& lightViewProj, int size, bool instancing,
                               RenderStats& stats) {
  if (!ensureShadowMap(size)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  // Uses the clamped size that was really allocated, not the size asked for.
  glViewport(0, 0, shadowSize_, shadowSize_);
  setDepthWrite(true);
  glClear(GL_DEPTH_BUFFER_BIT);
  setBlend(false);
  setCull(false);  // both faces cast, so open meshes (planes, leaves) shadow too
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so that lit surfaces do not
  // shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  useProgram(depth_.id);
  uniform(depth_.viewProj, lightViewProj);
  const auto& inst = list.instances();
  if (instancing) streamInstances(inst.data(), inst.size() * sizeof(InstanceData));
  for (const DrawBatch& b : list.batches()) {
    GpuMesh* g = gpuMesh(*b.mesh);
    // Skipping a batch does not disturb the others, as each one holds its own absolute start in
    // the instance array.
    if (!g) continue;
    glBindVertexArray(g->vao);
    if (instancing) {
      pointInstances(b.first * sizeof(InstanceData));
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, g->indexType, nullptr, static_cast<GLsizei>(b.count));
      ++stats.drawCalls, ++stats.shadowDrawCalls;
    } else {
      for (uint32_t i = 0; i < b.count; ++i) {
        constantInstance(inst[b.first + i]);
        glDrawElements(GL_TRIANGLES, g->indexCount, g->indexType, nullptr);
        ++stats.drawCalls, ++stats.shadowDrawCalls;
      }
    }
    // Counts triangles per instance: 36 indices drawn 5 times add 12 * 5 = 60.
    stats.shadowTriangles += g->indexCount / 3 * static_cast<int>(b.count);
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Returns to the screen or the scene target, whichever was being drawn to, with that target's
  // viewport.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

// ---- Surfaces.

void GlDevice::setSurfaceFrame(const SurfaceProgram& p, const SurfaceFrame& f) {
  // The uniform calls below write to the program in use, so this switch must come first.
  useProgram(p.id);
  uniform(p.viewProj, f.viewProj);
  uniform(p.shadowMatrix, f.shadowMatrix);
  glUniform1f(p.shadowNormalOffset, f.shadowNormalOffset);
  glUniform1f(p.shadowStrength, f.shadowStrength);
  // The size of one shadow texel in texture coordinates, 1/2048 for a 2048 map; 0 while no map
  // exists avoids a division by zero.
  const float texel = shadowSize_ > 0 ? 1.0f / shadowSize_ : 0.0f;
  glUniform2f(p.shadowTexel, texel, texel);
  uniform(p.ambientSky, f.ambientSky);
  uniform(p.ambientGround, f.ambientGround);
  glUniform1i(p.lightCount, f.lightCount);
  // All four slots are sent each time and lightCount tells the shader how many count. This reads
  // the Vec3 array as 12 consecutive floats.
  glUniform3fv(p.lightDir, 4, glm::value_ptr(f.lightDir[0]));
  glUniform3fv(p.lightColor, 4, glm::value_ptr(f.lightColor[0]));
  uniform(p.cameraPos, f.cameraPos);
  uniform(p.fogColor, f.fogColor);
  glUniform2f(p.fogRange, f.fogRange.x, f.fogRange.y);
}

void GlDevice::drawSurfaces(const DrawList& list, const SurfaceFrame& frame, bool instancing, RenderStats& stats) {
  const auto& inst = list.instances();
  if (list.batches().empty()) return;
  if (instancing) streamInstances(inst.data(), inst.size() * sizeof(InstanceData));
  // The shadow map sits on its own unit for the whole pass.
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);
  const SurfaceProgram& opaque = frame.simple ? simple_ : surface_;
  const SurfaceProgram& alpha = frame.simple ? simpleAlpha_ : surfaceAlpha_;
  // Uniforms belong to a program, so the opaque and the blended variant each need the frame's
  // values before the loop switches between them.
  setSurfaceFrame(opaque, frame);
  setSurfaceFrame(alpha, frame);
  const GLuint white = solidTexture()->glHandle();
  const SurfaceProgram* current = nullptr;
  for (const DrawBatch& b : list.batches()) {
    GpuMesh* g = gpuMesh(*b.mesh);
    if (!g) continue;
    const SurfaceProgram& p = b.blended ? alpha : opaque;
    if (current != &p) {
      useProgram(p.id);
      current = &p;
    }
    setBlend(b.blended);
    // Taken from the batch rather than derived from blended, since some blended sprites do write
    // depth.
    setDepthWrite(b.depthWrite);
    setCull(!b.doubleSided);
    const GLuint tex = b.texture ? b.texture->glHandle() : white;
    texture_ = 0;  // glHandle() may have bound its texture while uploading
    // A texture that yields no handle falls back to white, so the batch shows its plain colour.
    bindTexture(tex ? tex : white);
    glUniform1i(p.textured, tex && tex != white);  // only the simple programs read it
    glUniform4f(p.color, b.color.r, b.color.g, b.color.b, b.color.a);
    glUniform1i(p.lit, b.lit);
    glUniform1i(p.blended, b.blended);
    // A shadow lookup needs a valid map this frame, a batch that receives shadows, and lighting,
    // since an unlit surface has no light to take away.
    glUniform1i(p.shadows, frame.shadows && b.receiveShadows && b.lit);
    glBindVertexArray(g->vao);
    // Single renderers are drawn with constant attributes, which saves setting up five instance
    // arrays for one object. The streamed data is then read from the CPU copy.
    if (instancing && b.count > 1) {
      pointInstances(b.first * sizeof(InstanceData));
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, g->indexType, nullptr, static_cast<GLsizei>(b.count));
      ++stats.drawCalls;
    } else {
      for (uint32_t i = 0; i < b.count; ++i) {
        constantInstance(inst[b.first + i]);
        glDrawElements(GL_TRIANGLES, g->indexCount, g->indexType, nullptr);
        ++stats.drawCalls;
      }
    }
    stats.instances += static_cast<int>(b.count);
    stats.triangles += g->indexCount / 3 * static_cast<int>(b.count);
  }
  glBindVertexArray(0);
}

// ---- Particles.

void GlDevice::drawParticles(const std::vector<ParticleInstance>& billboards,
                             const std::vector<ParticleInstance>& cubes, const ParticleFrame& f, RenderStats& stats) {
  if (billboards.empty() && cubes.empty()) return;
  useProgram(particles_.id);
  uniform(particles_.viewProj, f.viewProj);
  uniform(particles_.cameraRight, f.cameraRight);
  uniform(particles_.cameraUp, f.cameraUp);
  uniform(particles_.lightDir, f.lightDir);
  uniform(particles_.cameraPos, f.cameraPos);
  uniform(particles_.fogColor, f.fogColor);
  glUniform2f(particles_.fogRange, f.fogRange.x, f.fogRange.y);
  setBlend(true);
  // Particles are still tested against the scene's depth but do not write it, so overlapping ones
  // blend instead of cutting each other out.
  setDepthWrite(false);
  // Cubes come first, so the billboards blend over them. The address comparison below tells which
  // group is being drawn.
  for (const auto* group : {&cubes, &billboards}) {
    if (group->empty()) continue;
    const bool billboard = group == &billboards;
    GpuMesh* g = gpuMesh(billboard ? *particleQuad_ : *particleCube_);
    if (!g) continue;
    setCull(!billboard);
    glUniform1i(particles_.billboard, billboard);
    // The second group replaces the first group's data in the stream buffer, which works because
    // the first group's draw has already been issued.
    streamInstances(group->data(), group->size() * sizeof(ParticleInstance));
    glBindVertexArray(g->vao);
    const GLsizei stride = sizeof(ParticleInstance);
    glEnableVertexAttribArray(kCenterSize);
    // A null pointer here means offset 0 in the instance buffer, which streamInstances() left
    // bound; binding the VAO does not change that binding.
    glVertexAttribPointer(kCenterSize, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribDivisor(kCenterSize, 1);
    glEnableVertexAttribArray(kParticleColor);
    // The colour follows the 16 bytes of centerSize.
    glVertexAttribPointer(kParticleColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    glVertexAttribDivisor(kParticleColor, 1);
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, g->indexType, nullptr, static_cast<GLsizei>(group->size()));
    // These VAOs are shared with surface draws, which point locations 4 and 5 again themselves.
    ++stats.drawCalls;
    stats.particles += static_cast<int>(group->size());
  }
  glBindVertexArray(0);
}

}  // namespace eng
