#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/replay.h"

namespace hoopcraft {

// The replay file format (README, "Replays"): the eight bytes "HOOPRPLY", the format version
// (2 bytes), the body's length (4 bytes), the body, and a 64-bit FNV-1a digest of all that came
// before it (8 bytes); numbers are little-endian, and inside the body whole numbers are LEB128
// varints (signed ones zig-zagged) and strings a varint length and UTF-8 bytes.
//
// Reading never trusts the file: a file cut short, one whose digest does not match, one of a
// newer format and one whose body does not hold together are each refused with one line that
// says which, and nothing the file says can make the reader allocate more than the file's size.
class ReplayFile {
 public:
  // Replays larger than this are refused unread.
  static constexpr size_t kLargestFile = 64u << 20;
  static constexpr std::string_view kMagic = "HOOPRPLY";
  static constexpr std::string_view kExtension = ".hoopreplay";

  struct Loaded {
    std::optional<Replay> replay;
    // Empty when read, else why not, for "FILE: problem".
    std::string problem;
  };

  static std::string Encode(const Replay& replay);
  static Loaded Decode(std::string_view bytes);

  static Loaded Load(const std::filesystem::path& file);
  // Writes the file whole or not at all (a scratch file renamed into place). Empty when written,
  // else why not.
  static std::string Save(const std::filesystem::path& file, const Replay& replay);
};

}  // namespace hoopcraft
