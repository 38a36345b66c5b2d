// Reading steps shared by the task and registry record readers, on top of
// the strict pull reader: exact unsigned integers, numbers as doubles, and a
// 32-bit float written in its own shortest form.
#pragma once
#include "core/text/json/reader.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zq::ml::cache::json_rules {

// A JSON integer from 0 to 2^64-1; a fraction, an exponent, a sign or any
// other type is refused.
uint64_t read_exact_u64(json::Reader& r);
// Any JSON number as a double (integers converted).
double read_number(json::Reader& r);
// A string.
std::string read_text(json::Reader& r);
// An array of numbers; null elements read as NaN (they stand for the values
// JSON cannot hold).
std::vector<double> read_float_list(json::Reader& r);

// A double rounded to the nearest 32-bit float, magnitudes beyond its range
// becoming infinities.
float to_f32(double v);
// The shortest digits that read back as the same 32-bit float, in the JSON
// number form (0.33333334, 0.5, 1.0).
void append_f32(std::string& out, float v);

}  // namespace zq::ml::cache::json_rules
