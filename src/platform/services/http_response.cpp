/*
 * Turns a response into one short text, preferring its error over its status.
 */
#include <fmt/format.h>

#include "platform/services/http_client.h"

namespace hoopcraft::platform {

std::string HttpResponse::Problem() const {
  if (!error.empty()) return error;
  return fmt::format("HTTP {}", status);
}

}  // namespace hoopcraft::platform
