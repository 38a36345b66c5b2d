/*
 * Checks the JSON output helpers by exact text comparison. The helpers append to a string owned by
 * the caller, so tests can inspect one buffer after a sequence of calls. Standard and Script
 * escaping run on the same inputs, which shows that they part only at the less-than sign, U+2028
 * and U+2029.
 */
#include "core/text/json/writer.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(JsonWriter, StringEscapes) {
  struct Case {
    // A string_view with an explicit length lets the input hold a NUL byte, which a plain C string
    // would cut short.
    std::string_view in;
    const char* standard;
    const char* script;
  };
  const Case cases[] = {
      {"plain", "\"plain\"", "\"plain\""},
      {"q\"b\\s/", "\"q\\\"b\\\\s/\"", "\"q\\\"b\\\\s/\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\"", "\"\\b\\f\\n\\r\\t\""},
      {std::string_view("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\"", "\"\\u0000\\u0001\\u001f\x7f\""},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\"", "\"caf\xc3\xa9 \xe2\x82\xac\""},
      {"</script>", "\"</script>\"", "\"\\u003c/script>\""},
      {"a\xe2\x80\xa8" "b\xe2\x80\xa9", "\"a\xe2\x80\xa8" "b\xe2\x80\xa9\"", "\"a\\u2028b\\u2029\""},
  };
  for (const auto& c : cases) {
    std::string a, b;
    zq::json::append_string(a, c.in);
    zq::json::append_string(b, c.in, zq::json::Escape::Script);
    EXPECT_EQ(a, c.standard);
    EXPECT_EQ(b, c.script);
  }
}

TEST(JsonWriter, StreamingWriterIsCompact) {
  std::string out;
  zq::json::Writer w(out);
  w.begin_object();
  w.key("a");
  w.number(1.0);
  w.key("b");
  w.begin_array();
  w.integer(-2);
  w.uinteger(3);
  w.number(std::numeric_limits<double>::quiet_NaN());
  w.begin_object();
  w.end_object();
  w.boolean(true);
  w.null();
  w.end_array();
  w.key("c");
  w.string("x");
  w.key("d");
  // Raw text goes in unchanged but still gets its separating comma, so 1e16 is not reformatted.
  w.raw("[1e16]");
  w.end_object();
  EXPECT_EQ(out, R"({"a":1.0,"b":[-2,3,null,{},true,null],"c":"x","d":[1e16]})");
}

TEST(JsonWriter, SortedObjectByBytesLastWins) {
  std::string out;
  // Values are ready JSON text. Byte order puts Z (0x5A) before a, and the underscore (0x5F)
  // before s, hence bar_gap before bars. The later bar replaces 4 with 6.
  zq::json::append_sorted_object(out, {{"bars", "1"}, {"bar_gap", "2"}, {"alpha", "3"}, {"bar", "4"}, {"Zeta", "5"},
                                       {"bar", "6"}, {"\xc3\xa9", "7"}});
  EXPECT_EQ(out, "{\"Zeta\":5,\"alpha\":3,\"bar\":6,\"bar_gap\":2,\"bars\":1,\"\xc3\xa9\":7}");
}

}  // namespace

TEST(Writer, StringListCopiesPlainStringsAndEscapesTheRest) {
  const std::vector<std::string> items = {"plain", "", "q\"b\\", "<", "\xE2\x80\xA8", "t\t"};
  std::string standard, script;
  // The list comes without brackets, so the caller has to supply them.
  zq::json::append_string_list(standard, items);
  zq::json::append_string_list(script, items, zq::json::Escape::Script);
  EXPECT_EQ(standard, "\"plain\",\"\",\"q\\\"b\\\\\",\"<\",\"\xE2\x80\xA8\",\"t\\t\"");
  EXPECT_EQ(script, "\"plain\",\"\",\"q\\\"b\\\\\",\"\\u003c\",\"\\u2028\",\"t\\t\"");
}
