#pragma once

#include <string_view>

namespace hoopcraft {

// The game's version and a digest of the sources and built-in content it was built from
// ("0.1.0+4f1c…"): two builds of the same code share it, any change to the code gives another.
std::string_view BuildId();

}  // namespace hoopcraft
