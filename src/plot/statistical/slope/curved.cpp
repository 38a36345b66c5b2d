// The curved slope: connectors leaving and entering both columns level.
#include "plot/statistical/slope/curves.hpp"

namespace zq::plot {

// Draws each row as one cubic curve plus its two ends, with a single control-point offset for all
// rows.
std::string slope_render_curved(const SlopeOptions& o) {
  return render_slope(o, 600, true, [&](std::string& out, const SlopeLayout& l) {
    // Widened before subtracting so extreme coordinates cannot overflow; columns 400 apart give
    // 180.
    const int32_t k = sat_i32(static_cast<double>(int64_t{l.x_right} - l.x_left) * 0.45);
    for (size_t i = 0; i < l.count; ++i) {
      const double lv = l.left_values[i], rv = l.right_values[i];
      const int32_t yl = l.y(lv), yr = l.y(rv);
      const std::string_view colour = l.direction_colour(i);
      slope_write_row_curve(out, l, i, yl, yr, k, colour, "2.4");
      slope_write_row_ends(out, o, l, i, yl, yr, colour, 4.0);
    }
  });
}

}  // namespace zq::plot
