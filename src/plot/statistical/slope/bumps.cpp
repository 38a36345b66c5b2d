// The bumps slope: rows placed by their rank in each column, joined by
// S-shaped curves; the side labels show the ranks.
#include "plot/statistical/slope/curves.hpp"

namespace zq::plot {

namespace {

int32_t at_rank(const SlopeLayout& l, uint32_t r) {
  if (l.count < 2) return sat_sum(int64_t{l.top} + l.plot_height / 2);
  const double y = (r - 1.0) * static_cast<double>(l.plot_height) / static_cast<double>(l.count - 1);
  return sat_sum(int64_t{l.top} + sat_i32(y));
}

}  // namespace

std::string slope_render_bumps(const SlopeOptions& o) {
  std::vector<uint32_t> left, right;
  // The side labels read the ranks, beside the rows' places.
  auto plan = [&](SlopeLayout& l) {
    left = slope_value_ranks(l.left_values);
    right = slope_value_ranks(l.right_values);
    SlopeSide ls, rs;
    for (SlopeSide* side : {&ls, &rs}) {
      side->y.reserve(l.count);
      side->shown.reserve(l.count);
    }
    for (size_t i = 0; i < l.count; ++i) {
      ls.y.push_back(at_rank(l, left[i]));
      ls.shown.push_back(left[i]);
      rs.y.push_back(at_rank(l, right[i]));
      rs.shown.push_back(right[i]);
    }
    slope_plan_labels(o, l, std::move(ls), std::move(rs));
  };
  return render_slope(o, 600, true, plan, [&](std::string& out, const SlopeLayout& l) {
    const int32_t k = sat_i32(static_cast<double>(int64_t{l.x_right} - l.x_left) * 0.35);
    for (size_t i = 0; i < l.count; ++i) {
      const int32_t yl = at_rank(l, left[i]), yr = at_rank(l, right[i]);
      const std::string colour = slope_palette_colour(o, i);
      slope_write_row_curve(out, l, i, yl, yr, k, colour, "2.6");
      slope_write_row_ends(out, o, l, i, yl, yr, colour, 5.0);
    }
  });
}

}  // namespace zq::plot
