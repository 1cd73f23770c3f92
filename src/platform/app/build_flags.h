#pragma once

namespace hoopcraft::platform {

// Development builds (debug builds) allow cheats and diagnostics that a release must not.
#ifdef NDEBUG
inline constexpr bool kDevelopmentBuild = false;
#else
inline constexpr bool kDevelopmentBuild = true;
#endif

}  // namespace hoopcraft::platform
