#include "plot/statistical/bar/marimekko.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

namespace {
bool drawn(double v) { return std::isfinite(v) && v >= 0.0; }
}  // namespace

std::vector<double> marimekko_column_totals(std::span<const SeriesRecord> series, size_t n) {
  std::vector<double> totals(n, 0.0);
  for (size_t i = 0; i < n; ++i)
    for (const SeriesRecord& s : series)
      if (i < s.values.size() && drawn(s.values[i])) totals[i] += s.values[i];
  return totals;
}

std::string bar_render_marimekko(const BarOptions& o) {
  const size_t n = o.category_labels.size();
  const size_t S = o.series.size();
  if (n == 0 || S == 0) return {};
  std::vector<double> a(n, 1.0);
  if (o.widths.size() == n) a.assign(o.widths.begin(), o.widths.end());
  double sum = 0.0;
  for (double x : a) sum += x;
  const double W = sum > 1.0 ? sum : 1.0;  // a NaN sum gives 1 too
  const std::vector<double> totals = marimekko_column_totals(o.series, n);

  BarFrame f = bar_frame_of(o, 216, 94, 100.0);
  f.tick_count = 5;
  ChartCanvas c;
  bar_frame_begin(c, f, 18096 + 220 * n * S);

  const double pw = f.plot_width, ph = f.plot_height;
  const int32_t B = px_add(f.top, f.plot_height);
  double frac = 0.0;
  {
    MarkWriter w(c.out);
    for (size_t i = 0; i < n; ++i) {
      const double q = a[i] / W;
      const int32_t x = px_add(f.left, sat_i32(frac * pw));
      const int32_t cw = sat_i32(pw * q);
      const double t = std::max(totals[i], 1e-9);
      const bool captions = o.show_values && cw >= 30;
      const int32_t cx = px_add(x, cw / 2);
      double acc = 0.0;
      for (size_t s = 0; s < S; ++s) {
        const auto& vals = o.series[s].values;
        const double v = i < vals.size() ? vals[i] : 0.0;
        if (!drawn(v)) continue;
        const int32_t y0 = sat_i32((1.0 - acc / t) * ph);
        acc += v;
        const int32_t y1 = sat_i32((1.0 - acc / t) * ph);
        const int32_t h = sat_sum(int64_t{y0} - y1);
        const int32_t y = px_add(f.top, y1);
        open_series_rect(w, s).lit("x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" width=\"").i32(std::max(cw, 1));
        w.lit("\" height=\"").i32(std::max(h, 1)).lit("\" fill=\"#").hex6(palette_colour(o.palette, s));
        w.lit("\" stroke=\"#fff\" stroke-width=\"1\"/>");
        if (captions && h >= 18) {
          w.lit("<text data-series=\"").i32(legend_series_index(s)).lit("\" x=\"").i32(cx);
          w.lit("\" y=\"").i32(px_add(y, int64_t{std::max(h, 1) / 2} + 3));
          w.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"#fff\" "
                "font-weight=\"600\">");
          w.fixed2(v).lit("</text>");
        }
      }
      // Each caption within its own column.
      write_caption_within(w, cx, px_add(B, 16), o.category_labels[i], static_cast<double>(cw) - 3);
      // The width under its caption while it fits its column.
      std::string width_text = "w=";
      push_fixed2(width_text, a[i]);
      if (text_width_estimate(width_text, 9) <= static_cast<double>(cw) - 3) {
        w.lit("<text x=\"").i32(cx).lit("\" y=\"").i32(px_add(B, 28));
        w.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#94a3b8\">");
        w.text(width_text).lit("</text>");
      }
      frac += q;
    }
  }
  svg_write_legend(c, series_name_views(o.series), o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
