#include "plot/statistical/common/compact_number.hpp"

#include <cmath>

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

bool compact_reads(double v) {
  const double a = std::fabs(v);
  return !std::isfinite(v) || a == 0.0 || (a >= 0.01 && a < 1e9);
}

void append_compact_magnitude(std::string& out, double v) {
  const double a = std::fabs(v);
  if (a >= 1000000.0) {
    push_fixed2(out, v / 1000000.0);
    out.push_back('M');
  } else if (a >= 1000.0) {
    push_fixed2(out, v / 1000.0);
    out.push_back('k');
  } else {
    push_fixed2(out, v);
  }
}

void append_compact_number(std::string& out, double v) {
  if (v >= 1000000.0) {
    push_fixed2(out, v / 1000000.0);
    out.push_back('M');
  } else if (v >= 1000.0) {
    push_fixed2(out, v / 1000.0);
    out.push_back('k');
  } else {
    push_fixed2(out, v);
  }
}

}  // namespace zq::plot
