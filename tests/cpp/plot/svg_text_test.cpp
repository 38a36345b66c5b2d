/*
 * Checks the writers that turn numbers, colours and strings into SVG text, either appended to a
 * std::string or put into a raw buffer. Tables of literal results pin the edge cases, and wide
 * sweeps compare the writers with simple reference forms. MarkWriter, which buffers its output,
 * must give the same bytes as the direct push functions. The final tests run out of address space
 * in child processes to show that a failed growth surfaces as std::bad_alloc.
 */
#include "plot/statistical/common/svg_text.hpp"
#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include <limits>

using namespace zq::plot;

namespace {
// Runs a writer on a fresh string and returns what it appended, so a case can be a single
// expression.
template <class F>
std::string w(F f) {
  std::string s;
  f(s);
  return s;
}
}  // namespace

// The lowest int32 has no positive counterpart in its type, so a writer that merely negated its
// input would overflow on the last case.
TEST(PushInt, Table) {
  struct Case {
    int32_t v;
    const char* text;
  } cases[] = {{0, "0"}, {7, "7"}, {-7, "-7"}, {1234567, "1234567"}, {2147483647, "2147483647"},
               {std::numeric_limits<int32_t>::min(), "-2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(w([&](std::string& s) { push_int(s, c.v); }), c.text) << c.v;
}

// The magnitude is rounded half up in cents: 0.005 becomes 1 cent, while 1.005 is stored slightly
// below its decimal value and stays at 1.00. A small negative keeps its sign as "-0.00", but
// negative zero does not. Infinity saturates at the largest uint64 count of cents, and values past
// the exact cent range, such as 9.1e13, switch to shortest digits.
TEST(PushFixed2, Table) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {3.14159, "3.14"},  {0.005, "0.01"},    {-0.004, "-0.00"}, {1.005, "1.00"},  {999.999, "1000.00"},
      {0.0, "0.00"},      {-0.0, "0.00"},     {2.0, "2.00"},     {-12.345, "-12.35"}, {-0.001, "-0.00"},
      {std::nan(""), "0.00"}, {inf, "184467440737095516.15"}, {-inf, "-184467440737095516.15"},
      {1e300, "1e300"}, {1e18, "1e18"}, {-3e18, "-3e18"}, {9.1e13, "91000000000000"}, {9999.994, "9999.99"}, {9999.996, "10000.00"}, {-9999.996, "-10000.00"},
      {123456.789, "123456.79"}, {0.994, "0.99"}, {0.996, "1.00"}, {-5, "-5.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(w([&](std::string& s) { push_fixed2(s, c.v); }), c.text) << c.v;
}

TEST(SatI32, TruncatesAndSaturates) {
  EXPECT_EQ(sat_i32(2.9), 2);
  EXPECT_EQ(sat_i32(-2.9), -2);
  // Converting NaN or an out-of-range double with a plain cast is undefined behaviour, so these
  // results have to be chosen by the function.
  EXPECT_EQ(sat_i32(std::nan("")), 0);
  EXPECT_EQ(sat_i32(5e12), 2147483647);
  EXPECT_EQ(sat_i32(-5e12), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(sat_i32(std::numeric_limits<double>::infinity()), 2147483647);
}

TEST(Colour, LowBitsLowerCase) {
  EXPECT_EQ(w([](std::string& s) { push_colour(s, 0xABCDEF); }), "#abcdef");
  // Only the low 24 bits count: the top byte FF is dropped and the rest is padded to six digits.
  EXPECT_EQ(w([](std::string& s) { push_colour(s, 0xFF00000A); }), "#00000a");
  EXPECT_EQ(w([](std::string& s) { append_hex6(s, 0x6366F1); }), "6366f1");
}

TEST(CutToBytes, NeverSplitsACharacter) {
  EXPECT_EQ(cut_to_bytes("abcdefghijklmnopqrst", 14), "abcdefghijklmn");
  EXPECT_EQ(cut_to_bytes("short", 14), "short");
  EXPECT_EQ(cut_to_bytes("", 0), "");
  // "é" is 2 bytes, "€" 3 bytes: a limit inside one backs off to its start.
  EXPECT_EQ(cut_to_bytes("abcdefghijklm\xC3\xA9", 14), "abcdefghijklm");
  // The euro sign fills bytes 12 to 14 and would end at length 15, one over the limit, so it goes
  // whole.
  EXPECT_EQ(cut_to_bytes("abcdefghijkl\xE2\x82\xAC", 14), "abcdefghijkl");
  // One byte earlier the same sign ends exactly at 14 and is kept.
  EXPECT_EQ(cut_to_bytes("abcdefghijk\xE2\x82\xAC" "x", 14), "abcdefghijk\xE2\x82\xAC");
  // When even the first character does not fit, the result is empty rather than a broken sequence.
  EXPECT_EQ(cut_to_bytes("\xF0\x9F\x98\x80", 3), "");
}

// A cut ends where a reader's character ends: an emoji ZWJ sequence, a
// letter with its combining marks, a flag and CR LF stay whole (or go whole).
TEST(CutToBytes, NeverSplitsAGrapheme) {
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // man ZWJ woman ZWJ girl
  // The family takes 18 bytes, so after "ab" it ends at 20: a cut at 12 falls back to 2, a cut at
  // 20 keeps it. The flag and CR LF cuts fall between two complete code points, where checking
  // UTF-8 boundaries alone would not help. Literals such as "\x81" "f" are split because f is a
  // hex digit and would join the escape.
  const struct {
    std::string text;
    size_t cut;
    std::string want;
  } cases[] = {
      {"ab" + family + "cd", 12, "ab"},                 // inside the sequence: before it
      {"ab" + family + "cd", 20, "ab" + family},        // after it
      {"abcde\xCC\x81" "f", 6, "abcd"},                 // e + combining acute
      {"abcde\xCC\x81" "f", 7, "abcde\xCC\x81"},
      {"x\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7y", 5, "x"},  // the flag FR: two regional indicators
      {"abc\r\ndef", 4, "abc"},
      {"abcdefghijklmnop", 12, "abcdefghijkl"},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", 12, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3"},
  };
  for (const auto& c : cases) EXPECT_EQ(cut_to_bytes(c.text, c.cut), c.want) << c.text << " at " << c.cut;
}

TEST(XmlEscape, FiveCharacters) {
  EXPECT_EQ(xml_escaped("a<b & \"c\" 'd'"), "a&lt;b &amp; &quot;c&quot; &#39;d&#39;");
  EXPECT_EQ(xml_escaped("plain \xC3\xA9t\xC3\xA9 > x"), "plain \xC3\xA9t\xC3\xA9 &gt; x");
  EXPECT_EQ(xml_escaped("caf\xC3\xA9"), "caf\xC3\xA9");
  // Existing entities are not recognised, so text must be escaped exactly once; a second pass
  // shows the reader "&amp;".
  EXPECT_EQ(xml_escaped("&amp;"), "&amp;amp;");
}

TEST(PushInt, DigitCountBoundaries) {
  // The digit count changes at powers of ten, so testing one below, at and one above (9, 10, 11)
  // catches an estimate that is off by one.
  for (uint64_t b = 1; b <= 10000000000000000000ull; b *= 10) {
    for (uint64_t v : {b - 1, b, b + 1}) {
      EXPECT_EQ(w([&](std::string& s) { push_u64(s, v); }), std::to_string(v));
      // Values that fit an int32 are also written negated, which adds the sign to the same
      // boundaries.
      if (v <= 2147483647u) {
        int32_t i = static_cast<int32_t>(v);
        EXPECT_EQ(w([&](std::string& s) { push_int(s, -i); }), std::to_string(-static_cast<int64_t>(i)));
      }
    }
    // This is the largest power of ten in a uint64. Another multiplication would wrap to a smaller
    // number and the loop would carry on.
    if (b == 10000000000000000000ull) break;
  }
  EXPECT_EQ(w([](std::string& s) { push_u64(s, 18446744073709551615ull); }), "18446744073709551615");
}

TEST(MarkWriter, SameBytesAsThePushFormsAcrossFlushes) {
  // Both strings start with text, which the writer must keep and append to.
  std::string a = "head", b = "head";
  {
    // The inner scope ends the writer before the comparison, since its destructor flushes the
    // bytes still held back.
    MarkWriter mw(a);
    for (int i = -3000; i < 3000; ++i) {
      // begin hands out a raw pointer, the put functions return the advanced one, and end takes
      // the final position. The put functions receive no buffer size, so an element has to stay
      // within the room requested here.
      char* p = mw.begin(MarkWriter::kElementRoom);
      p = put_lit(p, "<c i=\"");
      p = put_int(p, i * 7919);
      p = put_lit(p, "\" v=\"");
      p = put_fixed2(p, i * 0.37);
      p = put_lit(p, "\" f=\"#");
      // Unsigned multiplication wraps by definition and scatters the colours over many digit
      // patterns.
      p = put_hex6(p, static_cast<uint32_t>(i) * 2654435761u);
      p = put_lit(p, "\"/>");
      mw.end(p);
      // Six times in the run the chained calls mix with raw elements, so both ways of writing must
      // keep their order in one buffer.
      if (i % 1000 == 0) mw.xml("<&>").text("plain").lit("|").i32(i).fixed2(-0.001).hex6(0xABCDEF);
    }
  }
  for (int i = -3000; i < 3000; ++i) {
    b += "<c i=\"";
    push_int(b, i * 7919);
    b += "\" v=\"";
    push_fixed2(b, i * 0.37);
    b += "\" f=\"#";
    append_hex6(b, static_cast<uint32_t>(i) * 2654435761u);
    b += "\"/>";
    if (i % 1000 == 0) {
      b += "&lt;&amp;&gt;plain|";
      push_int(b, i);
      b += "-0.00abcdef";
    }
  }
  EXPECT_EQ(a, b);
}

// The table-driven writers against plain reference forms built with the
// standard library, over every value where a digit count or the sign changes.
namespace {
std::string plain_int(int32_t v) { return std::to_string(static_cast<int64_t>(v)); }

// Reference rule: 3.14159 gives 314.159 + 0.5, truncated to 314 cents, then "3", "." and "14". The
// sign comes from v < 0, so negative zero and NaN get none, while -0.001 gives "-0.00".
std::string plain_fixed2(double v) {
  double h = std::fabs(v) * 100.0 + 0.5;
  uint64_t c = 0;
  // NaN fails every ordered comparison and would otherwise reach the integer cast. Infinity has to
  // be caught before the size test, which it would also pass.
  if (std::isnan(h)) c = 0;
  else if (std::isinf(h)) c = std::numeric_limits<uint64_t>::max();
  else if (h >= 9007199254740992.0) {  // past the exact count: the JSON digits, no ".0"
    std::string s = zq::text::json_number(v);
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
  } else c = static_cast<uint64_t>(h);
  // Splitting the cents into two digits keeps the leading zero, so 5 cents reads "05". The final 0
  // ends the C string.
  char frac[3] = {static_cast<char>('0' + c % 100 / 10), static_cast<char>('0' + c % 10), 0};
  return (v < 0 ? "-" : "") + std::to_string(c / 100) + "." + frac;
}

// The length comes from the returned end pointer because no terminator is relied on. The longest
// saturated value, sign included, takes 22 of the 32 bytes.
std::string raw(char* (*put)(char*, double), double v) {
  char buf[32];
  return std::string(buf, static_cast<size_t>(put(buf, v) - buf));
}
}  // namespace

TEST(RawWriters, IntsMatchPlainDecimal) {
  std::vector<int32_t> values;
  for (int32_t v = -20050; v <= 20050; ++v) values.push_back(v);
  for (int64_t b = 10; b <= 1000000000; b *= 10)
    for (int64_t d : {-1, 0, 1}) values.insert(values.end(), {static_cast<int32_t>(b + d), static_cast<int32_t>(-b - d)});
  // The wrapped products add scattered values of both signs between the boundaries tested above.
  for (uint32_t s = 1; s < 4000000; s = s * 3 + 7) values.push_back(static_cast<int32_t>(s * 2654435761u));
  values.insert(values.end(), {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()});
  for (int32_t v : values) {
    char buf[32];
    // Bytes before the writer's start stay as they were (no negative offsets).
    std::memset(buf, 'x', sizeof buf);
    // Writing starts one byte in, which leaves buf[0] as a guard to check afterwards.
    char* end = put_int(buf + 1, v);
    ASSERT_EQ(std::string(buf + 1, end), plain_int(v)) << v;
    ASSERT_EQ(buf[0], 'x');
    ASSERT_EQ(w([&](std::string& s) { push_int(s, v); }), plain_int(v));
  }
}

TEST(RawWriters, Fixed2MatchesPlainRule) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 0.004, -0.004, 0.005, -0.005, 0.994999, 0.995, 9.995, 99.995, 999.995,
                                9999.994, 9999.995, -9999.995, 10000.0, 99999.995, 1e15, -1e15, 1.8e17, 1e300,
                                -1e300, inf, -inf, std::nan(""), -std::nan(""), std::numeric_limits<double>::min()};
  for (int i = -1000000; i <= 1000000; i += 7) values.push_back(i / 100.0);  // both sides of each cent
  // Multiples of 0.0731 mostly fall between whole cents, unlike the sweep above.
  for (int i = -200000; i <= 200000; i += 13) values.push_back(i * 0.0731);
  // Half a cent either side of a power of ten is where rounding can add a digit, as from 9.99 to
  // 10.00. The powers also run past 2^53 cents, where the output form changes.
  for (double b = 0.01; b < 1e20; b *= 10)
    for (double d : {-0.005, -0.0049, 0.0, 0.0049, 0.005}) values.insert(values.end(), {b + d, -(b + d), b * (1 + 1e-16)});
  for (double v : values) {
    ASSERT_EQ(raw(put_fixed2, v), plain_fixed2(v)) << v;
    ASSERT_EQ(w([&](std::string& s) { push_fixed2(s, v); }), plain_fixed2(v));
  }
}

