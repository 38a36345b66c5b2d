// Number texts shared by every writer of the library.
//
// Two forms of a 64-bit float, both built on the shortest decimal digits that
// read back as the same value:
//   - the JSON number form: whole values keep ".0" (2.0), exponent form below
//     1e-5 and from 1e16 up (1e-6, 1.5e-7, 1e16, 1.2345e20), non-finite values
//     are written as null;
//   - the plain decimal: never an exponent, integral values without a point
//     (2, 1e21 as 22 digits), "NaN", "inf" and "-inf".
// Integers are written in plain decimal with a leading "-" when negative.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zq::text {

void append_json_number(std::string& out, double v);
// The same text written at `p`, which has room for kJsonNumberRoom bytes;
// returns its end (for writers that gather many numbers before appending).
inline constexpr size_t kJsonNumberRoom = 48;
char* write_json_number(char* p, double v);
std::string json_number(double v);
// The JSON form with an explicit sign on every exponent (1e+16, 2.5e-7),
// as the ML JSON commands write their numbers.
void append_json_number_signed_exponent(std::string& out, double v);
char* write_json_number_signed_exponent(char* p, double v);

// The shortest text that reads back as the same value, in the JSON form's
// layout without ".0" on whole values (2, 0.1, 1e-6, 1e18, 1234567.891);
// "NaN", "inf" and "-inf" for the others. At most 24 bytes.
void append_shortest_number(std::string& out, double v);
char* write_shortest_number(char* p, double v);

void append_plain_decimal(std::string& out, double v);
std::string plain_decimal(double v);

// Exactly `decimals` (at most 17) digits after the point, rounded to nearest
// from the exact binary value (12.3456789 to 6 decimals: 12.345679); a
// non-finite value is written as null.
void append_fixed_decimals(std::string& out, double v, int decimals);

void append_int(std::string& out, int64_t v);
void append_uint(std::string& out, uint64_t v);

// The shortest round-trip digits of a finite double: `digits` holds 1 to 17
// significant digits without a point, and the value is
// 0.d1d2d3... x 10^point_exponent (so 1.5 gives "15" and 1).
struct ShortestDigits {
  char digits[40];  // room beyond the digits for fixed-size copies
  int length = 0;
  int point_exponent = 0;
  bool negative = false;
};
ShortestDigits shortest_digits(double finite_value);

// The shortest digits that read back as the same value in a narrower type,
// as NumPy prints its float32 and float16 scalars: 0.1f gives "1" (not the
// 17 digits of its double, 0.10000000149011612), the half 0.0999755859375
// gives "1" too. Finite values only; a half is given by its 16 bits.
ShortestDigits shortest_digits_f32(float finite_value);
ShortestDigits shortest_digits_f16(uint16_t finite_half_bits);
// Given digits in the layout of append_shortest_number (0.1, 65500, 1e-7,
// 3e38).
void append_shortest_number(std::string& out, const ShortestDigits& digits);

}  // namespace zq::text
