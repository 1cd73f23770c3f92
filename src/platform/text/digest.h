#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hoopcraft::platform {

// A 64-bit FNV-1a digest: quick, the same on every machine, and good at telling one file or
// state from another by accident (not against someone who wants two to look alike).
class Digest {
 public:
  static constexpr uint64_t kStart = 0xcbf29ce484222325ull;

  Digest() = default;
  explicit Digest(std::string_view bytes) { Add(bytes); }

  Digest& Add(std::string_view bytes);
  Digest& Add(const void* data, size_t size);
  template <class T>
  Digest& AddValue(const T& value) {
    return Add(&value, sizeof value);
  }

  uint64_t Value() const { return _value; }
  // Sixteen lower-case hex digits.
  std::string Hex() const;

 private:
  uint64_t _value = kStart;
};

}  // namespace hoopcraft::platform