TEST(RawWriters, Hex6MatchesPrintf) {
  for (uint32_t i = 0; i < 300000; ++i) {
    uint32_t rgb = i * 2654435761u;
    char want[16];
    // The mask is needed because the 6 in the format is a minimum width: a set top byte would
    // print eight digits.
    std::snprintf(want, sizeof want, "%06x", rgb & 0xFFFFFF);
    ASSERT_EQ(w([&](std::string& s) { append_hex6(s, rgb); }), want);
  }
}

namespace {
// Leaves `headroom` bytes of address space beyond what the process maps now.
void limit_address_space(std::size_t headroom) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  ASSERT_NE(f, nullptr);
  char line[256];
  unsigned long long kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmSize: %llu kB", &kib) == 1) break;
  std::fclose(f);
  ASSERT_GT(kib, 0u);
  // RLIMIT_AS bounds the whole address space, not further growth, so the present size, reported in
  // units of 1024 bytes, is added to the headroom.
  const rlim_t limit = static_cast<rlim_t>(kib * 1024 + headroom);
  // The hard limit drops as well, and an ordinary process cannot raise it again, so this belongs
  // in a child that is about to exit.
  const struct rlimit lim{limit, limit};
  ASSERT_EQ(setrlimit(RLIMIT_AS, &lim), 0);
}
}  // namespace

