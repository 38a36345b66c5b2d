// Compact magnitudes for value texts: "87.50k", "-1.23M". The families that
// abbreviate numbers differ in which value they test, so each form has its
// own name.
#pragma once
#include <string>

namespace zq::plot {

// Tests |v|: at least 10^6 gives v / 10^6 with "M", at least 10^3 gives
// v / 10^3 with "k", else v, each with two decimals; NaN gives "0.00".
void append_compact_magnitude(std::string& out, double v);

// Tests v itself: v >= 10^6 gives "M", 10^3 <= v < 10^6 gives "k"; anything
// else (negatives and NaN included) is written with two decimals and no suffix.
void append_compact_number(std::string& out, double v);

}  // namespace zq::plot
