/*
 * Lays the series out as a grid of small cards, filled row by row, and scales each line to its own
 * card's lowest and highest finite value, so heights cannot be compared between cards. It takes
 * the record's series or, without any, its plain values as a single card. The canvas size follows
 * from the cell size and the card count, not from the record's width and height. There is no
 * shared page here: the function opens and finishes the canvas itself.
 */
#include "plot/statistical/line/sparkline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/line/frame.hpp"
#include "plot/statistical/line/style.hpp"

namespace zq::plot {

std::string line_render_sparkline(const LineOptions& o) {
  std::vector<LineSeries> cards;
  if (!o.series.empty()) cards = line_series_of(o.series);
  else if (!o.values.empty()) cards.push_back({o.title, o.values});
  else return {};

  const uint64_t cols = std::max<uint64_t>(o.spark_cols, 1);
  // Rounds up without adding cols - 1, which could wrap for a huge column count: 7 cards in 3
  // columns give 2 + 1 = 3 rows.
  const uint64_t rows = cards.size() / cols + (cards.size() % cols != 0);
  // The lower limits keep the drawing area inside a card positive, as 12 px of width and 24 px of
  // height are taken off below.
  const int64_t wc = std::max(o.spark_cell_w, 80), hc = std::max(o.spark_cell_h, 40);
  // The canvas in 64 bits, saturated: a huge column count cannot wrap it.
  const auto grid_extent = [](int64_t cell, uint64_t count, int64_t margin) {
    // The count is capped before the multiplication so that the product fits 64 bits. Three
    // columns of 220 px give 234 * 3 + 14 = 716 px.
    const uint64_t capped = std::min<uint64_t>(count, std::numeric_limits<int32_t>::max());
    return sat_sum(std::min<int64_t>((cell + 14) * static_cast<int64_t>(capped), INT32_MAX) + margin);
  };
  const int32_t W = grid_extent(wc, cols, 14), H = grid_extent(hc, rows, 42);

  ChartCanvas c;
  c.width = W;
  c.height = H;
  canvas_begin(c, o.title, line_reserve(cards.size(), 600, 2048));
  svg_open(c.out, W, H);
  MarkWriter w(c.out);
  if (!o.title.empty()) {
    w.lit("<text x=\"").i32(W / 2).lit("\" y=\"18\" text-anchor=\"middle\"");
    put_raw_text(w, TextLook(kSparklineTitle).spaced());
    w.lit(">");
    append_fitted_title(w.out(), o.title, W / 2, W, kSparklineTitle.font.size);
    w.lit("</text>");
  }
  std::string width_text;
  push_fixed2(width_text, o.stroke_width);
  const TextLook name_look(kSparklineName), last_look(kSparklineLast);
  for (size_t k = 0; k < cards.size(); ++k) {
    const LineSeries& card = cards[k];
    // Card 4 in 3 columns of 220 by 60 px sits in column 1, row 1: x = 14 + 234 = 248 and y = 42 +
    // 74 = 116.
    const int32_t rx = sat_sum(14 + static_cast<int64_t>(k % cols) * (wc + 14));
    const int32_t ry = sat_sum(42 + static_cast<int64_t>(k / cols) * (hc + 14));
    // A given colour applies to all cards; otherwise each takes its palette colour by index.
    const uint32_t colour = o.color_hex != 0 ? o.color_hex : palette_colour(o.palette, k);
    w.lit("<rect x=\"").i32(rx).lit("\" y=\"").i32(ry).lit("\" width=\"").i32(static_cast<int32_t>(wc));
    w.lit("\" height=\"").i32(static_cast<int32_t>(hc));
    w.lit("\" fill=\"#f8fafc\" stroke=\"#e2e8f0\" stroke-width=\"1\" rx=\"4\"/>");
    const int32_t text_y = sat_sum(int64_t{ry} + 12);
    if (!card.name.empty()) {
      w.lit("<text x=\"").i32(sat_sum(int64_t{rx} + 6)).lit("\" y=\"").i32(text_y);
      w.lit("\"");
      put_raw_text(w, name_look.spaced());
      w.lit(">");
      w.xml(card.name).lit("</text>");
    }
    const size_t n = card.values.size();
    // A shorter card keeps its frame and name only. Going on would divide by n - 1 = 0 for one
    // value and read before the start for none.
    if (n < 2) continue;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (double v : card.values) {
      if (!std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // With no finite value hi is still minus infinity, so the floor is used directly. The floor
    // also keeps a flat series from dividing by zero; its line then lies at the bottom of the
    // card.
    const double span = std::isfinite(hi) ? std::max(hi - lo, 1e-12) : 1e-12;
    w.lit("<text x=\"").i32(sat_sum(int64_t{rx} + wc - 6)).lit("\" y=\"").i32(text_y);
    w.lit("\" text-anchor=\"end\"");
    put_raw_text(w, last_look.spaced());
    w.lit(">");
    // Two decimals while they read as the value; millions and more, and
    // values too small for them, in the axis' short form (9.9B, 1.2e-6).
    const double last = card.values[n - 1];
    // Zero and non-finite values stay with fixed2. The lower limit catches values such as 0.004,
    // which would read as 0.00.
    const double size = std::fabs(last);
    if (std::isfinite(last) && (size >= 1e6 || (size > 0 && size < 0.005))) push_axis_number(w.out(), last);
    else w.fixed2(last);
    w.lit("</text>");
    w.lit("<polyline fill=\"none\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"").text(width_text);
    w.lit("\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"");
    const double dx = static_cast<double>(wc - 12) / static_cast<double>(n - 1);
    const double inner_h = static_cast<double>(hc - 24);
    const double low = std::isfinite(lo) ? lo : 0.0;
    write_point_list(w, n, [&](size_t i) {
      // Pixel y grows downwards, hence the 1.0 minus the share. In a 60 px card inner_h is 36, so
      // a value halfway up the range lands at ry + 18 + 18.
      return std::pair{sat_sum(int64_t{rx} + 6 + sat_i32(static_cast<double>(i) * dx)),
                       sat_sum(int64_t{ry} + 18 + sat_i32((1.0 - (card.values[i] - low) / span) * inner_h))};
    });
    w.lit("\"/>");
  }
  // The writer's marks must be in the canvas before it is finished.
  w.flush();
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
