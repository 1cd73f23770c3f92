#pragma once

// The OpenGL the renderer speaks: 3.3 core on the desktop (through libepoxy), OpenGL ES 3.0 in
// the browser (WebGL 2). The renderer keeps to what both have; its shaders are written for GLSL
// 3.30 and take the ES version line (with a default float precision) where ES runs them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hoopcraft::platform {

struct GlContextVersion {
  bool es = false;
  int major = 3;
  int minor = 3;
};

#ifdef __EMSCRIPTEN__
inline constexpr GlContextVersion kGlContextVersion{true, 3, 0};
inline constexpr const char* kGlslVersionLine = "#version 300 es\nprecision highp float;\n";
// The context SDL made is WebGL 2 or nothing: the page refuses to start without it.
inline bool GlContextUsable() {
  return true;
}
#else
inline constexpr GlContextVersion kGlContextVersion{false, 3, 3};
inline constexpr const char* kGlslVersionLine = "#version 330 core\n";
inline bool GlContextUsable() {
  return epoxy_gl_version() >= 33;
}
#endif

}  // namespace hoopcraft::platform
