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

void append_plain_decimal(std::string& out, double v);
std::string plain_decimal(double v);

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

}  // namespace zq::text
