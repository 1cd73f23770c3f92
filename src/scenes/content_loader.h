#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/content.h"

namespace hoopcraft {

// Reads and checks the game's content (the format, with the range of every number, is in
// content/README.md; the keys of its objects are the tables of ContentKeys). Every fault is
// reported, not just the first, as "path: problem", for example
//   courts[1].levels[3].requiredBasketCount: 12 must be from 1 to 10 baskets
// with 0-based list indices: one short line of valid UTF-8 each, whatever the input holds.
// Content with any fault must not be played.
class ContentLoader {
 public:
  struct Result {
    Content content;
    std::vector<std::string> faults;
    // The digest of the bytes read (platform::Digest, in hex): a replay names the content it was
    // made with by it.
    std::string digest;
    bool Ok() const { return faults.empty(); }
  };

  ContentLoader() = delete;

  static Result Parse(std::string_view json);
  // Reads only a regular file; one that is missing, not a regular file (a pipe would block) or
  // cannot be read is one fault naming it.
  static Result FromFile(const std::filesystem::path& file);
  // The content built into the game.
  static Result BuiltIn();
};

}  // namespace hoopcraft
