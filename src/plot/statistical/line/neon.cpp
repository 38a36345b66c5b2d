/*
 * Draws each series as layers from back to front: a faint area down to the zero line, a wide dim
 * line through a filter, a thinner bright line, and dots when points are on. The pixel points are
 * worked out while the area path is written and then reused by both lines and the dots, so the
 * area has to come first within a series.
 */
#include "plot/statistical/line/neon.hpp"

#include <array>
#include <vector>

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

namespace {

// Used when the options bring no palette. Colours repeat by series index, so with these eight the
// ninth series takes the first one again; the fallback also keeps the modulo below from dividing
// by zero.
constexpr std::array<uint32_t, 8> kNeonPalette = {0x00F5FF, 0xFF00C8, 0x00FF88, 0xFFD600,
                                                  0xFF4D00, 0x7B00FF, 0x40FFAA, 0xFF0055};
// The marks below refer to these ids by url(#nnglw) and url(#nndot), so an id changed here must
// change there too. The regions reach well past the shape's own box, since a blur would otherwise
// be cut off at its edge.
constexpr GlowFilter kNeonFilters[] = {
    {.id = "nnglw", .x = "-80%", .y = "-80%", .width = "360%", .height = "360%", .std_deviation = "5"},
    {.id = "nndot", .x = "-100%", .y = "-100%", .width = "400%", .height = "400%", .std_deviation = "2.5"},
};

struct Point {
  int32_t x, y;
};

}  // namespace

std::string line_render_neon(const LineOptions& o) {
  const LineSeriesSet set = line_series_set(o);
  const size_t n = set.n;
  if (n < 2) return {};
  LineStylePage page(o, set, set.range(), 196, 160, kNeonFilters);
  const LineGeometry& g = page.geometry;
  // The area closes on the pixel row of the value 0, not on the bottom of the plot.
  const int32_t base = g.y(0.0);
  const int32_t right = sat_sum(int64_t{g.left} + g.plot_width);
  // With no palette the lines and the legend swatches share the neon colours.
  const std::span<const uint32_t> palette = o.palette.empty() ? std::span<const uint32_t>(kNeonPalette) : o.palette;

  // One buffer serves all series: each pass overwrites all n entries before anything reads them.
  std::vector<Point> pts(n);
  MarkWriter w(page.canvas.out);
  for (size_t k = 0; k < set.lines.size(); ++k) {
    const LineSeries& line = set.lines[k];
    const uint32_t colour = palette[k % palette.size()];
    const std::span<const double> values = line.values;
    open_line_mark(w, "path", page.mark(k, values)).lit("fill=\"#").hex6(colour);
    // The path starts on the base line at the left edge, visits the points, drops to the base line
    // at the right edge and closes with Z.
    w.lit("\" fill-opacity=\"0.07\" stroke=\"none\" d=\"M ").i32(g.left);
    w.lit(" ").i32(base);
    for (size_t i = 0; i < n; ++i) {
      pts[i] = {g.x(i), g.y(line.at(i))};
      w.end(put_path_point(w.begin(60), pts[i].x, pts[i].y));
    }
    w.lit(" L ").i32(right).lit(" ").i32(base).lit(" Z\"/>");
    const auto point = [&](size_t i) { return std::pair{pts[i].x, pts[i].y}; };
    open_line_mark(w, "polyline", page.mark(k, values)).lit("fill=\"none\" stroke=\"#").hex6(colour).lit(
        "\" stroke-width=\"2.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-opacity=\"0.35\" "
        "filter=\"url(#nnglw)\" points=\"");
    write_point_list(w, n, point);
    w.lit("\"/>");
    open_line_mark(w, "polyline", page.mark(k, values)).lit("fill=\"none\" stroke=\"#").hex6(colour).lit(
        "\" stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-opacity=\"0.95\" "
        "points=\"");
    write_point_list(w, n, point);
    w.lit("\"/>");
    if (!o.show_points) continue;
    for (size_t i = 0; i < n; ++i) {
      const Point& p = pts[i];
      open_point_mark(w, legend_series_index(k), k * n + i, line.at(i), set.multi ? line.name : "", page.label(i), p.x,
                      p.y);
      w.lit("r=\"3\" fill=\"#").hex6(colour);
      w.lit("\" fill-opacity=\"1\" filter=\"url(#nndot)\"/>");
    }
  }
  return page.finish(w, palette, {.thinned = false});
}

}  // namespace zq::plot
