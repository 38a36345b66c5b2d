/*
 * Checks UTF-8 decoding, the uppercase property and full case mapping. Malformed input never stops
 * decoding: bad bytes turn into replacement characters and reading goes on.
 */
#include "core/text/unicode.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zq::text;

TEST(Unicode, ScalarsOfWellFormedAndMalformedText) {
  struct Case {
    std::string text;
    std::vector<char32_t> want;
  };
  // Bad sequences give one replacement per byte, so the truncated two-byte prefix yields two, not
  // one. A valid character after a bad byte is still read.
  const std::vector<Case> cases = {
      {"", {}},
      {"aÉ", {U'a', U'É'}},
      {"\xF0\x9F\x98\x80!", {0x1F600, U'!'}},
      {"\xC0\xAF", {replacement_character, replacement_character}},  // overlong '/'
      {"\xED\xA0\x80", {replacement_character, replacement_character, replacement_character}},  // surrogate
      {"\xE2\x82", {replacement_character, replacement_character}},  // cut short
      {"\xFFz", {replacement_character, U'z'}},
  };
  for (const auto& c : cases) {
    std::vector<char32_t> got;
    for_each_scalar(c.text, [&](char32_t ch) { got.push_back(ch); });
    EXPECT_EQ(got, c.want) << c.text;
    EXPECT_EQ(scalar_count(c.text), c.want.size());
  }
}

TEST(Unicode, UppercaseProperty) {
  // U+24B6, a circled letter, is uppercase by property although its general category is symbol.
  for (char32_t c : {U'A', U'Z', U'É', U'Ω', U'А', char32_t{0x24B6}}) EXPECT_TRUE(is_uppercase(c)) << int(c);
  for (char32_t c : {U'a', U'1', U' ', U'é', char32_t{0x4E2D}, replacement_character}) EXPECT_FALSE(is_uppercase(c));
}

TEST(Unicode, FullCaseMapping) {
  EXPECT_EQ(to_upper_full("france"), "FRANCE");
  EXPECT_EQ(to_upper_full("straße"), "STRASSE");  // one scalar becomes two
  EXPECT_EQ(to_upper_full("côte d'ivoire"), "CÔTE D'IVOIRE");
  EXPECT_EQ(to_lower_full("ÅLAND Islands"), "åland islands");
  // The same capital maps differently by position: the last sigma of a word takes its final form.
  EXPECT_EQ(to_lower_full("ΣΑΣ"), "σας");  // final sigma
  EXPECT_EQ(to_upper_full("a\xFF"), "A\xEF\xBF\xBD");
  EXPECT_EQ(to_upper_full(""), "");
}
