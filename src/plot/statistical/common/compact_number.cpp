#include "plot/statistical/common/compact_number.hpp"

#include <cmath>

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

namespace {

// Whether x in two decimals reads 1000.00 or more (999.995 does): such a
// number of thousands is written in millions (1.00M, not 1000.00k), as its
// value reads. Negative x never does (append_compact_number writes them as
// they are). Below a thousand the plain digits stay ("1000.00").
bool reaches_thousand(double x) { return x * 100.0 + 0.5 >= 100000.0; }

// v / 10^6 with "M", v / 10^3 with "k" or v itself, each with two decimals;
// `m` is the magnitude the unit is chosen by.
void append_in_unit(std::string& out, double v, double m) {
  if (m >= 1000000.0 || (m >= 1000.0 && reaches_thousand(m / 1000.0))) {
    push_fixed2(out, v / 1000000.0);
    out.push_back('M');
  } else if (m >= 1000.0) {
    push_fixed2(out, v / 1000.0);
    out.push_back('k');
  } else {
    push_fixed2(out, v);
  }
}

}  // namespace

bool compact_reads(double v) {
  const double a = std::fabs(v);
  return !std::isfinite(v) || a == 0.0 || (a >= 0.01 && !reaches_thousand(a / 1000000.0));
}

void append_compact_magnitude(std::string& out, double v) { append_in_unit(out, v, std::fabs(v)); }

void append_compact_number(std::string& out, double v) { append_in_unit(out, v, v); }

}  // namespace zq::plot
