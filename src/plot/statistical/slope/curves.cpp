/*
 * Writes one row's connector as an SVG path holding a single cubic segment.
 */
#include "plot/statistical/slope/curves.hpp"

namespace zq::plot {

void slope_write_row_curve(std::string& out, const SlopeLayout& l, size_t i, int32_t yl, int32_t yr, int32_t k,
                           std::string_view colour, std::string_view stroke_width) {
  slope_open_row_mark(out, "path", l, i);
  out.append(" d=\"M ");
  push_int(out, l.x_left);
  out.push_back(' ');
  push_int(out, yl);
  out.append(" C ");
  // Each control point keeps the height of its own end, which makes the curve level at both
  // columns. Columns at 100 and 500 with k 180 put the points at x 280 and 320.
  push_int(out, sat_sum(int64_t{l.x_left} + k));
  out.push_back(' ');
  push_int(out, yl);
  out.push_back(' ');
  push_int(out, sat_sum(int64_t{l.x_right} - k));
  out.push_back(' ');
  push_int(out, yr);
  out.push_back(' ');
  push_int(out, l.x_right);
  out.push_back(' ');
  push_int(out, yr);
  out.append("\" fill=\"none\" stroke=\"");
  out.append(colour);
  out.append("\" stroke-width=\"");
  out.append(stroke_width);
  out.append("\" stroke-linecap=\"round\" opacity=\"0.85\"/>");
}

}  // namespace zq::plot
