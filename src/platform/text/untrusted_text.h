#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hoopcraft::platform {

// Text that comes from outside the game (a content file, a console line, a file name) on its way
// into a parser or a message line.
class UntrustedText {
 public:
  // Quoted text in a message line is cut after this many characters.
  static constexpr size_t kQuoteLength = 80;

  UntrustedText() = delete;

  // How deeply arrays and objects nest in JSON text, strings skipped. The parser itself is
  // iterative, but printing, comparing and checking a document recurse, so text that nests too
  // deeply is refused before it is parsed.
  static size_t JsonNestingDepth(std::string_view json);

  // `text` fit for one line of a message: valid UTF-8 with no control characters (each byte
  // that is not part of a valid UTF-8 character, and each control character, is written as
  // \xNN), cut after `maxCharacters` characters with "…".
  static std::string Printable(std::string_view text, size_t maxCharacters = kQuoteLength);

  // The JSON parser's message (nlohmann's what()) for a reader: without its error id
  // ("[json.exception.parse_error.101] "), printable, and with the text it quotes from the input
  // ("last read: '…'") cut like any quote.
  static std::string JsonParserMessage(std::string_view what);
};

}  // namespace hoopcraft::platform
