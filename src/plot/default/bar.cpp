#include "plot/default/bar.hpp"

#include "plot/statistical/common/bar_layout_facts.hpp"

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/default/style.hpp"
#include "core/text/number_text.hpp"
#include "html/mark_facts.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/mark_facts.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/mark_chunks.hpp"
#include "plot/statistical/common/orientation.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/value_axis_frame.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

namespace {

constexpr int32_t kTop = 36;

struct Groups {
  bool on = false;
  std::vector<std::string_view> names;  // distinct, in order of first appearance
  std::vector<int32_t> of_bar;          // group index of each drawn bar
};

Groups collect_groups(const BarInput& in, const DrawOrder& order, size_t n) {
  Groups g;
  if (in.color_groups.size() < n) return g;
  g.on = true;
  g.of_bar.resize(n);
  std::unordered_map<std::string_view, int32_t> index;
  for (size_t i = 0; i < n; ++i) {
    std::string_view name = in.color_groups[order.at(i)];
    auto [it, added] = index.try_emplace(name, static_cast<int32_t>(g.names.size()));
    if (added) g.names.push_back(name);
    g.of_bar[i] = it->second;
  }
  return g;
}

}  // namespace

std::string bar_render_default(const BarInput& in) {
  const size_t n = std::min(in.labels.size(), in.values.size());
  if (n == 0) return {};
  const DrawOrder order = draw_order(n, in.values, in.labels, in.sort_order);
  const Groups groups = collect_groups(in, order, n);
  // The unsorted path scales over every value, surplus ones included.
  const double S = value_scale(order.identity && (in.sort_order.empty() || in.sort_order == "none")
                                   ? in.values
                                   : in.values.first(n));
  const bool horizontal = in.orientation == 'h';
  const int32_t W = in.width, H = in.height;
  int32_t L = horizontal ? 132 : (in.y_label.empty() ? 52 : 68);
  const int32_t R = groups.on ? 148 : 20;
  int32_t M = in.x_label.empty() ? 48 : 58;
  // A margin draws the whole plot that much inside its area.
  int32_t top = kTop;
  const int32_t inset = plot_inset(in.margin, int64_t{W} - L - R, int64_t{H} - kTop - M);
  L += inset;
  top += inset;
  M += inset;
  const int32_t R_inset = R + (top - kTop);

  // The drawn labels in drawing order, for fitting.
  const LabelList drawn_labels{in.labels.first(n), order.identity ? std::span<const size_t>() : order.perm};

  // The value axis: 0 to S in fifths while that tells the truth.
  ValueAxisRequest q;
  q.data = finite_range(in.values.first(n));
  q.baseline = true;
  q.proposal = {0.0, S, 5, horizontal ? push_x_tick_label : push_y_tick_label};
  if (horizontal) {
    q.label_room = 2.0 * std::min(L, R_inset);
    q.extent_px = static_cast<double>(int64_t{W} - L - R_inset);
  } else {
    q.label_room = L - 4;
  }
  const ValueAxis axis = value_axis(q);
  if (!axis.kept && !horizontal)
    L = std::max(L, sat_sum(int64_t{axis_margin_for(axis, 4)} + (in.y_label.empty() ? 0 : 20)));

  // Category labels: the family's cut while they fit, else fitted.
  LabelFit fit;
  if (horizontal) {
    LabelFitRequest lq;
    lq.placement = LabelPlacement::Left;
    lq.pitch = static_cast<double>(int64_t{H} - top - M) / static_cast<double>(n);
    lq.font_size = 10;
    lq.byte_cut = 18;
    lq.room = L - 5;
    fit = fit_labels(drawn_labels, lq);
    if (!fit.kept) {
      // Long labels may take up to a third of the picture.
      lq.room = std::max(static_cast<double>(L - 5), W / 3.0 - 5);
      fit = fit_labels(drawn_labels, lq);
      L = std::max(L, sat_i32(std::ceil(fit.used_room)) + 9);
    }
  } else {
    const double pw0 = static_cast<double>(int64_t{W} - L - R_inset);
    const double slot0 = pw0 / static_cast<double>(n);
    const double title_room = in.x_label.empty() ? 4 : 20;
    const double half_bar = std::max(sat_i32(slot0) - 1, 1) / 2;
    LabelFitRequest lq =
        labels_below(n, L + half_bar, slot0, W, std::max(0.45 * H, static_cast<double>(M)) - 10 - title_room);
    lq.byte_cut = 12;
    fit = fit_labels(drawn_labels, lq);
    if (!fit.kept) M = std::max(M, sat_i32(std::ceil(10 + fit.used_room + title_room)));
  }

  const int32_t pw = sat_sum(int64_t{W} - L - R_inset);
  const int32_t ph = sat_sum(int64_t{H} - top - M);
  const int32_t B = sat_sum(int64_t{H} - M);
  const int32_t mid_x = sat_sum(int64_t{L} + pw / 2);
  const size_t m = in.palette.empty() ? kDefaultPalette.size() : in.palette.size();
  // A 32-bit remainder where both fit: the 64-bit divide takes tens of
  // cycles, paid once a mark.
  auto palette_at = [&](size_t i) {
    const size_t k = (i | m) <= UINT32_MAX ? static_cast<uint32_t>(i) % static_cast<uint32_t>(m) : i % m;
    return palette_colour(in.palette, k);
  };

  ChartCanvas c;
  c.width = W;
  c.height = H;
  c.plot_left = L;
  c.plot_top = top;
  c.plot_width = pw;
  c.plot_height = ph;
  canvas_begin(c, in.title, n * 200 + 16000);
  std::string& out = c.out;
  const size_t root = out.size();
  svg_open_with_plot_area(out, W, H, L, top, pw, ph);
  svg_add_bar_layout(out, root, {horizontal, BarLayoutMode::Plain, axis.min, axis.max, groups.on});
  svg_write_title(out, in.title, mid_x, 24, in.width);
  for (size_t k = 0; k < axis.ticks.size(); ++k) {
    const AxisTick& t = axis.ticks[k];
    if (horizontal) {
      const int32_t xk = sat_sum(int64_t{L} + sat_i32(t.fraction * pw));
      if (in.gridlines) svg_write_vgrid_line(out, xk, top, B);
      const std::string_view anchor =
          axis.kept ? std::string_view("middle") : centred_anchor(xk, axis.label(t.value), 9, W);
      svg_write_x_tick(out, xk, sat_sum(int64_t{B} + 14), axis, t.value, anchor);
    } else {
      const int32_t yk = sat_i32((1.0 - t.fraction) * ph);
      if (in.gridlines && k > 0) svg_write_hgrid_line(out, L, sat_sum(int64_t{W} - R_inset), sat_sum(int64_t{yk} + top));
      svg_write_y_tick(out, L - 4, sat_sum(int64_t{yk} + top + 3), axis, t.value);
    }
  }
  svg_write_axes(out, L, top, pw, ph);
  // Bars stand on the value axis from its min end: the plot's left edge
  // when they lie, its bottom edge when they stand; the categories run
  // down from the top, or rightwards from the left edge.
  const Orientation ori{horizontal};
  const int32_t value_origin = horizontal ? L : B;
  const int32_t value_extent = horizontal ? pw : ph;
  const int32_t cat_origin = horizontal ? top : L;
  if (!axis.kept && axis.min < 0.0) {
    // The line the bars start from, where it is not the axis itself.
    const int32_t z = ori.along_at(value_origin, axis.zero_offset(value_extent));
    out.append("<line");
    push_line_ends(out, ori, z, cat_origin, z, horizontal ? B : sat_sum(int64_t{L} + pw));
    push_stroke(out, style_record().zero_line);
    out.append(" class=\"zq-zl\"/>");
  }
  svg_write_x_label(out, in.x_label, mid_x,
                    sat_sum(int64_t{B} + (horizontal ? 38 : fit.kept ? 42 : int64_t{M} - 16)));
  svg_write_y_label(out, in.y_label, 14, top, ph);

  auto colour_of = [&](size_t i) {
    return in.color_hex != 0 ? in.color_hex
           : groups.on      ? palette_at(static_cast<size_t>(groups.of_bar[i]))
                            : palette_at(i);
  };
  // The values' looks, made once: beside a bar, white on it, over it.
  const StyleRecord& style = kDefaultChartsStyle;
  const TextLook value_look(style.value);
  const TextLook standing_look(kStandingBarValue);
  std::string on_bar;
  push_font(on_bar, style.on_mark.font);
  on_bar.append(" fill=\"#fff\"");
  auto value_text = [&](std::string& s, double v) {
    if (axis.kept) push_value_label(s, v);
    else push_axis_number(s, v);
  };
  // A lying bar's value: 4 pixels past its end, or white inside it where
  // the text would leave the picture (a negative bar's left of it while
  // that stays inside the plot).
  auto value_beside = [&](MarkWriter& w, size_t i, double v, int32_t x0, PixelSpan bar, int32_t cy) {
    if (bar.length < 9) return;
    std::string label;
    value_text(label, v);
    const double width = text_width_estimate(label, style.value.font.size);
    if (v < 0) {
      const int32_t before = sat_sum(int64_t{x0} - 4);
      const bool inside = before - width < L;
      if (inside && bar.length < width + 8) return;
      w.lit("<text data-of=\"").u64(i).lit("\" x=\"").i32(inside ? sat_sum(int64_t{x0} + 4) : before);
      w.lit("\" y=\"").i32(cy);
      if (inside) w.lit("\"");
      else w.lit("\" text-anchor=\"end\"");
      put_raw_text(w, inside ? std::string_view(on_bar) : value_look.spaced());
      w.lit(">");
      w.text(label).lit("</text>");
      return;
    }
    const int32_t end = bar.end();
    const int32_t after = sat_sum(int64_t{L} + 4 + end);
    const bool inside = after + width > W;
    w.lit("<text data-of=\"").u64(i).lit("\" x=\"").i32(inside ? sat_sum(int64_t{L} - 4 + end) : after);
    w.lit("\" y=\"").i32(cy);
    if (inside) w.lit("\" text-anchor=\"end\"");
    else w.lit("\"");
    put_raw_text(w, inside ? std::string_view(on_bar) : value_look.spaced());
    w.lit(">");
    w.text(label).lit("</text>");
  };
  // A standing bar's value: above a bar that rises from the zero line,
  // below one that hangs from it.
  auto value_over = [&](MarkWriter& w, size_t i, double v, int32_t y, PixelSpan bar, int32_t cx) {
    if (bar.length < 15) return;
    const int32_t ty = v < 0 ? sat_sum(int64_t{y} + bar.length + 11) : sat_sum(int64_t{y} - 4);
    w.lit("<text data-of=\"").u64(i).lit("\" x=\"").i32(cx).lit("\" y=\"").i32(ty);
    w.lit("\" text-anchor=\"middle\"");
    put_raw_text(w, standing_look.spaced());
    w.lit(">");
    value_text(w.out(), v);
    w.lit("</text>");
  };

  const double slot = static_cast<double>(horizontal ? ph : pw) / static_cast<double>(n);
  // A gap leaves its share of the slot empty around a centred bar; without
  // one, lying bars take 62 % of their slot, centred, and standing bars all
  // of it but a pixel, from its start. At least a pixel thick, however
  // many bars share the plot.
  const int32_t thick = gap_given(in.gap) ? gap_thickness(in.gap, slot)
                        : horizontal      ? std::max(sat_i32(0.62 * slot), 1)
                                          : std::max(sat_sum(int64_t{sat_i32(slot)} - 1), 1);
  const double centring = gap_given(in.gap) || horizontal ? (slot - thick) * 0.5 : 0.0;
  // A tiny non-zero value still shows one pixel; a lying bar of 0 keeps a
  // sliver of one too.
  const SpanFromZero span_of(axis, value_extent, 1);
  const int32_t least_length = horizontal ? 1 : 0;
  const std::string_view label_anchor = horizontal ? "end" : "middle";
  // Down the side, the frame's category names; under standing bars, the
  // family's, classed as the x axis's labels.
  const TextLook category_look = category_label_style();
  std::string under_bar_style;
  if (!horizontal) under_bar_style.append(TextLook(style.category)).append(" class=\"zq-xt\"");
  const std::string_view label_style = horizontal ? std::string_view(category_look) : under_bar_style;
  // Each bar depends on its index only, so long runs are written in chunks.
  // The orientation is fixed per run, so each loop is compiled for its own.
  constexpr size_t kBarBytes = 340;
  auto write_bars = [&](auto lying) {
    constexpr Orientation o{decltype(lying)::value};
    write_marks(out, n, kBarBytes, [&](MarkWriter& w, size_t i) {
      const size_t src = order.at(i);
      const double v = in.values[src];
      const int32_t across = sat_sum(int64_t{cat_origin} + sat_i32(static_cast<double>(i) * slot + centring));
      const PixelSpan bar = span_of(v);
      const int32_t along = o.span_start(value_origin, bar);
      // A bar carries its card index and its geometry; its value, label,
      // series and slot are the page's facts, written once after the
      // marks. Corners are rounded where a bar is thick enough to show it.
      char* p = w.begin(160);
      p = put_lit(p, "<rect data-idx=\"");
      p = put_u64(p, i);
      p = put_lit(p, "\"");
      p = put_rect_box(p, o, along, across, std::max(bar.length, least_length), thick);
      p = put_lit(p, " fill=\"#");
      p = put_hex6(p, colour_of(i));
      w.end(thick >= 4 ? put_lit(p, "\" rx=\"2\"/>") : put_lit(p, "\"/>"));
      // The label beside the bar's foot, level with its middle.
      const int32_t centre = o.horizontal ? sat_sum(int64_t{across} + thick / 2 + 4)
                                          : sat_sum(int64_t{across} + thick / 2);
      if (fit.draws(i)) {
        const LabelAnchor at = o.horizontal ? LabelAnchor{static_cast<double>(sat_sum(int64_t{L} - 5)),
                                                          static_cast<double>(centre)}
                                            : LabelAnchor{static_cast<double>(centre),
                                                          static_cast<double>(sat_sum(int64_t{B} + 14))};
        write_fitted_label(w, fit, i, in.labels[src], at, label_anchor, bar_slot_style(i, label_style));
      }
      if (!in.show_text) return;
      if constexpr (o.horizontal) value_beside(w, i, v, along, bar, centre);
      else value_over(w, i, v, along, bar, centre);
    });
  };
  if (horizontal) write_bars(std::true_type{});
  else write_bars(std::false_type{});
  MarkFactColumns facts;
  facts.marks = n;
  facts.value = [&](std::string& s, size_t i) { push_fact_value(s, in.values[order.at(i)], axis.kept); };
  facts.label = [&](std::string& s, size_t i) { html::append_fact_text(s, in.labels[order.at(i)]); };
  if (groups.on) facts.series = [&](std::string& s, size_t i) { text::append_int(s, groups.of_bar[i]); };
  svg_write_mark_facts(out, facts);
  if (groups.on) {
    std::vector<std::string_view> names(groups.names.begin(), groups.names.end());
    LegendLayoutRequest lq;
    lq.count = names.size();
    lq.x = sat_sum(int64_t{W} - 136);
    lq.y = 44;
    lq.row_pitch = 18;
    lq.entry_width = legend_entry_width(names, 14, 10);
    lq.right = W;
    lq.bottom = H;
    const LegendLayout at = legend_layout(lq);
    const std::vector<std::string> shown = legend_names_apart(names, 14, static_cast<double>(int64_t{W} - lq.x - 16));
    for (size_t k = 0; k < at.shown; ++k)
      svg_write_legend_entry(out, static_cast<int32_t>(k), names[k], shown[k], palette_at(k), at.x(k), at.y(k));
    svg_write_legend_more(out, at, names);
  }
  c.carded_marks = n;  // a rect a bar, the only marks with cards
  return canvas_finish(c, hover_json_in_order(in.hover_items, order, n));
}

}  // namespace zq::plot
