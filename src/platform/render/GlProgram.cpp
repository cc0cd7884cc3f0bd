/*
 * Compiles the vertex shader, then the fragment shader, then links them, stopping at the first
 * failed compile and recording the stage and log of a failure. Shader objects live only until the
 * link is done, so the caller owns and deletes just the program.
 */
#include "platform/render/GlProgram.h"

#include <GLES3/gl3.h>

namespace eng {

namespace {

GLuint compile(GLenum type, const char* source, GlProgramError& error) {
  const GLuint s = glCreateShader(type);
  const auto stage = type == GL_VERTEX_SHADER ? GlProgramError::Stage::Vertex : GlProgramError::Stage::Fragment;
  if (!s) {
    error = {stage, "no shader object"};
    return 0;
  }
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to 2047 characters plus the terminator.
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    error = {stage, buf};
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned buildGlProgram(const char* vertexSource, const char* fragmentSource, GlProgramError& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  // compile() has already deleted the failed fragment shader, so only the vertex one is left to
  // free.
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // Detached, the shader objects are freed now rather than kept (with their compiled code) for the
  // program's whole life.
  glDetachShader(prog, vs);
  glDetachShader(prog, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  // The link result belongs to the program, so it can still be read after the shaders are gone.
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetProgramInfoLog(prog, sizeof buf, nullptr, buf);
    error = {GlProgramError::Stage::Link, buf};
    glDeleteProgram(prog);
    return 0;
  }
  return prog;
}

}  // namespace eng
