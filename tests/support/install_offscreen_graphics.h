#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/app/engine.h"
#include "platform/app/graphics.h"

namespace hoopcraft::testing {

// Installs graphics on SDL's offscreen video driver (real OpenGL frames through EGL on Mesa, no
// display) in a window of `windowSize`, into `graphics`. Where no OpenGL 3.3 context can be had,
// returns why, for the test to skip with.
std::optional<std::string> InstallOffscreenGraphics(platform::Engine& engine, glm::ivec2 windowSize,
                                                    platform::Graphics& graphics);

}  // namespace hoopcraft::testing
