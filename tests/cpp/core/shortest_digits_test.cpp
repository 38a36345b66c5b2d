// The shortest round-trip digits agree, digit for digit and exponent for
// exponent, with those of std::to_chars' shortest scientific form (the
// routine the writers used before) over every kind of double: random bit
// patterns across all exponents, subnormals, powers of two (whose interval
// below is half as wide), powers of ten, integers and halves. Each text also
// reads back as its value.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/text/number_text.hpp"

namespace {

using zq::text::ShortestDigits;
using zq::text::shortest_digits;

// The digits through the standard library, read off "d.ddde±XX".
std::string reference(double v, int& point_exponent) {
  char buf[64];
  const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific).ptr;
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(end - buf)));
  std::string digits(1, buf[0]);
  if (e > buf + 1) digits.append(static_cast<const char*>(buf + 2), e);
  const char* exponent = e[1] == '+' ? e + 2 : e + 1;
  std::from_chars(exponent, end, point_exponent);
  point_exponent += 1;
  return digits;
}

// Empty when both routines agree, else what differs.
std::string mismatch(double v) {
  int point_exponent = 0;
  const std::string want = reference(v, point_exponent);
  const ShortestDigits d = shortest_digits(v);
  const std::string got(d.digits, static_cast<size_t>(d.length));
  if (got == want && d.point_exponent == point_exponent && d.negative == std::signbit(v)) return {};
  char bits[32];
  std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)));
  return std::string(bits) + ": got " + got + " e" + std::to_string(d.point_exponent) + ", want " + want + " e" +
         std::to_string(point_exponent);
}

double from_bits(uint64_t b) { return std::bit_cast<double>(b); }

void expect_all_agree(const std::vector<double>& values) {
  size_t failures = 0;
  for (double v : values) {
    const std::string m = mismatch(v);
    if (!m.empty() && ++failures <= 10) ADD_FAILURE() << m;
  }
  EXPECT_EQ(failures, 0u) << "of " << values.size();
}

}  // namespace

TEST(ShortestDigits, AgreeWithTheStandardShortestFormOnRandomBits) {
  std::mt19937_64 rng(20261219);
  std::vector<double> values;
  for (int i = 0; i < 2000000; ++i) {
    const double v = from_bits(rng());
    if (std::isfinite(v)) values.push_back(v);
  }
  // Subnormals of every size.
  for (int i = 0; i < 200000; ++i) values.push_back(from_bits(rng() >> (12 + rng() % 52)));
  expect_all_agree(values);
}

TEST(ShortestDigits, AgreeOnEdgesOfTheRange) {
  std::vector<double> values = {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::epsilon(), 5e-324, 1e-323, 1.5e-323, 2e-323, 1e23,
                                9007199254740993.0, 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0};
  // Every power of two (an interval narrower below), each neighbour too.
  for (int b = 1; b < 2047; ++b) {
    const uint64_t bits = static_cast<uint64_t>(b) << 52;
    for (int64_t d = -2; d <= 2; ++d) values.push_back(from_bits(bits + static_cast<uint64_t>(d)));
  }
  // The least subnormals one by one.
  for (uint64_t b = 1; b < 5000; ++b) values.push_back(from_bits(b));
  // Powers of ten and their neighbours.
  for (int e = -323; e <= 308; ++e) {
    const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);  // subnormal ones too
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), -p});
  }
  // Integers, halves, and the short decimals data carry (12.34, 0.05).
  std::mt19937_64 rng(71);
  for (int i = 0; i < 200000; ++i) {
    const double n = static_cast<double>(static_cast<int64_t>(rng() >> (rng() % 64)));
    values.insert(values.end(), {n, n + 0.5, -n - 0.5, std::round(n) / 100.0, n / 1000.0});
  }
  expect_all_agree(values);
}

TEST(ShortestDigits, TextsReadBackAsTheirValues) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 200000; ++i) {
    const double v = from_bits(rng());
    if (!std::isfinite(v)) continue;
    char buf[zq::text::kJsonNumberRoom + 1];
    *zq::text::write_shortest_number(buf, v) = '\0';
    ASSERT_EQ(std::bit_cast<uint64_t>(std::strtod(buf, nullptr)), std::bit_cast<uint64_t>(v)) << buf;
  }
}
