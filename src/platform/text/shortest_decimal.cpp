#include "platform/text/shortest_decimal.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace hoopcraft::platform {

double ShortestDecimal(float value) {
  if (!std::isfinite(value)) return value;
  // std::from_chars would do, but the browser build's C++ library reads no floats with it;
  // strtod reads the "C" locale's decimal point, which is the game's.
  const std::string shortest = fmt::format("{}", value);
  return std::strtod(shortest.c_str(), nullptr);
}

}  // namespace hoopcraft::platform
