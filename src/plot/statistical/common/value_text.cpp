#include "plot/statistical/common/value_text.hpp"

#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

bool fixed2_reads(double v) {
  const double m = std::fabs(v);
  return v == 0.0 || !std::isfinite(v) || (m >= 0.01 && m < 1e6);
}

void ValueTextForm::write(std::string& out, double v) const {
  if (fixed2) push_fixed2(out, v);
  else push_axis_number(out, v);
}

void ValueTextForm::write_data(std::string& out, double v) const {
  if (fixed2) push_fixed2(out, v);
  else push_data_value(out, v);
}

ValueTextForm value_text_form(std::span<const double> values) {
  ValueTextForm f;
  for (double v : values)
    if (!fixed2_reads(v)) {
      f.fixed2 = false;
      break;
    }
  return f;
}

}  // namespace zq::plot
