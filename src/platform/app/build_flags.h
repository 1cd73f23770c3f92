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

}  // namespace hoopcraft::platform
