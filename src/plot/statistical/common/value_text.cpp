/*
 * Chooses between two decimals and the axis-number form for value texts. A form is picked once for
 * a set and reused for its values, while the single-value functions pick and write together. The
 * writers still test each value, since two decimals can hide a small one.
 */
#include "plot/statistical/common/value_text.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

bool fixed2_reads(double v) {
  const double m = std::fabs(v);
  // Judged on the rounded text: 999999.996 reads "1000000.00", which is 1M.
  return v == 0.0 || !std::isfinite(v) || (m >= 0.01 && m * 100.0 + 0.5 < 1e8);
}

void ValueTextForm::write(std::string& out, double v) const {
  if (fixed2 && !fixed2_hides(v)) push_fixed2(out, v);
  else push_axis_number(out, v);
}

char* ValueTextForm::put(char* p, double v) const {
  if (fixed2 && !fixed2_hides(v)) return put_fixed2(p, v);
  std::string s;
  push_axis_number(s, v);
  s.resize(std::min(s.size(), kRoom));
  return std::copy(s.begin(), s.end(), p);
}

void ValueTextForm::write_data(std::string& out, double v) const { push_data_value(out, v); }

// A single 0.004 switches the whole set; an empty set keeps two decimals.
ValueTextForm value_text_form(std::span<const double> values) {
  ValueTextForm f;
  for (double v : values)
    if (!fixed2_reads(v)) {
      f.fixed2 = false;
      break;
    }
  return f;
}

void push_value_text(std::string& out, double v) { ValueTextForm{fixed2_reads(v)}.write(out, v); }

char* put_value_text(char* p, double v) { return ValueTextForm{fixed2_reads(v)}.put(p, v); }

// Only the largest finite magnitude counts: 0.001 beside 250 keeps two decimals here, but not in
// value_text_form.
ValueTextForm series_text_form(std::span<const double> values) {
  double largest = 0.0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  return {fixed2_reads(largest)};
}

}  // namespace zq::plot
