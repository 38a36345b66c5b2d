/*
 * Checks how numbers are turned into text: a JSON form that may use an exponent, a plain decimal
 * form that does not, a JSON form with a signed exponent, a form with fixed decimals, and
 * integers. A table pairs each double with its expected texts, and a round trip through std::stod
 * confirms that the short digits still name the same double. The append functions add to a string
 * the caller owns.
 */
#include "core/text/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A null plain text skips the plain form for that value; the very long ones are checked by length
// in a later test.
struct NumberCase {
  double value;
  const char* json;
  const char* plain;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The JSON form writes digits out from 1e-5 up to just below 1e16 and uses an exponent outside
// that range, as 1e-6 and 1e16 show. Whole values keep a trailing .0, and NaN and the infinities
// become null.
const NumberCase kCases[] = {
    {0.0, "0.0", "0"},
    {-0.0, "-0.0", "-0"},
    {1.0, "1.0", "1"},
    {2.0, "2.0", "2"},
    {-3.0, "-3.0", "-3"},
    {2.5, "2.5", "2.5"},
    {0.1, "0.1", "0.1"},
    {-0.1, "-0.1", "-0.1"},
    {1.0 / 3.0, "0.3333333333333333", "0.3333333333333333"},
    {123456.789, "123456.789", "123456.789"},
    {1e-5, "0.00001", "0.00001"},
    {1.25e-5, "0.0000125", "0.0000125"},
    {1e-6, "1e-6", "0.000001"},
    {1.5e-7, "1.5e-7", "0.00000015"},
    {9999999999999998.0, "9999999999999998.0", "9999999999999998"},
    {1e15, "1000000000000000.0", "1000000000000000"},
    {1e16, "1e16", "10000000000000000"},
    {1.5e16, "1.5e16", "15000000000000000"},
    {1.2345e20, "1.2345e20", "123450000000000000000"},
    {1e21, "1e21", "1000000000000000000000"},
    {-1e300, "-1e300", nullptr},
    {5e-324, "5e-324", nullptr},
    {1.7976931348623157e308, "1.7976931348623157e308", nullptr},
    {0.30000000000000004, "0.30000000000000004", "0.30000000000000004"},
    {kNaN, "null", "NaN"},
    {kInf, "null", "inf"},
    {-kInf, "null", "-inf"},
};

TEST(NumberText, JsonAndPlainForms) {
  for (const auto& c : kCases) {
    EXPECT_EQ(zq::text::json_number(c.value), c.json) << c.json;
    if (c.plain) {
      EXPECT_EQ(zq::text::plain_decimal(c.value), c.plain) << c.plain;
    }
  }
}

TEST(NumberText, PlainDecimalHasNoExponent) {
  const std::string tiny = zq::text::plain_decimal(5e-324);
  EXPECT_EQ(tiny.substr(0, 2), "0.");
  EXPECT_EQ(tiny.back(), '5');
  // Two characters for "0.", then 323 zeros, then the 5 in decimal place 324.
  EXPECT_EQ(tiny.size(), 2u + 323u + 1u);
  EXPECT_EQ(zq::text::plain_decimal(1e300).size(), 301u);
}

// The last value is the smallest normal double, where a lost digit would show.
TEST(NumberText, RoundTrip) {
  for (double v : {0.1, 1.0 / 7.0, 6.02214076e23, 1e-300, 123.456e-10, 2.2250738585072014e-308}) {
    EXPECT_EQ(std::stod(zq::text::json_number(v)), v);
    EXPECT_EQ(std::stod(zq::text::plain_decimal(v)), v);
  }
}

TEST(NumberText, SignedExponentAndFixedDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  // A positive exponent gains a plus sign; negative exponents and values written without one match
  // the ordinary JSON form.
  const Case cases[] = {{1e16, "1e+16"}, {2.5e-7, "2.5e-7"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
                        {3.0, "3.0"}, {1e15, "1000000000000000.0"}, {0.00001, "0.00001"}, {-0.0, "-0.0"},
                        {std::nan(""), "null"}, {-INFINITY, "null"}};
  for (const auto& c : cases) {
    std::string s;
    zq::text::append_json_number_signed_exponent(s, c.value);
    EXPECT_EQ(s, c.text);
  }
  auto fixed = [](double v) {
    std::string s;
    zq::text::append_fixed_decimals(s, v, 6);
    return s;
  };
  EXPECT_EQ(fixed(12.3456789), "12.345679");
  EXPECT_EQ(fixed(0.0), "0.000000");
  EXPECT_EQ(fixed(0.0000005), "0.000000");  // below the half: the double is just under 5e-7
  EXPECT_EQ(fixed(2.5), "2.500000");
  EXPECT_EQ(fixed(INFINITY), "null");
}

TEST(NumberText, Integers) {
  std::string s;
  // The magnitude of INT64_MIN does not fit in int64_t, so simply negating it before writing the
  // digits would overflow.
  zq::text::append_int(s, INT64_MIN);
  s += ' ';
  zq::text::append_uint(s, UINT64_MAX);
  EXPECT_EQ(s, "-9223372036854775808 18446744073709551615");
}

}  // namespace
