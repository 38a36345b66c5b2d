// A page's UTF-8 widened to fixed units gives the code points a plain
// decoder gives, at every width, with ASCII runs of every length around the
// sixteen-byte turn; what is not strict UTF-8 is reported as such.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/utf8.hpp"
#include "core/text/utf8_widen.hpp"

using zq::text::append_utf8;
using zq::text::utf8_extent;
using zq::text::utf8_widen;

namespace {

template <class Unit>
std::vector<uint32_t> widened(const std::string& s, size_t characters) {
  std::vector<Unit> out(characters);
  utf8_widen(s, out.data(), static_cast<int>(sizeof(Unit)));
  return {out.begin(), out.end()};
}

}  // namespace

TEST(Utf8Widen, GivesTheCodePointsAtEveryWidth) {
  std::mt19937 rng(7);
  // The largest code point of each text picks the width: Latin-1, the
  // basic plane, beyond it.
  const std::vector<std::pair<uint32_t, uint32_t>> ranges = {{0x80, 0xFF}, {0x100, 0xD7FF}, {0xE000, 0xFFFF},
                                                             {0x10000, 0x10FFFF}};
  for (int trial = 0; trial < 400; ++trial) {
    const auto [lo, hi] = ranges[static_cast<size_t>(trial) % ranges.size()];
    std::vector<uint32_t> points;
    std::string s;
    const int parts = 1 + static_cast<int>(rng() % 6);
    for (int p = 0; p < parts; ++p) {
      const size_t run = rng() % 40;  // ASCII runs shorter and longer than a turn
      for (size_t k = 0; k < run; ++k) points.push_back(0x20 + rng() % 0x5F);
      points.push_back(lo + rng() % (hi - lo + 1));
    }
    for (size_t k = rng() % 20; k > 0; --k) points.push_back('a');
    for (uint32_t cp : points) append_utf8(s, cp);
    const auto e = utf8_extent(s);
    ASSERT_TRUE(e.valid) << trial;
    ASSERT_EQ(e.characters, points.size()) << trial;
    uint32_t largest = 0;
    for (uint32_t cp : points) largest = std::max(largest, cp);
    ASSERT_EQ(e.largest, largest) << trial;
    if (largest < 0x100) EXPECT_EQ(widened<uint8_t>(s, e.characters), points) << trial;
    if (largest < 0x10000) EXPECT_EQ(widened<uint16_t>(s, e.characters), points) << trial;
    EXPECT_EQ(widened<uint32_t>(s, e.characters), points) << trial;
  }
}

TEST(Utf8Widen, ReportsWhatIsNotStrictUtf8) {
  const std::string pad(20, 'x');  // past the first sixteen-byte turn
  for (const std::string bad : {"\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "\xF5\x80\x80\x80", "\x80", "\xBF", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xFF"}) {
    for (const std::string& s : {bad, pad + bad, pad + bad + pad, bad + pad}) {
      EXPECT_FALSE(utf8_extent(s).valid) << s.size();
      EXPECT_FALSE(zq::text::is_valid_utf8(s));
    }
  }
  const auto empty = utf8_extent("");
  EXPECT_TRUE(empty.valid);
  EXPECT_EQ(empty.characters, 0u);
  const auto ascii = utf8_extent(pad + "~");
  EXPECT_EQ(ascii.largest, uint32_t{'~'});
  EXPECT_EQ(ascii.characters, 21u);
}
