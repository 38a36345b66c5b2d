// The digits of float32 and float16 values in their own precision: every
// finite half's text reads back as that half, the float32 texts are the
// standard library's shortest, and the familiar values read as NumPy prints
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/text/number_text.hpp"

namespace {

using zq::text::append_shortest_number;
using zq::text::shortest_digits_f16;
using zq::text::shortest_digits_f32;

// Decodes a half exactly into a double. Exponent field 0 marks zero and the subnormals, fraction ×
// 2^-24; other fields add the implicit 1024, so 0x3C00 (field 15) gives 1024 × 2^-10 = 1. Field 31
// is not treated as infinity or NaN, so callers must keep such patterns out.
double half_value(uint16_t bits) {
  const int biased = (bits >> 10) & 0x1F;
  const double fraction = bits & 0x3FF;
  const double magnitude = biased == 0 ? std::ldexp(fraction, -24) : std::ldexp(fraction + 1024, biased - 25);
  return (bits >> 15) ? -magnitude : magnitude;
}

// The half nearest x (ties to the even one), by search over every finite half.
uint16_t nearest_half(double x, const std::vector<double>& positives) {
  // The table is ascending and indexed by bit pattern, so the position found is itself the
  // magnitude's bits.
  const double m = std::fabs(x);
  const auto above = std::lower_bound(positives.begin(), positives.end(), m);
  size_t k = static_cast<size_t>(above - positives.begin());
  // Magnitudes above 65504 settle on the largest finite half, never on infinity.
  if (k == positives.size()) k = positives.size() - 1;
  if (k > 0) {
    const double up = positives[k] - m, down = m - positives[k - 1];
    // An even index means an even last fraction bit. 2049 lies midway between 0x6800 (2048) and
    // 0x6801 (2050), so it steps down to 0x6800.
    if (down < up || (down == up && (k - 1) % 2 == 0)) --k;
  }
  // signbit rather than a comparison with zero, so that -0.0 keeps its sign bit.
  return static_cast<uint16_t>(k | (std::signbit(x) ? 0x8000 : 0));
}

std::string f16_text(uint16_t bits) {
  std::string s;
  append_shortest_number(s, shortest_digits_f16(bits));
  return s;
}

std::string f32_text(float v) {
  std::string s;
  append_shortest_number(s, shortest_digits_f32(v));
  return s;
}

uint16_t half_bits_of(double v, const std::vector<double>& positives) { return nearest_half(v, positives); }

std::vector<double> positive_halves() {
  std::vector<double> v;
  // Stops before 0x7C00, the pattern of infinity. Pushing in bit order keeps index equal to bits,
  // which nearest_half relies on.
  for (uint32_t b = 0; b < 0x7C00; ++b) v.push_back(half_value(static_cast<uint16_t>(b)));
  return v;
}

}  // namespace

TEST(NarrowFloatDigits, EveryHalfReadsBackAsItself) {
  const std::vector<double> positives = positive_halves();
  for (uint32_t b = 0; b < 0x10000; ++b) {
    const auto bits = static_cast<uint16_t>(b);
    if (((bits >> 10) & 0x1F) == 0x1F) continue;  // infinities and NaNs
    const std::string s = f16_text(bits);
    double back = 0.0;
    ASSERT_EQ(std::from_chars(s.data(), s.data() + s.size(), back).ec, std::errc()) << s;
    const zq::text::ShortestDigits d = shortest_digits_f16(bits);
    ASSERT_LE(d.length, 5) << s;
    // Both zeros are checked by their exact text, so a lost minus sign shows up here.
    if (half_value(bits) == 0.0) {
      EXPECT_EQ(s, (bits >> 15) ? "-0" : "0");
      continue;
    }
    EXPECT_EQ(nearest_half(back, positives), bits) << s << " for half 0x" << std::hex << b;
  }
}

TEST(NarrowFloatDigits, FamiliarValuesAsNumpyPrintsThem) {
  const std::vector<double> positives = positive_halves();
  const struct {
    double half;
    const char* text;
  } halves[] = {
      {0.1, "0.1"},       {0.2, "0.2"},    {0.0999755859375, "0.1"}, {1.0, "1"},         {-2.5, "-2.5"},
      {65504.0, "65500"}, {1e-4, "0.0001"}, {5.960464477539063e-8, "6e-8"}, {0.333, "0.333"}, {2049.0, "2048"},
  };
  // The double is first rounded to a half, then printed: 0.1 becomes 0.0999755859375, whose
  // shortest text is again "0.1".
  for (const auto& h : halves) EXPECT_EQ(f16_text(half_bits_of(h.half, positives)), h.text) << h.half;
  const struct {
    float v;
    const char* text;
  } floats[] = {
      {0.1f, "0.1"}, {0.2f, "0.2"}, {3.0f, "3"}, {16777216.0f, "16777216"}, {-0.0f, "-0"},
      {1e-7f, "1e-7"}, {1e20f, "1e20"}, {3.4028235e38f, "3.4028235e38"}, {1.4e-45f, "1e-45"}, {123.456f, "123.456"},
  };
  for (const auto& f : floats) EXPECT_EQ(f32_text(f.v), f.text) << f.v;
}

TEST(NarrowFloatDigits, Float32TextsAreTheShortestRoundTrip) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<uint32_t> bits;
  for (int k = 0; k < 200000; ++k) {
    // Drawing bit patterns rather than values spreads the samples over every exponent, subnormals
    // and both signs included.
    const float v = std::bit_cast<float>(bits(gen));
    if (!std::isfinite(v)) continue;
    char buf[64];
    const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const std::string s = f32_text(v);
    float back = 0.0f;
    ASSERT_EQ(std::from_chars(s.data(), s.data() + s.size(), back).ec, std::errc()) << s;
    // Compares bits because -0.0f == 0.0f would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << s;
    // As many significant digits as the standard library's shortest form.
    const auto significant = [](std::string_view t) {
      // Drops the exponent; without an 'e', find returns npos and the whole text stays.
      t = t.substr(0, t.find('e'));
      std::string digits;
      for (char c : t)
        if (c >= '0' && c <= '9') digits.push_back(c);
      // Strips zeros that only place the point, so "0.0012" and "1.2e-03" both leave "12". An
      // all-zero text leaves nothing on either side.
      digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
      return digits;
    };
    // Compares the digits themselves, not just how many there are, whatever notation each text
    // uses.
    EXPECT_EQ(significant(s), significant(std::string_view(buf, static_cast<size_t>(end - buf)))) << s;
  }
}
