// The highlighted slope: the three rows that moved most drawn bold on top of
// the others in grey.
#include <cmath>
#include <limits>
#include <vector>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/slope/common.hpp"

namespace zq::plot {

// Splits the rows into up to three movers and the rest, in two steps that share the bold flags.
// The plan callback ranks the rows, sets the flags and plans the labels; the drawing callback
// reads the flags, so planning has to run first. Grey rows are written before the movers because
// SVG paints later elements on top.
std::string slope_render_highlighted(const SlopeOptions& o) {
  std::vector<uint8_t> bold;
  // Only the three rows that moved most carry labels.
  auto plan = [&](SlopeLayout& l) {
    std::vector<double> change(l.count);
    // The absolute change ranks a fall from 40 to 10 level with a rise from 10 to 40.
    for (size_t i = 0; i < l.count; ++i) change[i] = std::fabs(l.right_values[i] - l.left_values[i]);
    const std::vector<size_t> movers = sort_order_permutation(l.count, change, {}, "desc");
    bold.assign(l.count, 0);
    // The size test matters with fewer than three rows: then each row is bold.
    for (size_t k = 0; k < movers.size() && k < 3; ++k) bold[movers[k]] = 1;
    SlopeSide left, right;
    for (size_t i = 0; i < l.count; ++i) {
      const double nan = std::numeric_limits<double>::quiet_NaN();
      // NaN stands in for the height of a row without a label, so that index i still means row i
      // on both sides.
      left.y.push_back(bold[i] ? l.y(l.left_values[i]) : nan);
      right.y.push_back(bold[i] ? l.y(l.right_values[i]) : nan);
    }
    left.shown = l.left_values;
    right.shown = l.right_values;
    slope_plan_labels(o, l, std::move(left), std::move(right));
  };
  return render_slope(o, 580, true, plan, [&](std::string& out, const SlopeLayout& l) {
    for (size_t i = 0; i < l.count; ++i) {
      if (bold[i]) continue;
      const int32_t yl = l.y(l.left_values[i]), yr = l.y(l.right_values[i]);
      out.append("<line");
      push_line_ends(out, l.x_left, yl, l.x_right, yr);
      out.append(" stroke=\"#cbd5e1\" stroke-width=\"1.2\" stroke-linecap=\"round\" opacity=\"0.5\"/>");
      slope_write_dot(out, l.x_left, yl, "#cbd5e1", 2.5);
      slope_write_dot(out, l.x_right, yr, "#cbd5e1", 2.5);
    }
    for (size_t i = 0; i < l.count; ++i) {
      if (!bold[i]) continue;
      const double lv = l.left_values[i], rv = l.right_values[i];
      const int32_t yl = l.y(lv), yr = l.y(rv);
      const std::string_view colour = l.direction_colour(i);
      slope_write_row_line(out, l, i, yl, yr, colour, "3", "1");
      slope_write_row_ends(out, o, l, i, yl, yr, colour, 5.0);
    }
  });
}

}  // namespace zq::plot
