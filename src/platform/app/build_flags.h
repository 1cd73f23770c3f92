#pragma once

namespace hoopcraft::platform {

// Development builds (debug builds) allow cheats and diagnostics that a release must not.
#ifdef NDEBUG
inline constexpr bool kDevelopmentBuild = false;
#else
inline constexpr bool kDevelopmentBuild = true;
#endif

// The browser build runs on the page's one thread: what a worker thread does elsewhere is done
// a piece at a time on the main loop there.
#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

// A build for OpenGL ES (a phone, the browser): it always runs in the low-graphics mode.
#if defined(__EMSCRIPTEN__) || defined(HOOPCRAFT_GLES)
inline constexpr bool kGlesBuild = true;
#else
inline constexpr bool kGlesBuild = false;
#endif

}  // namespace hoopcraft::platform
