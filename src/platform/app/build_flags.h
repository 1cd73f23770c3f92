#pragma once

namespace hoopcraft::platform {

// Development builds (debug builds) allow cheats and diagnostics that a release must not.
#ifdef NDEBUG
inline constexpr bool kDevelopmentBuild = false;
#else
inline constexpr bool kDevelopmentBuild = true;
#endif

// A build for OpenGL ES (a phone, the browser): it always runs in the low-graphics mode.
#if defined(__EMSCRIPTEN__) || defined(HOOPCRAFT_GLES)
inline constexpr bool kGlesBuild = true;
#else
inline constexpr bool kGlesBuild = false;
#endif

}  // namespace hoopcraft::platform
