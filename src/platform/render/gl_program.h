#pragma once

#include <string>
#include <string_view>

namespace hoopcraft::platform {

// A linked GLSL program. Shaders stay within what GLSL ES 3.00 also has, so the same code can
// serve a phone's GLES 3 context.
class GlProgram {
 public:
  // Throws std::runtime_error with the compiler's log, naming the program.
  GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  unsigned Id() const { return _id; }
  int Uniform(const char* name) const;

 private:
  unsigned _id = 0;
  std::string _name;
};

}  // namespace hoopcraft::platform
