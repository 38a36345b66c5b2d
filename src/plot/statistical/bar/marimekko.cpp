#include "plot/statistical/bar/marimekko.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/style.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

namespace {
bool drawn(double v) { return std::isfinite(v) && v >= 0.0; }

struct Column {
  int32_t x, width;
  int32_t centre() const { return px_add(x, width / 2); }
};

// The columns across a plot `pw` px wide from `left`, each its share of the widths.
std::vector<Column> columns_of(std::span<const double> widths, double total, int32_t left, double pw) {
  std::vector<Column> out(widths.size());
  double frac = 0.0;
  for (size_t i = 0; i < widths.size(); ++i) {
    const double q = widths[i] / total;
    out[i] = {px_add(left, sat_i32(frac * pw)), sat_i32(pw * q)};
    frac += q;
  }
  return out;
}

// Each caption fits its own column, shortened, while every column shows a
// letter and the ellipsis at least; past that (hundreds of columns) the
// captions are fitted over the narrowest gap between column centres.
bool captions_fit_columns(std::span<const std::string> labels, std::span<const Column> columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const double room = static_cast<double>(columns[i].width) - 3;
    if (room < 20.0 && text_width_estimate(labels[i], 10) > room) return false;
  }
  return true;
}
// The drawn pieces of column i, in series order, as both orientations lay
// them: piece(series, facts, from, to), where from and to are the shares of
// the column's total before and after the piece.
template <class Piece>
void walk_column(const BarOptions& o, size_t i, double total, Piece&& piece) {
  const size_t S = o.series.size();
  const double t = std::max(total, 1e-9);
  double acc = 0.0;
  for (size_t s = 0; s < S; ++s) {
    const auto& vals = o.series[s].values;
    const double v = i < vals.size() ? vals[i] : 0.0;
    if (!drawn(v)) continue;
    const double from = acc / t;
    acc += v;
    piece(s, PieceFacts{i * S + s, i, v, o.series[s].name, o.category_labels[i]}, from, acc / t);
  }
}

// One piece of a column, outlined in white so that neighbours stay apart.
void write_share_piece(MarkWriter& w, const BarOptions& o, const PieceFacts& facts, size_t s, int32_t x, int32_t y,
                       int32_t width, int32_t height) {
  open_piece_rect(w, s, facts).lit("x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" width=\"").i32(width);
  w.lit("\" height=\"").i32(height).lit("\" fill=\"#").hex6(palette_colour(o.palette, s));
  w.lit("\" stroke=\"#fff\" stroke-width=\"1\"/>");
}

// A piece's value, centred at (x, y) in white over it; it follows its
// series' legend entry and its piece's card.
void write_piece_value(MarkWriter& w, const FontRole& font, size_t s, const PieceFacts& facts, int32_t x, int32_t y) {
  w.lit("<text data-series=\"").i32(legend_series_index(s)).lit("\" data-of=\"").u64(facts.idx);
  w.lit("\" x=\"").i32(x).lit("\" y=\"").i32(y);
  w.lit("\" text-anchor=\"middle\"");
  w.end(put_font(w.begin(font_room(font)), font));
  w.lit(" fill=\"#fff\" font-weight=\"600\">");
  w.fixed2(facts.value).lit("</text>");
}

