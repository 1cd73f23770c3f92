/*
 * Folds bytes one at a time into a running 64-bit value, so Add calls chain, and splitting the
 * same bytes between calls gives the same digest.
 */
#include "platform/text/digest.h"

#include <fmt/format.h>

namespace hoopcraft::platform {

Digest& Digest::Add(std::string_view bytes) {
  return Add(bytes.data(), bytes.size());
}

Digest& Digest::Add(const void* data, size_t size) {
  constexpr uint64_t kPrime = 0x100000001b3ull;
  const auto* byte = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) _value = (_value ^ byte[i]) * kPrime;
  return *this;
}

std::string Digest::Hex() const {
  return fmt::format("{:016x}", _value);
}

}  // namespace hoopcraft::platform
