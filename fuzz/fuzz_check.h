#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/untrusted_text.h"

namespace hoopcraft::fuzz {

// Stops the run as a crash, so that libFuzzer keeps the input that broke a promise.
[[noreturn]] inline void Broken(const std::string& promise, const std::string& detail) {
  std::fprintf(stderr, "broken promise: %s\n  %s\n", promise.c_str(),
               platform::UntrustedText::Printable(detail, 2000).c_str());
  std::abort();
}

// A message line the game writes: printable UTF-8, nothing cut mid-character, and short.
inline void CheckMessageLine(const std::string& line, size_t longest) {
  if (platform::UntrustedText::Printable(line, line.size()) != line) {
    Broken("a message line is printable UTF-8", line);
  }
  if (line.size() > longest) Broken("a message line is short", line);
}

}  // namespace hoopcraft::fuzz
