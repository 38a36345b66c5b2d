/*
 * Draws each series as one dashed polyline, using either a single pattern from the options or a
 * built-in cycle chosen by series position. The page object writes the frame before the loop and
 * the labels and legend after it.
 */
#include "plot/statistical/line/dashed.hpp"

#include <array>

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

namespace {
constexpr std::array<std::string_view, 5> kDashCycle = {"8,4", "2,3", "10,3,2,3", "6,2", "1,3"};
}  // namespace

std::string line_render_dashed(const LineOptions& o) {
  const LineSeriesSet set = line_series_set(o);
  if (set.n < 2) return {};
  LineStylePage page(o, set, set.range(), 216, 100);
  const LineGeometry& g = page.geometry;
  // An empty pattern and the word "auto" both select the cycle.
  const bool one_pattern = !o.dash_pattern.empty() && o.dash_pattern != "auto";
  MarkWriter w(page.canvas.out);
  for (size_t k = 0; k < set.lines.size(); ++k) {
    const LineSeries& line = set.lines[k];
    open_line_mark(w, "polyline", page.mark(k, line.values)).lit("fill=\"none\" stroke=\"#");
    w.hex6(line_series_colour(o, set.multi, k));
    w.lit("\" stroke-width=\"").text(page.width_text).lit("\" stroke-dasharray=\"");
    // The sixth series (k = 5) wraps round to "8,4" again. The option is free text, hence the XML
    // escaping.
    w.xml(one_pattern ? o.dash_pattern : kDashCycle[k % kDashCycle.size()]);
    w.lit("\" stroke-linecap=\"round\" points=\"");
    write_point_list(w, set.n, [&](size_t i) { return std::pair{g.x(i), g.y(line.at(i))}; });
    w.lit("\"/>");
  }
  return page.finish(w, o.palette);
}

}  // namespace zq::plot
