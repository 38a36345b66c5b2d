#include "plot/statistical/scatter/point_axes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "plot/statistical/common/value_text.hpp"

namespace zq::plot {

namespace {

// The frame's ticks sit 4 px left of the plot, end-anchored.
constexpr int32_t kYTickGap = 4;

ValueAxis axis_of(const PointAxisSpec& s, TickLabelWriter label, double label_room, double extent) {
  ValueAxisRequest q;
  // The data with the frame's margins, so that a general axis keeps the
  // points off its ends, never across zero for values of one sign; one
  // value stays one (the general axis widens it).
  q.data = s.data;
  if (!s.data.empty() && s.data.hi > s.data.lo) q.data = with_air(s.data, s.share);
  q.proposal = {s.lo, s.hi - s.lo, s.count, label};
  q.suffix_from_1e4 = true;
  q.label_room = label_room;
  q.extent_px = extent;
  return value_axis(q);
}

}  // namespace

PointAxes point_axes(const PointAxisSpec& x, const PointAxisSpec& y, int32_t left, int32_t right, int32_t width) {
  PointAxes a;
  a.y = axis_of(y, push_y_tick_label, left - kYTickGap - 2, 0.0);
  a.left = a.y.kept ? left : std::max(left, axis_margin_for(a.y, kYTickGap));
  a.plot_width = sat_sum(int64_t{width} - a.left - right);
  // Centred texts at the two ends of the x axis have half their width beside it.
  a.x = axis_of(x, push_x_tick_label, 2.0 * std::min(a.left, right), std::max(a.plot_width, 0));
  return a;
}

void write_point_axes_ticks(ChartCanvas& c, const PointAxes& a, bool grid) {
  svg_write_x_ticks(c, a.x, grid);
  svg_write_y_ticks(c, a.y, grid);
}

void push_point_value(std::string& out, const ValueAxis& axis, double v) {
  if (axis.kept) push_kept_data_value(out, v);
  else push_data_value(out, v);
}

}  // namespace zq::plot

namespace zq::plot {

ScaleEnds colour_bar_ends(double lo, double hi, double room) {
  ScaleEnds e;
  if (!(hi > lo) || !std::isfinite(hi - lo)) {
    // One value (or none): it is both ends.
    const ValueTextForm form = value_text_form(std::array{lo, hi});
    form.write(e.lo, lo);
    form.write(e.hi, hi);
    return e;
  }
  ValueAxisRequest q;
  q.data.include(lo);
  q.data.include(hi);
  q.proposal = {lo, hi - lo, 1, push_fixed2};
  q.suffix_from_1e4 = true;
  q.zero_tick = false;
  q.font_size = 10;
  q.label_room = room;
  const ValueAxis axis = value_axis(q);
  if (axis.kept) {
    axis.write_label(e.lo, lo);
    axis.write_label(e.hi, hi);
    return e;
  }
  push_axis_number(e.lo, lo);
  push_axis_number(e.hi, hi);
  if (e.lo == e.hi) {
    // Three digits read both ends alike: the axis' decimals tell them apart.
    e.lo.clear();
    e.hi.clear();
    axis.write_label(e.lo, lo);
    axis.write_label(e.hi, hi);
  }
  return e;
}

}  // namespace zq::plot
