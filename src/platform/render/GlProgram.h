// Building a GL program from a vertex and a fragment shader's source: written once for the 3D
// renderer and the interface batch. Needs a current GL context.
#pragma once

#include <string>

namespace eng {

/// What went wrong when a program would not build, with the driver's own log.
struct GlProgramError {
  enum class Stage { None, Vertex, Fragment, Link };
  Stage stage = Stage::None;
  std::string log;
};

/// Compiles both shaders and links them. Returns the program name, or 0 with `error` filled in;
/// nothing is left behind on failure (shaders and program are deleted).
unsigned buildGlProgram(const char* vertexSource, const char* fragmentSource, GlProgramError& error);

}  // namespace eng
