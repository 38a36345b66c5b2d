// The monochrome slope: rows coloured from the palette by row, not direction.
#include "plot/statistical/slope/common.hpp"

namespace zq::plot {

std::string slope_render_monochrome(const SlopeOptions& o) {
  return render_slope(o, 580, true, [&](std::string& out, const SlopeLayout& l) {
    for (size_t i = 0; i < l.count; ++i) {
      const double lv = l.left_values[i], rv = l.right_values[i];
      const int32_t yl = l.y(lv), yr = l.y(rv);
      const std::string colour = slope_palette_colour(o, i);
      slope_write_row_line(out, l, i, yl, yr, colour, "2.2", "0.85");
      slope_write_row_ends(out, o, l, i, yl, yr, colour, 4.0);
    }
  });
}

}  // namespace zq::plot
