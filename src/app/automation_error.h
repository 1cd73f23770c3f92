#pragma once

#include <stdexcept>
#include <string>

namespace hoopcraft {

// A command the automation console cannot carry out; its message is the answer's "error".
class AutomationError : public std::runtime_error {
 public:
  explicit AutomationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hoopcraft
