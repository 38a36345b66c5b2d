// Compact magnitudes for value texts: "87.50k", "-1.23M". The families that
// abbreviate numbers differ in which value they test, so each form has its
// own name.
#pragma once
#include <string>

namespace zq::plot {

// Tests |v|: at least 10^6 gives v / 10^6 with "M", at least 10^3 gives
// v / 10^3 with "k", else v, each with two decimals; NaN gives "0.00". The
// thousands that round to 1000.00 take the next unit: 999999.999 reads
// "1.00M", not "1000.00k".
void append_compact_magnitude(std::string& out, double v);

// Tests v itself: v >= 10^6 gives "M", 10^3 <= v < 10^6 gives "k"; anything
// else (negatives and NaN included) is written with two decimals and no suffix.
void append_compact_number(std::string& out, double v);

// Whether the compact forms write v as itself: 0 and non-finite values
// (which no form writes better), or 0.01 <= |v| and below 1e9 once rounded
// (beyond, "1000.00M"; below, "0.00"). A chart whose value texts all read
// so keeps its compact texts; else it writes all of them with
// push_axis_number (9.9B, 1.2e-6).
bool compact_reads(double v);

}  // namespace zq::plot
