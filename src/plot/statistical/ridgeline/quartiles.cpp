// Quartiles style: the basic ridges with lines from each baseline up to the
// outline at the first quartile, the median and the third quartile.
#include <cmath>

#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"
#include "plot/statistical/violin/stats.hpp"

namespace zq::plot {

namespace {

struct QuartileMark {
  double p;
  double stroke_width;
  bool dashed;
};
// Quartiles are thin and dashed, the median thicker and solid, so the median stands out without a
// colour of its own.
constexpr QuartileMark kQuartileMarks[] = {{0.25, 1.2, true}, {0.5, 2.0, false}, {0.75, 1.2, true}};

void write_quartile_marks(std::string& out, const RidgelineOptions& o, const RidgelineDensities& d, size_t i,
                          int32_t b) {
  // Only the finite values are kept, so one NaN or infinity doesn't cost the category its marks,
  // unlike the mean style, which then draws none.
  std::vector<double> finite;
  finite.reserve(d.groups[i].size());
  for (double v : d.groups[i])
    if (std::isfinite(v)) finite.push_back(v);
  if (finite.empty()) return;
  // The quantiles are taken from this sorted copy; the group itself is const and keeps its input
  // order.
  sort_values_nan_last(finite);
  const uint32_t colour = ridgeline_colour(o, i);
  for (const QuartileMark& mark : kQuartileMarks) {
    const double q = violin_quantile(finite, mark.p);
    // Formatted once and used for both ends, which keeps the line exactly vertical.
    std::string x;
    push_fixed2(x, ridgeline_x_of(d, q));
    out.append("<line x1=\"").append(x).append("\" y1=\"");
    // The upper end is read off the ridge's own curve at q, so the line stops at the outline
    // whatever the ridge's height.
    push_fixed2(out, ridgeline_curve_y_at(d, d.densities[i], q, b).y);
    out.append("\" x2=\"").append(x).append("\" y2=\"");
    push_int(out, b);
    out.append("\" stroke=\"");
    push_colour(out, colour);
    out.append("\" stroke-width=\"");
    push_fixed2(out, mark.stroke_width);
    out.append(mark.dashed ? "\" stroke-dasharray=\"3,3\"/>" : "\"/>");
  }
}

}  // namespace

std::string render_ridgeline_quartiles(const RidgelineOptions& o) {
  RidgeStyle style;
  style.per_point = 26;
  style.fill_opacity = ridgeline_fill_opacity(o);
  style.under_outline = [&o](std::string& out, const RidgelineDensities& d, size_t i, int32_t b) {
    write_quartile_marks(out, o, d, i, b);
  };
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