// The chart laid across: each column a row down the plot, as tall as its
// width's share, its pieces side by side along the 0-100 axis at the foot;
// its caption ends left of the plot.
std::string render_lying(const BarOptions& o, std::span<const double> a, double W, std::span<const double> totals) {
  const size_t n = o.category_labels.size();
  const size_t S = o.series.size();
  BarFrame f = bar_frame_of(o, 216, 94, 100.0);
  f.tick_count = 5;
  f.value_axis_horizontal = true;
  // Room for the captions left of the rows.
  constexpr int32_t kCaptionRoom = 44;
  f.left = px_add(f.left, kCaptionRoom);
  f.plot_width = px_add(f.plot_width, -int64_t{kCaptionRoom});
  const std::vector<Column> rows = columns_of(a, W, f.top, f.plot_height);
  ChartCanvas c;
  bar_frame_begin(c, f, 18096 + 300 * n * S);
  svg_add_bar_layout(c.out, c.out.find("<svg"), {true, BarLayoutMode::Share, 0.0, 100.0, true});
  const double pw = f.plot_width;
  {
    MarkWriter w(c.out);
    const StyleRecord& style = style_record();
    const FontRole& piece_font = style.value.font;
    const TextLook caption_look(style.category.font, page_ink(kBarCaptionInk));
    for (size_t i = 0; i < n; ++i) {
      const int32_t rh = rows[i].width;
      const int32_t bh = gap_given(o.view_gap) ? gap_thickness(o.view_gap, rh) : rh;
      const int32_t y = px_add(rows[i].x, (int64_t{rh} - bh) / 2);
      const bool captions = o.show_values && bh >= 14;
      const int32_t cy = rows[i].centre();
      walk_column(o, i, totals[i], [&](size_t s, const PieceFacts& facts, double from, double to) {
        const int32_t x0 = sat_i32(from * pw);
        const int32_t x1 = sat_i32(to * pw);
        const int32_t length = sat_sum(int64_t{x1} - x0);
        const int32_t x = px_add(f.left, x0);
        write_share_piece(w, o, facts, s, x, y, std::max(length, 1), std::max(bh, 1));
        if (captions && length >= 30)
          write_piece_value(w, piece_font, s, facts, px_add(x, std::max(length, 1) / 2), px_add(cy, 3));
      });
      // The caption where its row has room for its line, shortened to the
      // margin left of the plot.
      if (rh < 9 && i % static_cast<size_t>(std::ceil(10.0 / std::max(rh, 1))) != 0) continue;
      write_lying_caption(w, caption_look, f.left, cy, i, o.category_labels[i], static_cast<double>(f.left) - 10);
    }
  }
  bar_frame_write_legend(c, f, o.series, o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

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
  if (o.view_flipped) return render_lying(o, a, W, totals);

  BarFrame f = bar_frame_of(o, 216, 94, 100.0);
  f.tick_count = 5;

  const std::vector<Column> columns = columns_of(a, W, f.left, f.plot_width);
  // Captions stand within their columns while they fit them, cut where need
  // be, unless the cuts would make two read alike: then they are fitted.
  std::vector<double> caption_widths;
  for (const Column& column : columns) caption_widths.push_back(static_cast<double>(column.width) - 3);
  const OwnWidthCut own_cut =
      cut_within_own_widths(std::span(o.category_labels).first(columns.size()), caption_widths, 10);
  const bool within = captions_fit_columns(o.category_labels, columns) && own_cut.apart;
  LabelFit fit;
  if (!within) {
    double pitch = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < n; ++i) pitch = std::min(pitch, static_cast<double>(columns[i].centre() - columns[i - 1].centre()));
    fit = bar_frame_fit_captions_at(f, LabelList{o.category_labels, {}}, columns[0].centre(), std::max(pitch, 1.0));
  }
  ChartCanvas c;
  bar_frame_begin(c, f, 18096 + 300 * n * S);
  // Shares of each column's total on a 0-100 axis, and their legend at once.
  svg_add_bar_layout(c.out, c.out.find("<svg"), {false, BarLayoutMode::Share, 0.0, 100.0, true});

  const double ph = f.plot_height;
  const int32_t B = px_add(f.top, f.plot_height);
  {
    MarkWriter w(c.out);
    const StyleRecord& style = style_record();
    const FontRole& piece_font = style.value.font;
    const TextLook width_look(style.tick.font, page_ink(kMarimekkoWidthInk));
    for (size_t i = 0; i < n; ++i) {
      const int32_t cw = columns[i].width;
      // A Chart gap leaves that share of each column empty, the column in
      // the middle of its room; the captions keep the whole room.
      const int32_t bw = gap_given(o.view_gap) ? gap_thickness(o.view_gap, cw) : cw;
      const int32_t x = px_add(columns[i].x, (int64_t{cw} - bw) / 2);
      const bool captions = o.show_values && bw >= 30;
      const int32_t cx = columns[i].centre();
      walk_column(o, i, totals[i], [&](size_t s, const PieceFacts& facts, double from, double to) {
        const int32_t y0 = sat_i32((1.0 - from) * ph);
        const int32_t y1 = sat_i32((1.0 - to) * ph);
        const int32_t h = sat_sum(int64_t{y0} - y1);
        const int32_t y = px_add(f.top, y1);
        write_share_piece(w, o, facts, s, x, y, std::max(bw, 1), std::max(h, 1));
        if (captions && h >= 18)
          write_piece_value(w, piece_font, s, facts, cx, px_add(y, int64_t{std::max(h, 1) / 2} + 3));
      });
      if (!within) {
        write_fitted_caption(w, fit, i, cx, px_add(B, 16), o.category_labels[i], i);
        continue;
      }
      // Each caption within its own column.
      write_caption_within(w, cx, px_add(B, 16), o.category_labels[i], caption_widths[i], i, own_cut.keep_end);
      // The width under its caption while it fits its column.
      std::string width_text = "w=";
      push_fixed2(width_text, a[i]);
      if (text_width_estimate(width_text, 9) <= static_cast<double>(cw) - 3) {
        w.lit("<text x=\"").i32(cx).lit("\" y=\"").i32(px_add(B, 28)).lit("\" text-anchor=\"middle\" data-slot=\"").u64(i);
        w.lit("\"");
        put_raw_text(w, width_look.spaced());
        w.lit(">");
        w.text(width_text).lit("</text>");
      }
    }
  }
  bar_frame_write_legend(c, f, o.series, o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
