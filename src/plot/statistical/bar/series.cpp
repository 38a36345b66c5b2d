#include "plot/statistical/bar/series.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/common/sort_order.hpp"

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

  BarFrame f = bar_frame_titled(o.title, o.x_label, o.y_label, o.width, o.height);
  f.left = horizontal ? 38 : 56;
  f.top = horizontal ? 120 : 42;
  f.plot_width = px_add(o.width, horizontal ? -198 : -216);
  f.plot_height = px_add(o.height, horizontal ? -158 : -94);
  f.tick_count = 6;
  f.tick_max = axis_max;
  f.gridlines = o.gridlines;
  f.value_axis_horizontal = horizontal;
  ChartCanvas c;
  bar_frame_begin(c, f, nser * ncat * 260 + 18096);

  const double cat_extent = horizontal ? f.plot_height : f.plot_width;
  const double value_extent = horizontal ? f.plot_width : f.plot_height;
  const double slot = cat_extent / static_cast<double>(ncat);
  const double bw = o.stacked ? 0.62 * slot : slot / (static_cast<double>(nser) + 0.8) * 0.88;
  const double cat_origin = horizontal ? f.top : f.left;
  const double base = horizontal ? f.left : static_cast<double>(f.top) + f.plot_height;

  std::vector<std::string> names;
  names.reserve(nser);
  for (const SeriesRecord& s : series) names.push_back(xml_escaped(s.name) + " \xE2\x80\x94 ");

  {
    MarkWriter w(c.out);
    std::string label;
    // One geometry for both layouts: `cat` runs across the categories and
    // `val` along the values; the horizontal layout swaps them on output.
    auto rect = [&](size_t idx, size_t s, double v, double cat, double cat_size, double val, double val_size) {
      w.lit("<rect data-idx=\"");
      w.end(put_u64(w.begin(24), idx));
      w.lit("\" data-series=\"");
      w.end(put_u64(w.begin(24), s));
      w.lit("\" data-v=\"").fixed2(v).lit("\" data-lbl=\"");
      put_raw_text(w, names[s]);
      put_raw_text(w, label);
      w.lit("\" x=\"").fixed2(horizontal ? val : cat).lit("\" y=\"").fixed2(horizontal ? cat : val);
      w.lit("\" width=\"").fixed2(horizontal ? val_size : cat_size);
      w.lit("\" height=\"").fixed2(horizontal ? cat_size : val_size);
      w.lit("\" fill=\"#").hex6(palette_colour(o.palette, s));
      if (o.stacked) w.lit("\" rx=\"3\" stroke=\"#fff\" stroke-width=\"0.5\"/>");
      else w.lit("\" rx=\"3\" fill-opacity=\"0.88\" stroke=\"#fff\" stroke-width=\"0.4\"/>");
    };
    for (size_t i = 0; i < ncat; ++i) {
      const double ci = cat_origin + static_cast<double>(i) * slot;
      label.clear();
      append_xml_escaped(label, labels[i]);
      if (horizontal) {
        w.lit("<text x=\"").i32(px_add(f.left, -6)).lit("\" y=\"").fixed2(ci + slot / 2 + 4);
        w.lit("\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#6b7280\" "
              "class=\"zq-yt\">");
      } else {
        w.lit("<text x=\"").fixed2(ci + slot / 2).lit("\" y=\"").i32(px_add(f.top, int64_t{f.plot_height} + 16));
        w.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#6b7280\" "
              "class=\"zq-xt\">");
      }
      w.xml(cut_to_bytes(labels[i], 16)).lit("</text>");
      double running = base;
      const double cat0 = o.stacked ? ci + (slot - bw) / 2 : ci + (slot - static_cast<double>(nser) * bw) / 2;
      for (size_t s = 0; s < nser; ++s) {
        const double v = drawn_value(series[s].values[i]);
        const double len = std::max(0.0, v / axis_max * value_extent);
        const size_t idx = i * nser + s;
        if (o.stacked) {
          if (horizontal) {
            rect(idx, s, v, cat0, bw, running, len);
            running += len;
          } else {
            running -= len;
            rect(idx, s, v, cat0, bw, running, len);
          }
          continue;
        }
        const double cat = cat0 + static_cast<double>(s) * bw;
        if (horizontal) rect(idx, s, v, cat, bw, base, std::max(len, 1.0));
        else rect(idx, s, v, cat, std::max(bw, 1.0), base - len, len);
        if (!o.show_values || int64_t{sat_i32(len)} < int64_t{o.min_label_length}) continue;
        if (horizontal) {
          w.lit("<text x=\"").fixed2(base + len + 3).lit("\" y=\"").fixed2(cat + bw / 2 + 4);
          w.lit("\" text-anchor=\"start\"");
        } else {
          w.lit("<text x=\"").fixed2(cat + bw / 2).lit("\" y=\"").fixed2(base - len - 2);
          w.lit("\" text-anchor=\"middle\"");
        }
        w.lit(" font-family=\"Arial,sans-serif\" font-size=\"8\" fill=\"#1a202c\">").fixed2(v).lit("</text>");
      }
    }
  }
  const int32_t legend_x = px_add(f.left, int64_t{f.plot_width} + 12);
  for (size_t s = 0; s < nser; ++s)
    svg_write_legend_item(c.out, sat_sum(static_cast<int64_t>(s)), o.series[s].name, palette_colour(o.palette, s),
                          legend_x, sat_sum(int64_t{f.top} + 8 + 22 * static_cast<int64_t>(s)), 20);
  return canvas_finish(c, hover_json_in_order(o.hover_items, bar_draw_order(perm, nser), ncat * nser));
}

}  // namespace zq::plot
