/*
 * Drives the JSON reader at three levels: parse builds a whole value tree, Reader pulls one token
 * at a time, and the typed reads demand a certain form and range. Failures arrive as thrown Error
 * objects, which the helpers turn into text so that tables can list input beside message. With a
 * Reader the order of calls matters: begin an array or object, ask for the next element or member
 * before reading each value, and call finish to reject trailing text. A last test compares random
 * numbers with std::from_chars.
 */
#include "core/text/json/reader.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "core/text/json/typed.hpp"
#include "core/text/json/value.hpp"

namespace {

using zq::json::Error;
using zq::json::Number;
using zq::json::Reader;

// Parses a whole text as a document; returns "" on success, else the error.
std::string parse_error(std::string_view text) {
  // The parsed value is dropped; only whether parsing throws, and with what text, counts here.
  try {
    zq::json::parse(text);
    return "";
  } catch (const Error& e) {
    return e.text();
  }
}

struct SyntaxCase {
  const char* text;
  const char* error;  // "" = accepted
};

// Columns count from 1 and mostly name the offending byte: in {"a":1,} the closing brace is byte
// 8. At the end of input the column is the number of bytes read, hence 0 for an empty text. A
// number out of range is reported at its first byte instead. 1e400 is refused because it
// overflows, while 1e-400 is merely too small and is accepted.
const SyntaxCase kSyntax[] = {
    {"{}", ""},
    {" \t\r\n{ } \n", ""},
    {"[1,2.5,-3,true,false,null,\"x\",{\"a\":[]}]", ""},
    {"", "EOF while parsing a value at line 1 column 0"},
    {"   ", "EOF while parsing a value at line 1 column 3"},
    {"{", "EOF while parsing an object at line 1 column 1"},
    {"[", "EOF while parsing a list at line 1 column 1"},
    {"{\"a\":1,}", "trailing comma at line 1 column 8"},
    {"[1,]", "trailing comma at line 1 column 4"},
    {"{}x", "trailing characters at line 1 column 3"},
    {"{}\n\n  x", "trailing characters at line 3 column 3"},
    {"{\"a\" 1}", "expected `:` at line 1 column 6"},
    {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
    {"[1 2]", "expected `,` or `]` at line 1 column 4"},
    {"{1:2}", "key must be a string at line 1 column 2"},
    {"[}", "expected value at line 1 column 2"},
    {"[tru]", "expected ident at line 1 column 5"},
    {"[nul", "EOF while parsing a value at line 1 column 4"},
    {"[01]", "invalid number at line 1 column 3"},
    {"[1.]", "invalid number at line 1 column 4"},
    {"[-]", "invalid number at line 1 column 3"},
    {"[1e]", "invalid number at line 1 column 4"},
    {"[+1]", "expected value at line 1 column 2"},
    {"[1e400]", "number out of range at line 1 column 2"},
    {"[-1e400]", "number out of range at line 1 column 2"},
    {"[1e-400]", ""},
    {"[\"a\\q\"]", "invalid escape at line 1 column 5"},
    {"[\"a\nb\"]", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4"},
    {"[\"abc", "EOF while parsing a string at line 1 column 5"},
    {"[\"\\ud800\"]", "unexpected end of hex escape at line 1 column 9"},
    {"[\"\\udc00\"]", "invalid unicode code point at line 1 column 9"},
    {"[\"\\u12g4\"]", "invalid escape at line 1 column 7"},
    {"[\"\xff\"]", "invalid UTF-8 in string at line 1 column 3"},
    {"[\"\xc3\xa9\"]", ""},
    {"{\"a\":1}{", "trailing characters at line 1 column 8"},
};

TEST(JsonReader, SyntaxTable) {
  for (const auto& c : kSyntax) EXPECT_EQ(parse_error(c.text), c.error) << "text: " << c.text;
}

std::string nested(int levels, const char* open, const char* close) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

// Arrays and objects share one limit of 127 open levels, and the 128th opening bracket is the one
// reported. With the object around them, 126 arrays still fit; one more fails at column 132, which
// is the 5 bytes of {"k": plus 127 brackets.
TEST(JsonReader, DepthLimitCountsTheOuterValue) {
  EXPECT_EQ(parse_error(nested(127, "[", "]")), "");
  EXPECT_EQ(parse_error(nested(128, "[", "]")), "recursion limit exceeded at line 1 column 128");
  EXPECT_EQ(parse_error("{\"k\":" + nested(126, "[", "]") + "}"), "");
  EXPECT_EQ(parse_error("{\"k\":" + nested(127, "[", "]") + "}"), "recursion limit exceeded at line 1 column 132");
  std::string objects;
  for (int i = 0; i < 127; ++i) objects += "{\"a\":";
  // The innermost number is not a level of its own, so 127 objects around it still pass.
  objects += "1";
  for (int i = 0; i < 127; ++i) objects += "}";
  EXPECT_EQ(parse_error(objects), "");
  // A deep text fails cleanly instead of exhausting the stack.
  EXPECT_NE(parse_error(nested(100000, "[", "]")), "");
}

TEST(JsonReader, IntegersAreToldFromOtherNumbers) {
  struct Case {
    const char* text;
    Number::Kind kind;
    double value;
  };
  // A non-negative integer is UInt up to 2^64-1, a negative one Int down to -2^63, and anything
  // beyond falls back to Float. A fraction or exponent makes a Float even when the value is whole,
  // as in 800.0. -0 is a Float too, since an integer zero cannot hold the sign.
  const Case cases[] = {
      {"0", Number::Kind::UInt, 0},
      {"18446744073709551615", Number::Kind::UInt, 18446744073709551615.0},
      {"18446744073709551616", Number::Kind::Float, 18446744073709551616.0},
      {"-9223372036854775808", Number::Kind::Int, -9223372036854775808.0},
      {"-9223372036854775809", Number::Kind::Float, -9223372036854775809.0},
      {"-1", Number::Kind::Int, -1},
      {"-0", Number::Kind::Float, -0.0},
      {"800.0", Number::Kind::Float, 800},
      {"8e2", Number::Kind::Float, 800},
      {"2.5E-3", Number::Kind::Float, 0.0025},
  };
  for (const auto& c : cases) {
    Reader r(c.text);
    const Number n = r.read_number();
    r.finish();
    EXPECT_EQ(n.kind, c.kind) << c.text;
    EXPECT_EQ(n.as_double(), c.value) << c.text;
  }
  // As doubles, 18446744073709551615 and 18446744073709551616 are equal, so the exact limits are
  // checked through the integer fields.
  Reader r("[18446744073709551615,-9223372036854775808]");
  r.begin_array();
  ASSERT_TRUE(r.next_element());
  EXPECT_EQ(r.read_number().u, UINT64_MAX);
  ASSERT_TRUE(r.next_element());
  EXPECT_EQ(r.read_number().i, INT64_MIN);
  EXPECT_FALSE(r.next_element());
}

TEST(JsonReader, StringsDecodeEscapes) {
  // The last string's é sits in an ordinary literal between two raw ones, because a raw literal
  // would keep \xc3\xa9 as backslashes and letters instead of two bytes.
  Reader r(R"(["plain","a\"b\\c\/d\b\f\n\r\t","\u00e9\u20ac\ud83d\ude00","caf)" "\xc3\xa9" R"("])");
  // One buffer serves all the reads, so each result is compared before the next call can overwrite
  // it.
  std::string scratch;
  r.begin_array();
  ASSERT_TRUE(r.next_element());
  EXPECT_EQ(r.read_string(scratch), "plain");
  ASSERT_TRUE(r.next_element());
  EXPECT_EQ(r.read_string(scratch), "a\"b\\c/d\b\f\n\r\t");
  ASSERT_TRUE(r.next_element());
  EXPECT_EQ(r.read_string(scratch), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  ASSERT_TRUE(r.next_element());
  EXPECT_EQ(r.read_string(scratch), "caf\xc3\xa9");
  EXPECT_FALSE(r.next_element());
  r.finish();
}

// The hint counts top-level elements without consuming input. In the fourth case the commas inside
// a string, a nested array and an object are ignored, which leaves 4. An unclosed array, a value
// that is not an array and an empty text give 0, so a caller cannot take 0 as proof of an empty
// array.
TEST(JsonReader, ArrayLengthHint) {
  const std::pair<const char*, size_t> cases[] = {
      {" [1,2.5,-3]", 3},
      {"[]", 0},
      {"[ ]", 0},
      {R"(["a,b","c]\"d",[1,2],{"k":[3,4]}])", 4},
      {R"(["unclosed)", 0},
      {R"(["a\)", 0},
      {"[1,2", 0},
      {"{\"a\":1}", 0},
      {"", 0},
  };
  for (const auto& [text, expected] : cases) {
    Reader r(text);
    EXPECT_EQ(r.array_length_hint(), expected) << text;
    EXPECT_EQ(r.offset(), 0u) << text;  // nothing consumed
  }
}

TEST(JsonReader, MembersInDocumentOrderWithDuplicatesKept) {
  const auto v = zq::json::parse(R"({"b":1,"a":[2,{"c":null}],"b":"x"})");
  ASSERT_EQ(v.members().size(), 3u);
  EXPECT_EQ(v.members()[0].first, "b");
  EXPECT_EQ(v.members()[1].first, "a");
  EXPECT_EQ(v.members()[2].second.as_string(), "x");
  EXPECT_EQ(zq::json::to_text(v), R"({"b":1,"a":[2,{"c":null}],"b":"x"})");
  // Document order keeps both b members, but sorted output writes each key once, here with the
  // later value "x".
  EXPECT_EQ(zq::json::to_text(v, zq::json::KeyOrder::Sorted), R"({"a":[2,{"c":null}],"b":"x"})");
}

TEST(JsonReader, MarkAndRewind) {
  Reader r(R"({"a":[1,"x"],"b":2})");
  std::string scratch;
  std::string_view key;
  r.begin_object();
  ASSERT_TRUE(r.next_member(key, scratch));
  // The key and its colon have been read, so the mark stands just before the array value.
  const auto m = r.mark();
  std::vector<double> got;
  // The read gives up at "x", possibly after handing over the 1. Rewinding returns to the start of
  // the array, so skip_value passes over the whole of it and the reader stands ready for the next
  // member.
  EXPECT_FALSE(r.read_number_array([&](double v) { got.push_back(v); }));
  r.rewind(m);
  r.skip_value();
  ASSERT_TRUE(r.next_member(key, scratch));
  EXPECT_EQ(key, "b");
  EXPECT_EQ(r.read_number().u, 2u);
  EXPECT_FALSE(r.next_member(key, scratch));
  r.finish();
}

// Typed reads: the value's form and range, with the shared messages.
std::string typed_error(const char* text, auto fn) {
  try {
    Reader r(text);
    fn(r);
    // Without finish, text left over after the value would go unnoticed.
    r.finish();
    return "";
  } catch (const Error& e) {
    return e.text();
  }
}

TEST(JsonTyped, FormsAndRanges) {
  using namespace zq::json;
  struct Case {
    const char* text;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    std::string (*run)(const char*);
    const char* error;
  };
  auto i32 = [](const char* t) { return typed_error(t, [](Reader& r) { read_i32(r); }); };
  auto u32 = [](const char* t) { return typed_error(t, [](Reader& r) { read_u32(r); }); };
  auto u8 = [](const char* t) { return typed_error(t, [](Reader& r) { read_u8(r); }); };
  auto u64 = [](const char* t) { return typed_error(t, [](Reader& r) { read_u64(r); }); };
  auto txt = [](const char* t) { return typed_error(t, [](Reader& r) { read_text(r); }); };
  auto flag = [](const char* t) { return typed_error(t, [](Reader& r) { read_flag(r); }); };
  auto f64s = [](const char* t) { return typed_error(t, [](Reader& r) { read_f64_list(r); }); };
  auto texts = [](const char* t) { return typed_error(t, [](Reader& r) { read_text_list(r); }); };
  // Integer reads go by value, not spelling: 900.0 and 9e2 pass as i32. A number with a fraction,
  // such as 900.5, is an invalid type, while a whole number outside the range, such as 3e9, is an
  // invalid value. 18446744073709551616 is already a Float when it is checked, so its message
  // speaks of a floating point; 1e19 is below 2^64 and passes as u64.
  const Case cases[] = {
      {"2147483647", i32, ""},
      {"-2147483648", i32, ""},
      {"2147483648", i32, "invalid value: integer `2147483648`, expected i32"},
      {"-2147483649", i32, "invalid value: integer `-2147483649`, expected i32"},
      {"900.0", i32, ""},
      {"9e2", i32, ""},
      {"900.5", i32, "invalid type: floating point `900.5`, expected i32"},
      {"3e9", i32, "invalid value: floating point `3000000000.0`, expected i32"},
      {"\"5\"", i32, "invalid type: string \"5\", expected i32"},
      {"null", i32, "invalid type: null, expected i32"},
      {"4294967295", u32, ""},
      {"4294967296", u32, "invalid value: integer `4294967296`, expected u32"},
      {"-1", u32, "invalid value: integer `-1`, expected u32"},
      {"255", u8, ""},
      {"256", u8, "invalid value: integer `256`, expected u8"},
      {"18446744073709551615", u64, ""},
      {"18446744073709551616", u64, "invalid value: floating point `1.8446744073709552e19`, expected u64"},
      {"1e19", u64, ""},
      {"-0.0", u64, ""},
      {"true", u64, "invalid type: boolean `true`, expected u64"},
      {"[1]", txt, "invalid type: sequence, expected a string"},
      {"{}", txt, "invalid type: map, expected a string"},
      {"1", flag, "invalid type: integer `1`, expected a boolean"},
      {"[1,2.5,-3]", f64s, ""},
      {"[1,null]", f64s, "invalid type: null, expected f64"},
      {"5", f64s, "invalid type: integer `5`, expected a sequence"},
      {"[\"a\",1]", texts, "invalid type: integer `1`, expected a string"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(c.text), c.error) << c.text;
}

}  // namespace

namespace {

// Every number text reads as the correctly rounded double (checked against
// the standard library's conversion), whichever internal path it takes.
TEST(JsonReader, NumbersAreCorrectlyRounded) {
  // A fixed seed gives the same numbers on every run. It must not be zero, because the shifts and
  // xors below would then yield zero for ever.
  uint64_t state = 88172645463325252ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    const uint64_t digits = next() % 10;
    std::string t;
    if (next() & 1) t += '-';
    t += std::to_string(next() % 1000000);
    if (digits) {
      t += '.';
      std::string frac = std::to_string(next());
      // This asks for 1 to 20 fraction digits, and substr stops at the end if there are fewer.
      // With up to six digits before the point, a text can hold far more digits than a double or a
      // 64-bit integer keeps.
      t += frac.substr(0, digits + (next() % 12));
    }
    if ((next() % 3) == 0) {
      t += 'e';
      // The exponent runs from -30 to 29, well inside the range of a double, so no text here
      // overflows.
      t += std::to_string(static_cast<int>(next() % 60) - 30);
    }
    double expected = 0;
    std::from_chars(t.data(), t.data() + t.size(), expected);
    Reader r(t);
    const Number n = r.read_number();
    EXPECT_EQ(n.as_double(), expected) << t;
    // EXPECT_EQ does not end the test, so the loop stops at the first mismatch instead of
    // repeating it for thousands of numbers.
    if (n.as_double() != expected) break;
  }
}

}  // namespace