// A page that outgrows memory mid-write: the failed growth is an exception
// that unwinds the writers (whose last flush must not fail a second time),
// never the end of the process.
TEST(MarkWriterDeathTest, MemoryRunningOutMidPageIsAnException) {
  // In this style the child runs the test binary afresh instead of continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string out;
        limit_address_space(std::size_t{32} << 20);
        try {
          // The writer lives inside the try block, so it is destroyed before the handler runs. If
          // its destructor threw during that unwinding, std::terminate would end the child and
          // exit code 3 would not appear.
          MarkWriter w(out);
          // The loop has no exit of its own; only an exception can leave it.
          for (;;) w.lit("<circle cx=\"1\" cy=\"2\" r=\"3\"/>").i32(7);
        } catch (const std::bad_alloc&) {
          // _Exit skips exit handlers and static destructors, which might themselves need memory.
          std::_Exit(3);
        }
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EXIT(
      {
        std::string out;
        limit_address_space(std::size_t{32} << 20);
        try {
          // NumberRun writes to its string in the same endless manner and must pass the same check
          // when the string can no longer grow.
          zq::json::NumberRun run(out);
          for (;;) {
            run.number(0.125);
            run.comma();
          }
        } catch (const std::bad_alloc&) {
          std::_Exit(3);
        }
      },
      testing::ExitedWithCode(3), "");
}
