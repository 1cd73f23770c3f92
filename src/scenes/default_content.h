#pragma once

#include <string_view>

namespace hoopcraft {

// content/default.json as it was at build time.
std::string_view DefaultContentJson();

}  // namespace hoopcraft
