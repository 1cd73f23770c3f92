/*
 * Pins the exact results of UntrustedText's functions: how deep a JSON text nests, how arbitrary
 * bytes become printable text, and how a JSON parser's message is shortened. The tests share no
 * state. The message test expects the same escapes and "…" mark as the printable one, with quoted
 * input cut at 80 characters.
 */
#include "platform/text/untrusted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hoopcraft::platform {
namespace {

TEST(UntrustedTextTest, NestingDepthCountsBracketsOutsideStrings) {
  struct Case {
    std::string json;
    size_t depth;
  };
  // Depth is the most brackets open at once: in the fourth case {, [, { and [ make 4. In the
  // fifth, an escaped quote doesn't end its string but an escaped backslash lets the next quote do
  // so, leaving depth 1. Closing brackets with nothing open don't count below zero, so "]]]][["
  // gives 2.
  const std::vector<Case> cases = {
      {"", 0},
      {"12", 0},
      {"[]", 1},
      {R"({"a": [1, {"b": []}], "c": {}})", 4},
      {R"(["[[[{{{", "\"[[", "\\"])", 1},
      {std::string(60000, '[') + std::string(60000, ']'), 60000},
      {"]]]][[", 2},
  };
  for (const Case& each : cases) {
    // Shows 40 characters at most, as one case is 120,000 long.
    EXPECT_EQ(UntrustedText::JsonNestingDepth(each.json), each.depth) << each.json.substr(0, 40);
  }
}

TEST(UntrustedTextTest, PrintableEscapesWhatIsNotUtf8OrPrintableAndCutsLongText) {
  struct Case {
    std::string text;
    size_t max;
    std::string printable;
  };
  // `max` counts characters of the input, not bytes or output: two é are four bytes, and two bad
  // bytes print as eight characters. Text of exactly `max` gets no "…". Overlong forms, surrogates
  // and values past U+10FFFF are escaped byte by byte.
  const std::vector<Case> cases = {
      {"plain", 80, "plain"},
      {"Café → 🏀", 80, "Café → 🏀"},
      {"a\nb\tc\x7f", 80, "a\\x0ab\\x09c\\x7f"},
      {"\xff\xfe", 80, "\\xff\\xfe"},
      {"\x80 stray continuation", 80, "\\x80 stray continuation"},
      {"\xc0\xaf overlong slash", 80, "\\xc0\\xaf overlong slash"},
      {"\xed\xa0\x80 surrogate", 80, "\\xed\\xa0\\x80 surrogate"},
      {"\xf4\x90\x80\x80 past the last", 80, "\\xf4\\x90\\x80\\x80 past the last"},
      {"cut short \xe2\x86", 80, "cut short \\xe2\\x86"},
      {"abcdef", 3, "abc…"},
      {"abc", 3, "abc"},
      {"ééééé", 2, "éé…"},
      {"\xff\xff\xff", 2, "\\xff\\xff…"},
      {std::string(5000, 'k'), 80, std::string(80, 'k') + "…"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(UntrustedText::Printable(each.text, each.max), each.printable) << each.printable;
  }
}

TEST(UntrustedTextTest, AParserMessageLosesItsIdAndItsQuoteIsCut) {
  EXPECT_EQ(UntrustedText::JsonParserMessage(
                "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error "
                "while parsing value - invalid literal; last read: 'x\xff'"),
            "parse error at line 1, column 2: syntax error while parsing value - invalid "
            "literal; last read: 'x\\xff'");
  // The opening quote mark counts towards the 80, which leaves 79 k.
  const std::string longToken = "\"" + std::string(5000, 'k');
  EXPECT_EQ(UntrustedText::JsonParserMessage("[json.exception.parse_error.101] parse error: "
                                             "invalid string; last read: '" +
                                             longToken + "'"),
            "parse error: invalid string; last read: '\"" + std::string(79, 'k') + "…'");
  EXPECT_EQ(UntrustedText::JsonParserMessage(
                "[json.exception.parse_error.101] parse error: invalid literal; last read: '" +
                std::string(100, 'x') + "'; expected end of input"),
            "parse error: invalid literal; last read: '" + std::string(80, 'x') +
                "…'; expected end of input");
  // The quoted input itself contains "'; expected ", so the quote must be taken to end at the last
  // such place. Ending it at the first would let the z's through.
  const std::string trick = std::string(90, 'y') + "'; expected " + std::string(90, 'z');
  EXPECT_EQ(
      UntrustedText::JsonParserMessage("[json.exception.parse_error.101] parse error: "
                                       "invalid string; last read: '" +
                                       trick + "'; expected '['"),
      "parse error: invalid string; last read: '" + std::string(80, 'y') + "…'; expected '['");
  EXPECT_EQ(UntrustedText::JsonParserMessage("[json.exception.out_of_range.406] number overflow "
                                             "parsing '1e999'"),
            "number overflow parsing '1e999'");
}

}  // namespace
}  // namespace hoopcraft::platform
