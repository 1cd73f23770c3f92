#include "platform/text/untrusted_text.h"

#include <algorithm>
#include <cstdint>

namespace hoopcraft::platform {
namespace {

// The length of the valid UTF-8 character at the start of `text` (1 to 4), or 0 when its first
// byte does not begin one: a stray continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF or a character cut short.
size_t Utf8Length(std::string_view text) {
  const auto byte = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
  const auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && byte(1) > 0x9F) return 0;  // a surrogate half
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

// The kinds of token the JSON parser names after "expected".
constexpr std::string_view kParserTokenNames[] = {"true literal",
                                                  "false literal",
                                                  "null literal",
                                                  "string literal",
                                                  "number literal",
                                                  "'['",
                                                  "'{'",
                                                  "']'",
                                                  "'}'",
                                                  "':'",
                                                  "','",
                                                  "end of input",
                                                  "'[', '{', or a literal",
                                                  "<parse error>",
                                                  "unknown token",
                                                  "<uninitialized>",
                                                  "literal or value"};

void AppendEscaped(std::string& out, uint8_t byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace

size_t UntrustedText::JsonNestingDepth(std::string_view json) {
  size_t depth = 0;
  size_t deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::string UntrustedText::Printable(std::string_view text, size_t maxCharacters) {
  std::string out;
  out.reserve(std::min(text.size(), maxCharacters * 4) + 3);
  size_t characters = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (characters == maxCharacters) {
      out += "…";
      break;
    }
    const size_t length = Utf8Length(text.substr(at));
    const auto lead = static_cast<uint8_t>(text[at]);
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      AppendEscaped(out, lead);
      at += 1;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
    ++characters;
  }
  return out;
}

std::string UntrustedText::JsonParserMessage(std::string_view what) {
  if (what.starts_with("[json.exception.")) {
    if (const size_t end = what.find("] "); end != std::string_view::npos) {
      what.remove_prefix(end + 2);
    }
  }
  // "…; last read: '<the input>'", perhaps followed by "; expected <a kind of token>". The input
  // may hold anything, even those very words, so the end of the quote is found from the end.
  constexpr std::string_view kQuoteStart = "last read: '";
  const size_t quote = what.find(kQuoteStart);
  if (quote == std::string_view::npos) return Printable(what, what.size());
  const size_t start = quote + kQuoteStart.size();
  size_t end = what.size();
  for (const std::string_view token : kParserTokenNames) {
    const std::string suffix = "'; expected " + std::string(token);
    if (what.size() - start >= suffix.size() && what.ends_with(suffix)) {
      end = what.size() - suffix.size();
      break;
    }
  }
  if (end == what.size() && what.ends_with('\'') && what.size() > start) end = what.size() - 1;
  const std::string_view after = what.substr(end);
  return Printable(what.substr(0, start), start) + Printable(what.substr(start, end - start)) +
         Printable(after, after.size());
}

}  // namespace hoopcraft::platform
