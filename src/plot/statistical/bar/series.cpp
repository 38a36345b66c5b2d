#include "plot/statistical/bar/series.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/style.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/orientation.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

namespace {

// The length a value is drawn with: non-finite and negative values lie flat.
double drawn_value(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

double value_axis_max(std::span<const SeriesRecord> series, size_t ncat, bool stacked) {
  double m = 0.0;
  for (size_t j = 0; j < ncat; ++j) {
    double sum = 0.0;
    for (const SeriesRecord& s : series) {
      const double v = drawn_value(s.values[j]);
      if (stacked) sum += v;
      else m = std::max(m, v);
    }
    if (stacked) m = std::max(m, sum);
  }
  return std::max(1.0, m);
}

// The card of category j and series s follows that bar through the sort.
DrawOrder bar_draw_order(std::span<const size_t> perm, size_t nser) {
  DrawOrder order;
  for (size_t i = 0; i < perm.size(); ++i)
    if (perm[i] != i) order.identity = false;
  if (order.identity) return order;
  order.perm.reserve(perm.size() * nser);
  for (size_t src : perm)
    for (size_t s = 0; s < nser; ++s) order.perm.push_back(src * nser + s);
  return order;
}

}  // namespace

std::string bar_render_series(const SeriesBarOptions& o) {
  const size_t ncat = o.labels.size();
  const size_t nser = o.series.size();
  if (ncat == 0 || nser == 0) return {};
  const bool horizontal = o.orientation == 'h';

  std::vector<double> totals(ncat, 0.0);
  for (const SeriesRecord& s : o.series) {
    const size_t m = std::min(ncat, s.values.size());
    for (size_t j = 0; j < m; ++j) totals[j] += s.values[j];
  }
  const std::vector<size_t> perm = sort_order_permutation(ncat, totals, o.labels, o.sort_order);
  const std::vector<std::string> labels = gather_strings_by_index(perm, o.labels);
  const std::vector<SeriesRecord> series = collect_series_labels_in_order(o.series, perm);
  const double axis_max = value_axis_max(series, ncat, o.stacked);

  // What the bars reach: each value, or each category's sums of its
  // positive and of its negative pieces.
  DataRange data;
  data.include(0.0);
  for (size_t j = 0; j < ncat; ++j) {
    double pos = 0.0, neg = 0.0;
    for (const SeriesRecord& s : series) {
      const double v = j < s.values.size() ? s.values[j] : 0.0;
      if (!std::isfinite(v)) continue;
      if (!o.stacked) data.include(v);
      else if (v > 0) pos += v;
      else neg += v;
    }
    data.include(pos);
    data.include(neg);
  }

  BarFrame f = bar_frame_titled(o.title, o.x_label, o.y_label, o.width, o.height);
  f.left = horizontal ? 38 : 56;
  f.top = horizontal ? 120 : 42;
  constexpr int32_t kLegendColumn = 160;
  int32_t bottom_margin = horizontal ? 38 : 52;
  // A margin draws the whole plot that much inside its area; the legend
  // keeps its column.
  const int32_t inset = plot_inset(o.margin, int64_t{o.width} - f.left - kLegendColumn,
                                   int64_t{o.height} - f.top - bottom_margin);
  const int32_t top0 = f.top, right_margin = kLegendColumn + inset;
  f.left += inset;
  f.top += inset;
  bottom_margin += inset;

  // Category labels: the family's cut while it fits, else fitted; long
  // labels down the left may take up to a third of the picture.
  LabelFit fit;
  const double title_room = o.x_label.empty() ? 4 : 20;
  if (horizontal) {
    LabelFitRequest lq;
    lq.placement = LabelPlacement::Left;
    lq.pitch = static_cast<double>(int64_t{o.height} - f.top - bottom_margin) / static_cast<double>(ncat);
    lq.byte_cut = 16;
    lq.room = f.left - 6;
    fit = fit_labels(labels, lq);
    if (!fit.kept) {
      lq.room = std::max(lq.room, o.width / 3.0 - 6);
      fit = fit_labels(labels, lq);
      f.left = std::max(f.left, sat_i32(std::ceil(fit.used_room)) + 10);
    }
  } else {
    const double slot0 = static_cast<double>(int64_t{o.width} - f.left - right_margin) / static_cast<double>(ncat);
    LabelFitRequest lq = labels_below(ncat, f.left + slot0 / 2, slot0, o.width,
                                      std::max(0.45 * o.height, static_cast<double>(bottom_margin)) - 12 - title_room);
    lq.byte_cut = 16;
    fit = fit_labels(labels, lq);
    if (!fit.kept) bottom_margin = std::max(bottom_margin, sat_i32(std::ceil(12 + fit.used_room + title_room)));
  }

  // The value axis: 0 to the largest bar in sixths while that tells the truth.
  const double extent0 = static_cast<double>(int64_t{o.width} - f.left - right_margin);
  const ValueAxis axis = bar_value_axis(data, 0.0, axis_max, 6, horizontal,
                                        horizontal ? 2.0 * std::min(f.left, right_margin) : f.left - 4,
                                        horizontal ? extent0 : 0.0);
  if (!axis.kept && !horizontal)
    f.left = std::max(f.left, sat_sum(int64_t{axis_margin_for(axis, 4)} + (o.y_label.empty() ? 0 : 20)));

  f.plot_width = px_add(o.width, -(int64_t{f.left} + right_margin));
  f.plot_height = px_add(o.height, -(int64_t{f.top} + bottom_margin));
  f.tick_count = 6;
  f.tick_max = axis_max;
  f.gridlines = o.gridlines;
  f.value_axis_horizontal = horizontal;
  f.axis = &axis;
  ChartCanvas c;
  bar_frame_begin(c, f, nser * ncat * 260 + 18096);
  svg_add_bar_layout(c.out, c.out.find("<svg"),
                     {horizontal, o.stacked ? BarLayoutMode::Stack : BarLayoutMode::Group,
                      axis.min, axis.max});

  const double cat_extent = horizontal ? f.plot_height : f.plot_width;
  const double value_extent = horizontal ? f.plot_width : f.plot_height;
  const double slot_size = cat_extent / static_cast<double>(ncat);
  const double bar_room = gap_given(o.gap) ? (1.0 - o.gap) * slot_size : 0.0;  // a slot's bars together
  const double bw = gap_given(o.gap) ? (o.stacked ? bar_room : bar_room / static_cast<double>(nser))
                    : o.stacked        ? 0.62 * slot_size
                                       : slot_size / (static_cast<double>(nser) + 0.8) * 0.88;
  const double cat_origin = horizontal ? f.top : f.left;
  const double base = horizontal ? f.left : static_cast<double>(f.top) + f.plot_height;
  // The zero line, in value pixels from the axis' min end (0 on a kept axis).
  const double zero = axis.kept ? 0.0 : axis.exact_span(0.0, 0.0, value_extent).start;
  // `base` moved to the zero line: where the bars start.
  const double origin = horizontal ? base + zero : base - zero;

  std::vector<std::string> names;
  names.reserve(nser);
  for (const SeriesRecord& s : series) names.push_back(xml_escaped(s.name) + " \xE2\x80\x94 ");

  {
    MarkWriter w(c.out);
    std::string label;
    // One geometry for both layouts: each bar is placed along the values
    // and across the categories, and the orientation turns it.
    const Orientation ori{horizontal};
    size_t slot = 0;
    auto rect = [&](size_t idx, size_t s, double v, double along, double across, double along_size,
                    double across_size) {
      w.lit("<rect data-idx=\"");
      w.end(put_u64(w.begin(24), idx));
      w.lit("\" data-series=\"");
      w.end(put_u64(w.begin(24), s));
      w.lit("\" data-slot=\"");
      w.end(put_u64(w.begin(24), slot));
      w.lit("\" data-v=\"");
      if (axis.kept) push_kept_data_value(w.out(), v);
      else push_data_value(w.out(), v);
      w.lit("\" data-lbl=\"");
      put_raw_text(w, names[s]);
      put_raw_text(w, label);
      w.lit("\"");
      write_rect_box_fixed2(w, ori, along, across, along_size, across_size);
      w.lit(" fill=\"#").hex6(palette_colour(o.palette, s));
      if (o.stacked) w.lit("\" rx=\"3\" stroke=\"#fff\" stroke-width=\"0.5\"/>");
      // Opaque, as their legend swatches are: a see-through bar would show
      // another colour on every background (and its own glow under a theme).
      else w.lit("\" rx=\"3\" stroke=\"#fff\" stroke-width=\"0.4\"/>");
    };
    // The drawn length of a value from the zero line (non-finite: none).
    auto length_of = [&](double v) {
      if (axis.kept) return std::max(0.0, v / axis_max * value_extent);
      if (!std::isfinite(v)) return 0.0;
      return std::fabs(axis.exact_span(0.0, v, value_extent).length);
    };
    const std::string label_style =
        std::string(std::string_view(TextLook(style_record().tick.font, page_ink(kSeriesBarCaptionInk)))) +
        (horizontal ? " class=\"zq-yt\"" : " class=\"zq-xt\"");
    const TextLook value_look(kSeriesBarValue);
    std::string slot_style;
    for (size_t i = 0; i < ncat; ++i) {
      const double ci = cat_origin + static_cast<double>(i) * slot_size;
      slot = i;
      label.clear();
      append_xml_escaped(label, labels[i]);
      if (fit.draws(i)) {
        slot_style = bar_slot_style(i, label_style);
        if (horizontal)
          write_fitted_label(w, fit, i, labels[i],
                             {static_cast<double>(px_add(f.left, -6)), ci + slot_size / 2 + 4, Coord::Int,
                              Coord::Fixed2},
                             "end", slot_style);
        else
          write_fitted_label(w, fit, i, labels[i],
                             {ci + slot_size / 2, static_cast<double>(px_add(f.top, int64_t{f.plot_height} + 16)),
                              Coord::Fixed2, Coord::Int},
                             "middle", slot_style);
      }
      // Positive pieces pile away from the zero line, negative ones the
      // other way.
      double up = origin, down = origin;
      const double cat0 =
          o.stacked ? ci + (slot_size - bw) / 2 : ci + (slot_size - static_cast<double>(nser) * bw) / 2;
      for (size_t s = 0; s < nser; ++s) {
        const double raw = series[s].values[i];
        const double v = axis.kept ? drawn_value(raw) : std::isfinite(raw) ? raw : 0.0;
        const bool negative = v < 0;
        const double len = length_of(v);
        const size_t idx = i * nser + s;
        // Page coordinates grow rightwards and downwards: a lying bar of a
        // positive value and a standing bar of a negative one grow towards
        // larger ones.
        const bool grows_forward = horizontal != negative;
        if (o.stacked) {
          // A non-zero piece shows at least one pixel (12.49 under a pile of 8765).
          const double piece = v != 0 ? std::max(len, 1.0) : len;
          double& end = negative ? down : up;
          if (grows_forward) {
            rect(idx, s, v, end, cat0, piece, bw);
            end += piece;
          } else {
            end -= piece;
            rect(idx, s, v, end, cat0, piece, bw);
          }
          continue;
        }
        const double cat = cat0 + static_cast<double>(s) * bw;
        // A non-zero value shows at least one pixel on a general axis; a
        // lying bar keeps a pixel of length and a standing one a pixel of
        // width, whatever the value.
        const double drawn = !axis.kept && v != 0 ? std::max(len, 1.0) : len;
        rect(idx, s, v, grows_forward ? origin : origin - drawn, cat, horizontal ? std::max(drawn, 1.0) : drawn,
             horizontal ? bw : std::max(bw, 1.0));
        if (!o.show_values || int64_t{sat_i32(len)} < int64_t{o.min_label_length}) continue;
        // A negative bar's value beyond its end while that stays in the
        // plot, else just inside the end.
        std::string value_label;
        if (axis.kept) push_fixed2(value_label, v);
        else push_axis_number(value_label, v);
        if (horizontal) {
          const bool inside = negative && origin - len - 3 - text_width_estimate(value_label, 8) < f.left;
          w.lit("<text x=\"").fixed2(!negative ? origin + len + 3 : inside ? origin - len + 3 : origin - len - 3);
          w.lit("\" y=\"").fixed2(cat + bw / 2 + 4);
          if (negative && !inside) w.lit("\" text-anchor=\"end\"");
          else w.lit("\" text-anchor=\"start\"");
        } else {
          const bool inside = negative && origin + len + 10 > base;
          w.lit("<text x=\"").fixed2(cat + bw / 2).lit("\" y=\"");
          w.fixed2(!negative ? origin - len - 2 : inside ? origin + len - 3 : origin + len + 10);
          w.lit("\" text-anchor=\"middle\"");
        }
        w.lit(" data-series=\"");
        w.end(put_u64(w.begin(24), s));
        w.lit("\" data-of=\"");
        w.end(put_u64(w.begin(24), idx));
        w.lit("\"");
        put_raw_text(w, value_look.spaced());
        w.lit(">").text(value_label).lit("</text>");
      }
    }
  }
  std::vector<std::string_view> legend_names = series_name_views(o.series);
  LegendLayoutRequest lq;
  lq.count = nser;
  lq.x = px_add(o.width, 12 - int64_t{kLegendColumn});
  lq.y = sat_sum(int64_t{top0} + 8);
  lq.row_pitch = 22;
  const std::vector<std::string> legend_shown =
      legend_names_apart(legend_names, 20, static_cast<double>(int64_t{o.width} - lq.x - 16));
  lq.entry_width = legend_shown_entry_width(legend_shown, 10);
  lq.right = o.width;
  lq.bottom = o.height;
  const LegendLayout at = legend_layout(lq);
  for (size_t s = 0; s < at.shown; ++s)
    svg_write_legend_entry(c.out, sat_sum(static_cast<int64_t>(s)), o.series[s].name, legend_shown[s],
                           palette_colour(o.palette, s), at.x(s), at.y(s));
  svg_write_legend_more(c.out, at, legend_names);
  return canvas_finish(c, hover_json_in_order(o.hover_items, bar_draw_order(perm, nser), ncat * nser));
}

}  // namespace zq::plot
