// The stepped slope: elbow connectors turning at the middle column.
#include "plot/statistical/slope/common.hpp"

namespace zq::plot {

// Draws each row as a path of three straight pieces: level to the middle, upright to the other
// value's height, then level to the right column. All rows turn at the same x.
std::string slope_render_stepped(const SlopeOptions& o) {
  return render_slope(o, 630, true, [&](std::string& out, const SlopeLayout& l) {
    // The sum is taken in 64 bits so that it cannot overflow; columns at 100 and 500 turn at 300.
    const int32_t mid = sat_sum((int64_t{l.x_left} + l.x_right) / 2);
    for (size_t i = 0; i < l.count; ++i) {
      const double lv = l.left_values[i], rv = l.right_values[i];
      const int32_t yl = l.y(lv), yr = l.y(rv);
      const std::string_view colour = l.direction_colour(i);
      slope_open_row_mark(out, "path", l, i);
      out.append(" d=\"M ");
      push_int(out, l.x_left);
      out.push_back(' ');
      push_int(out, yl);
      out.append(" L ");
      push_int(out, mid);
      out.push_back(' ');
      push_int(out, yl);
      out.append(" L ");
      push_int(out, mid);
      out.push_back(' ');
      // When both heights are equal this piece has no length and the row is a plain level line.
      push_int(out, yr);
      out.append(" L ");
      push_int(out, l.x_right);
      out.push_back(' ');
      push_int(out, yr);
      out.append("\" fill=\"none\" stroke=\"");
      out.append(colour);
      out.append("\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke-linecap=\"round\" opacity=\"0.85\"/>");
      slope_write_row_ends(out, o, l, i, yl, yr, colour, 4.0);
    }
  });
}

}  // namespace zq::plot
