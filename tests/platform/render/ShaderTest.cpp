// Every shader the renderer compiles is strict GLSL ES 3.00, as phones need (desktop Mesa accepts more).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/render/Shaders.h"

TEST(Shaders, AllProgramsValidateAsGlslEs300) {
  if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "glslangValidator not installed (Debian package glslang-tools)";
  // A writable array, because mkdtemp replaces the X's in place.
  char dir[] = "/tmp/hc-shaders-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  for (const auto& p : eng::shaders::all()) {
    // The stage names double as file extensions, from which glslangValidator picks the shader
    // stage.
    for (const auto& [stage, src] : {std::pair{"vert", &p.vertex}, std::pair{"frag", &p.fragment}}) {
      SCOPED_TRACE(p.name + "." + stage);
      // rfind from position 0 can match only at the very start, where GLSL ES needs its version
      // line.
      ASSERT_EQ(src->rfind("#version 300 es\n", 0), 0u);
      const std::string path = std::string(dir) + "/" + p.name + "." + stage;
      // The temporary stream closes at the end of this statement, so the source is on disk before
      // the validator reads it.
      std::ofstream(path) << *src;
      const std::string out = path + ".log";
      const int rc = std::system(("glslangValidator " + path + " > " + out + " 2>&1").c_str());
      std::ifstream log(out);
      const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      EXPECT_EQ(rc, 0) << text;
    }
  }
  std::system((std::string("rm -rf ") + dir).c_str());
}
