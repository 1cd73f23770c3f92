/*
 * Compiles a vertex and a fragment shader, links them and owns the program that results. Each
 * failure path deletes the GL objects made so far before the exception leaves, because the
 * destructor does not run when a constructor throws. A GL context must be current throughout,
 * including at destruction.
 */
#include "platform/render/gl_program.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/render/gl_api.h"

namespace hoopcraft::platform {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed byte, so that the string is empty and still terminated when GL reports a
  // length of 0.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return std::string(log.data());
}

// The game's shaders are written for GLSL 3.30; where OpenGL ES runs them, its version line
// stands in for theirs.
constexpr std::string_view kDesktopVersionLine = "#version 330 core\n";

GLuint Compile(std::string_view name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  const std::string_view text(source);
  if (text.starts_with(kDesktopVersionLine)) {
    // The shader's own version line is skipped, not just preceded, because #version must come
    // first and may appear only once.
    const char* parts[] = {kGlslVersionLine, source + kDesktopVersionLine.size()};
    glShaderSource(shader, 2, parts, nullptr);
  } else {
    glShaderSource(shader, 1, &source, nullptr);
  }
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(name) +
                             (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource)
    : _name(name) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  _id = glCreateProgram();
  glAttachShader(_id, vertex);
  glAttachShader(_id, fragment);
  glLinkProgram(_id);
  // An attached shader is only marked for deletion here and goes when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(_id, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = InfoLog(_id, true);
    glDeleteProgram(_id);
    throw std::runtime_error(_name + " program: " + log);
  }
}

GlProgram::~GlProgram() {
  if (_id) glDeleteProgram(_id);
}

int GlProgram::Uniform(const char* name) const {
  // Gives −1 for a name the linked program does not use; glUniform calls ignore that location.
  return glGetUniformLocation(_id, name);
}

}  // namespace hoopcraft::platform
