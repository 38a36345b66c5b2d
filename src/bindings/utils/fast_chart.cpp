#include "bindings/utils/fast_chart.hpp"

#include "plot/controller/chart_registry.hpp"
#include "plot/default/fast_svg.hpp"
#include "plot/map/bubble_map.hpp"
#include "plot/map/choropleth.hpp"
#include "plot/window_groups/chart_groups.hpp"
#include "plot/statistical/common/axis_tenths.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"

#include <cmath>

namespace zq::fast {

namespace {

void attr(std::string& out, const char* name_with_quote, int64_t v) {
  out += name_with_quote;
  plot::push_int(out, plot::sat_sum(v));
  out += '"';
}

// A horizontal grid line at Y across the plot, and the start of its value
// text end-anchored left of the plot.
void open_grid_row(std::string& out, int32_t M, int32_t PW, int32_t Y) {
  attr(out, "<line x1=\"", int64_t{M} - 5);
  attr(out, " y1=\"", Y);
  attr(out, " x2=\"", int64_t{M} + PW);
  attr(out, " y2=\"", Y);
  out += " class=\"grid\"/>";
  attr(out, "<text x=\"", int64_t{M} - 10);
  attr(out, " y=\"", int64_t{Y} + 4);
  out += " class=\"label\" text-anchor=\"end\">";
}

// The grid the picture always drew: six lines from the bottom up with the
// values m / 5 x F at their left, one decimal.
void write_kept_grid(std::string& out, double m, int32_t M, int32_t PW, int32_t PH) {
  for (int F = 0; F <= 5; ++F) {
    open_grid_row(out, M, PW, plot::sat_i32(M + (1.0 - F / 5.0) * PH));
    plot::push_tenths(out, m / 5 * F);
    out += "</text>";
  }
}

// The general axis' grid along the values' direction: lines across the plot
// at each tick, the texts left of the plot (vertical) or below it.
void write_general_grid(std::string& out, const plot::ValueAxis& axis, int32_t M, int32_t PW, int32_t PH,
                        bool vertical) {
  for (const plot::AxisTick& t : axis.ticks) {
    if (vertical) {
      open_grid_row(out, M, PW, plot::sat_i32(M + (1.0 - t.fraction) * PH));
    } else {
      const int32_t X = plot::sat_i32(M + t.fraction * PW);
      attr(out, "<line x1=\"", X);
      attr(out, " y1=\"", M);
      attr(out, " x2=\"", X);
      attr(out, " y2=\"", int64_t{M} + PH + 5);
      out += " class=\"grid\"/>";
      attr(out, "<text x=\"", X);
      attr(out, " y=\"", int64_t{M} + PH + 18);
      out += " class=\"label\" text-anchor=\"middle\">";
    }
    axis.write_label(out, t.value);
    out += "</text>";
  }
}

// The values' axis: 0 to the largest finite value (at least 1) in tenths
// while those texts read the data truly and fit left of the plot, else the
// general axis over the finite values with zero on it.
plot::ValueAxis fast_value_axis(std::span<const double> values, int32_t M) {
  plot::ValueAxisRequest q;
  q.data = plot::finite_range(values);
  q.baseline = true;
  q.proposal = {0.0, q.data.empty() ? 1.0 : std::max(q.data.hi, 1.0), 5, plot::push_tenths};
  q.font_size = 11.0;
  q.label_room = std::max(int64_t{M} - 10, int64_t{0});
  return plot::value_axis(q);
}

// The larger of 1 and the largest finite value, whatever the signs: the
// maps colour and size their circles by it, not by an axis' rounded end.
double largest_value(std::span<const double> values) {
  const plot::DataRange range = plot::finite_range(values);
  return range.empty() ? 1.0 : std::max(range.hi, 1.0);
}

// The kind's marks. On a general axis the built-in line, scatter and bar
// renderers place them on it; the maps scale by the largest value, other
// renderers know only a top value.
void write_marks(std::string& out, const FastChart& c, const plot::ValueAxis& axis, int32_t M, int32_t PW,
                 int32_t PH) {
  // A built-in kind draws with its group's renderer also before the group
  // has been registered (only the native window registers the groups).
  const auto kind = static_cast<uint8_t>(c.config.kind & 0xFF);
  plot::ChartSvgFn fn = plot::chart_registry_svg_renderer(kind);
  if (fn == nullptr) fn = plot::builtin_svg_renderer(kind);
  if (fn == nullptr) return;
  const plot::FastAxis on{axis.min, axis.span, true, axis.max};
  if (!axis.kept && fn == &plot::line_render_svg_fast)
    plot::line_render_svg_on(out, c.values, c.palette, M, PW, PH, on, c.config.vertical);
  else if (!axis.kept && fn == &plot::scatter_render_svg_fast)
    plot::scatter_render_svg_on(out, c.values, c.palette, M, PW, PH, on, c.config.vertical);
  else if (!axis.kept && fn == &plot::bar_render_svg_fast)
    plot::bar_render_svg_on(out, c.values, c.palette, M, PW, PH, on, c.config.vertical);
  else if (fn == &plot::map::choropleth_render_fast_svg || fn == &plot::map::bubble_map_render_fast_svg)
    fn(out, c.values, c.palette, M, PW, PH, largest_value(c.values), c.config.vertical);
  else
    fn(out, c.values, c.palette, M, PW, PH, axis.min + axis.span, c.config.vertical);
}

}  // namespace

FastChartConfig fast_chart_config(int32_t kind) {
  if (kind == 0) return {kind, 1000, 800, 300, false};
  return {kind, 1600, 900, 80, true};
}

FastChart fast_chart_new(const FastChartConfig& config, std::string title) {
  FastChart c;
  c.title = std::move(title);
  c.palette = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
               "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
  c.config = config;
  return c;
}

std::string fast_chart_render_svg(const FastChart& c) {
  std::string out;
  out.reserve(65536);
  const int32_t W = plot::sat_i32(c.config.width);
  const int32_t H = plot::sat_i32(c.config.height);
  const int32_t M = plot::sat_i32(c.config.margin);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  attr(out, " width=\"", W);
  attr(out, " height=\"", H);
  out += " viewBox=\"0 0 ";
  plot::push_int(out, W);
  out += ' ';
  plot::push_int(out, H);
  out +=
      "\" style=\"background:white\"><defs><style>text{font-family:Arial,sans-serif;font-size:12px}"
      ".title{font-size:18px;font-weight:bold}.label{font-size:11px;fill:#666}.axis{stroke:#333;stroke-width:1.5}"
      ".grid{stroke:#e0e0e0;stroke-width:0.5}</style></defs>";
  attr(out, "<text x=\"", W / 2);
  out += " y=\"30\" class=\"title\" text-anchor=\"middle\">";
  plot::append_xml_escaped(out, c.title);
  out += "</text>";

  const float fw = std::max(c.config.width - 2 * c.config.margin, 1.0f);
  const float fh = std::max(c.config.height - 2 * c.config.margin, 1.0f);
  const int32_t PW = plot::sat_i32(fw);
  const int32_t PH = plot::sat_i32(fh);
  const plot::ValueAxis axis = fast_value_axis(c.values, M);
  if (axis.kept) write_kept_grid(out, axis.span, M, PW, PH);
  else write_general_grid(out, axis, M, PW, PH, c.config.vertical);
  const int64_t bottom = int64_t{M} + PH;
  attr(out, "<line x1=\"", M);
  attr(out, " y1=\"", M);
  attr(out, " x2=\"", M);
  attr(out, " y2=\"", bottom);
  out += " class=\"axis\"/>";
  attr(out, "<line x1=\"", M);
  attr(out, " y1=\"", bottom);
  attr(out, " x2=\"", int64_t{M} + PW);
  attr(out, " y2=\"", bottom);
  out += " class=\"axis\"/>";
  write_marks(out, c, axis, M, PW, PH);
  out += "</svg>";
  return out;
}

}  // namespace zq::fast
