#include "plot/default/line.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/default/style.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/mark_chunks.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "core/text/number_text.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/view_geometry.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

std::string line_render_default(const LineInput& in) {
  const size_t n = std::min(in.label_of ? in.label_count : in.labels.size(), in.values.size());
  if (n < 2) return {};
  std::vector<std::string> made;  // every label, when a sort compares them
  std::span<const std::string> labels = in.labels;
  const bool sorted = !in.sort_order.empty() && in.sort_order != "none";
  if (in.label_of && sorted) {
    made.reserve(n);
    for (size_t i = 0; i < n; ++i) made.push_back(in.label_of(i));
    labels = made;
  }
  const bool lazy = in.label_of && !sorted;
  std::string one;
  auto label = [&](size_t src) -> std::string_view {
    if (!lazy) return labels[src];
    one = in.label_of(src);
    return one;
  };
  const DrawOrder order = draw_order(n, in.values, labels, in.sort_order);
  const std::span<const double> values = in.values.first(n);
  // The axis from 0 to S in fifths while the values are not negative and
  // it reads truly; else the general axis over the values and 0.
  // One pass: the finite range, and the largest value as value_scale reads it.
  ValueAxisRequest q;
  double top;
  q.data = finite_range(values, top);
  q.baseline = !narrow_far_from_zero(q.data);  // a narrow range far from 0 fits its axis
  if (q.data.empty() || q.data.lo >= 0.0) q.proposal = {0.0, std::max(top, 1.0), 5, push_y_tick_label};
  else q.proposal.label = nullptr;
  q.label_room = 46;
  const ValueAxis axis = value_axis(q);
  const int32_t W = in.width, H = in.height;
  int32_t L = axis.kept ? 52 : std::max(52, axis_margin_for(axis, 4));
  // A margin draws the whole plot that much inside its area.
  const int32_t inset = plot_inset(in.margin, int64_t{W} - L - 20, int64_t{H} - 36 - 48);
  L += inset;
  const int32_t plot_top = 36 + inset, right_room = 20 + inset;
  const int32_t pw = sat_sum(int64_t{W} - L - right_room);
  const int32_t right = sat_sum(int64_t{W} - right_room);
  const double step = static_cast<double>(pw) / static_cast<double>(n - 1);

  // The x labels drawn: every lstep-th point, fitted when their cut
  // texts would meet or read alike.
  const size_t lstep = static_cast<size_t>(std::ceil(static_cast<double>(n) / 12.0));
  std::vector<std::string> shown;
  for (size_t i = 0; i < n; i += lstep) shown.emplace_back(label(order.at(i)));
  LabelFitRequest lq;
  lq.pitch = static_cast<double>(lstep) * step;
  lq.font_size = 9;
  lq.byte_cut = 10;
  lq.left_room = L;
  lq.right_room = right_room;
  lq.edge_anchoring = true;
  const double title_room = in.x_label.empty() ? 4 : 20;
  lq.room = std::max(0.45 * H - 10 - title_room, 34.0 - title_room);
  const LabelFit fit = fit_labels(shown, lq);
  const int32_t below = fit.kept ? 48 : std::max(48, sat_i32(std::ceil(10 + fit.used_room + title_room)));
  const int32_t M = sat_sum(int64_t{below} + inset);
  const int32_t ph = sat_sum(int64_t{H} - plot_top - M);
  const int32_t B = sat_sum(int64_t{H} - M);
  auto px = [&](size_t i) { return sat_sum(int64_t{L} + sat_i32(static_cast<double>(i) * step)); };
  auto py = [&](size_t i) { return sat_sum(int64_t{B} - sat_i32(axis.fraction(in.values[order.at(i)]) * ph)); };

  ChartCanvas c;
  canvas_begin(c, in.title, n * 80 + 24000);
  MarkWriter w(c.out);
  w.lit("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"").i32(W).lit("\" height=\"").i32(H);
  w.lit("\" viewBox=\"0 0 ").i32(W).lit(" ").i32(H);
  // The plot area and the value axis the points stand on, for the re-layout.
  w.lit("\" data-zq=\"").i32(L).lit(",").i32(plot_top).lit(",").i32(pw).lit(",").i32(ph).lit("\" data-zq-values=\"");
  {
    std::string ends;
    text::append_shortest_number(ends, axis.min);
    ends.push_back(' ');
    text::append_shortest_number(ends, axis.kept ? axis.min + axis.span : axis.max);
    w.text(ends);
  }
  w.lit("\">");
  w.lit("<rect class=\"zq-bg\" width=\"100%\" height=\"100%\"/>");
  const StyleRecord& style = kDefaultChartsStyle;
  if (!in.title.empty()) {
    w.lit("<text x=\"").i32(W / 2).lit("\" y=\"22\" text-anchor=\"middle\"");
    put_raw_text(w, TextLook(style.title).spaced());
    w.lit(">");
    append_fitted_title(w.out(), in.title, W / 2, W, style.title.font.size);
    w.lit("</text>");
  }
  for (size_t k = 0; k < axis.ticks.size(); ++k) {
    const AxisTick& t = axis.ticks[k];
    const int32_t yk = sat_i32((1.0 - t.fraction) * ph);
    if (in.gridlines && k > 0) {
      const int32_t y = sat_sum(int64_t{yk} + plot_top);
      w.lit("<line x1=\"").i32(L).lit("\" y1=\"").i32(y).lit("\" x2=\"").i32(right).lit("\" y2=\"").i32(y);
      w.lit("\"");
      push_stroke(w.out(), style.grid);
      w.lit(" class=\"zq-gl\"/>");
    }
    svg_write_y_tick(w.out(), sat_sum(int64_t{L} - 4), sat_sum(int64_t{yk} + plot_top + 3), axis, t.value);
  }
  write_axes_and_titles(w, L, B, right, pw, ph, H, in.x_label, in.y_label, plot_top);
  if (!axis.kept && axis.min < 0.0 && axis.min + axis.span > 0.0) {
    const int32_t z = sat_sum(int64_t{B} - axis.zero_offset(ph));
    w.line_open(L, z, right, z).lit("\"");
    push_stroke(w.out(), style_record().zero_line);
    w.lit(" class=\"zq-zl\"/>");
  }
  w.lit("<polyline fill=\"none\" stroke=\"#").hex6(in.color == 0 ? 0x6366F1u : in.color);
  w.lit("\" stroke-width=\"2\" stroke-linecap=\"round\" points=\"");
  w.flush();
  write_mark_ranges(c.out, n, 12, [&](std::string& out, size_t begin, size_t end) {
    // What each point reads, in locals: a store into the text may alias
    // anything reached through a reference, which would then be read again
    // at every point. The same arithmetic as px and py.
    const ValueAxis::Fractions fraction = axis.fractions();
    const double* const v = in.values.data();
    const size_t* const perm = order.identity ? nullptr : order.perm.data();
    const int64_t left = L, bottom = B;
    const double x_step = step, height = ph;
    MarkWriter pts(out);
    for (size_t i = begin; i < end; ++i) {
      char* p = pts.begin(64);
      if (i) *p++ = ' ';
      p = put_int(p, sat_sum(left + sat_i32(static_cast<double>(i) * x_step)));
      *p++ = ',';
      p = put_int(p, sat_sum(bottom - sat_i32(fraction(v[perm ? perm[i] : i]) * height)));
      pts.end(p);
    }
  });
  w.lit("\"/>");
  c.carded_marks = 0;
  if (in.show_points) {
    const size_t mstep = static_cast<size_t>(std::ceil(static_cast<double>(n) / 30.0));
    for (size_t i = 0; i < n; i += mstep) {
      ++*c.carded_marks;
      const size_t src = order.at(i);
      w.lit("<circle data-idx=\"");
      w.end(put_u64(w.begin(24), i));
      w.lit("\" data-y=\"");
      if (axis.kept) push_kept_data_value(w.out(), in.values[src]);
      else push_data_value(w.out(), in.values[src]);
      w.lit("\" data-lbl=\"").xml(label(src));
      w.lit("\" cx=\"").i32(px(i)).lit("\" cy=\"").i32(py(i)).lit("\" r=\"4\" fill=\"#");
      w.hex6(kDefaultPalette[i % kDefaultPalette.size()]).lit("\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
    }
  }
  const int32_t label_y = sat_sum(int64_t{B} + 14);
  // The names under the points, classed as the x axis's labels.
  std::string label_style(TextLook(style.category));
  label_style.append(" class=\"zq-xt\"");
  for (size_t k = 0; k < shown.size(); ++k) {
    if (!fit.draws(k)) continue;
    const int32_t x = px(k * lstep);
    // Level labels turn their anchor at the picture's edges (the fit holds
    // a label that turns to the inner half of its slot).
    const std::string_view anchor =
        fit.rotated ? "middle" : centred_anchor(x, fit.kept ? cut_with_ellipsis(shown[k], 10) : fit.shown(k, shown[k]), 9, W);
    write_fitted_label(w, fit, k, shown[k], {static_cast<double>(x), static_cast<double>(label_y)}, anchor,
                       label_style);
  }
  w.flush();
  return canvas_finish(c, hover_json_in_order(in.hover_items, order, n));
}

}  // namespace zq::plot
