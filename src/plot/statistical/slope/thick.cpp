// The thick slope: straight connectors whose width grows with the change.
#include <cmath>

#include "plot/statistical/slope/common.hpp"

namespace zq::plot {

// Goes over the rows twice: first to find the largest absolute change, then to draw each row with
// a width scaled against it.
std::string slope_render_thick(const SlopeOptions& o) {
  return render_slope(o, 580, true, [&](std::string& out, const SlopeLayout& l) {
    double largest = 0.0;
    for (size_t i = 0; i < l.count; ++i) {
      const double c = std::fabs(l.right_values[i] - l.left_values[i]);
      if (c > largest) largest = c;
    }
    // The floor avoids dividing by zero when no row changes; each width is then 1.2.
    const double divisor = largest > 1e-12 ? largest : 1e-12;
    std::string width;
    for (size_t i = 0; i < l.count; ++i) {
      const double lv = l.left_values[i], rv = l.right_values[i];
      const int32_t yl = l.y(lv), yr = l.y(rv);
      const std::string_view colour = l.direction_colour(i);
      width.clear();
      // Widths run from 1.2 to 8.2: with a largest change of 20, a change of 10 gives 4.7.
      push_fixed2(width, std::fabs(rv - lv) / divisor * 7.0 + 1.2);
      slope_write_row_line(out, l, i, yl, yr, colour, width, "0.7");
      slope_write_row_ends(out, o, l, i, yl, yr, colour, 4.0);
    }
  });
}

}  // namespace zq::plot
